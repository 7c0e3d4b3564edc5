/*
 * Edits the alarm outputs of one device: name, hold time and week schedule per output, plus one
 * buzzer setting for the whole device. SetExeParam asks for the settings of a node, and
 * GetConfigInfo builds the page from the document held in m_XmlParse. One set of widgets serves
 * all outputs, so slot_selectItem writes the output being left into that document before it shows
 * the next one. slot_Enter does the same for the output on screen and then calls SaveEdits.
 * Cameras get a shorter page, without name and schedule.
 */
#include "DeviceAlarmOutputConfigDlg.h"

#include "CDeviceValueLimits.h"
#include "CDeviceWeekSchedule.h"
#include "DevicePageTexts.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "config/CAppHelper.h"
#include "funcpage/PageTitleStyle.h"
#include "widgets/FormRow.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

using UiText::Text;
using namespace XML_DEVICE_INFO;

namespace {

// Counts characters as the limit of the edit field but UTF-8 bytes when the name is written back,
// so a name that fits the field can still be cut there.
const int kNameBytes = 32;

// Each entry shows the text for the choice's value and carries its id as data, and sel is such an
// id. If no entry has that id, findData gives -1 and the box shows no selection, which the
// write-back takes as "leave the stored value alone".
void Fill(QluComboBox* box, const ID_VALUE_LIST& choices, int sel)
{
    box->clear();
    for (const _ID_VALUE_& choice : choices)
        box->addItem(DevicePageTexts::HoldTimeText(choice.value), choice.id);
    box->setCurrentIndex(box->findData(sel));
}

} // namespace

// Output -1 means that none is on screen. The body stays hidden until GetConfigInfo has filled it.
DeviceAlarmOutputConfigDlg::DeviceAlarmOutputConfigDlg(QWidget* parent)
    : DeviceBaseDlg(parent), m_nCurOutput(-1), m_bBuzzer(false)
{
    initWidget();
    connect(m_pOutput, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeviceAlarmOutputConfigDlg::slot_selectItem);
    connect(m_pSchedule, &QPushButton::clicked, this, &DeviceAlarmOutputConfigDlg::slot_scheduleClicked);
    connect(m_pBuzzer, &QCheckBox::toggled, this, &DeviceAlarmOutputConfigDlg::slot_soundAlarmClicked);
    setMainTitle(Text("IDCS_DEVICE_ALARM_OUT_CONFIG_S").arg(QString()));
    setChildTitle(Text("IDCS_DEVICE_ALARM_OUT_CONFIG_ILLUSTRATE"));
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    m_pBodyWidget->hide();
}

void DeviceAlarmOutputConfigDlg::initWidget()
{
    QWidget* body = m_pBodyWidget;
    m_pOutputLabel = FormRow::Label("IDCS_ALARM_OUT", body);
    m_pOutput = new QluComboBox(body);
    m_pOutput->setObjectName(QStringLiteral("output"));
    m_pNameLabel = FormRow::Label("IDCS_OUTPUT_NAME", body);
    m_pName = new QluLineEdit(body);
    m_pName->setObjectName(QStringLiteral("name"));
    m_pName->setMaxLength(kNameBytes);
    m_pHoldLabel = FormRow::Label("IDCS_DEVC_DURATION_SECOND", body);
    m_pHold = new QluComboBox(body);
    m_pHold->setObjectName(QStringLiteral("holdTime"));
    m_pScheduleLabel = FormRow::Label("IDCS_DEVC_ALARM_SCHEDULE_SCHEME", body);
    m_pSchedule = new QluPushButton(Text("IDCS_SET_SCHEDULE"), body);
    m_pSchedule->setObjectName(QStringLiteral("schedule"));
    m_pBuzzerHeading = FormRow::Label("IDCS_DEVC_AUDIO_ALARM", body);
    m_pBuzzerLine = PageTitleStyle::SectionRule(new QWidget(body));
    m_pBuzzer = new QluCheckBox(Text("IDCS_DEVC_AUDIO_ALARM"), body);
    m_pBuzzer->setObjectName(QStringLiteral("buzzer"));
    m_pBuzzerTimeLabel = FormRow::Label("IDCS_AUDIO_ALARM_TIME", body);
    m_pBuzzerTime = new QluComboBox(body);
    m_pBuzzerTime->setObjectName(QStringLiteral("buzzerTime"));
    m_pOutputLabel->setGeometry(0, 26, 335, 30);
    m_pOutput->setGeometry(365, 30, 200, 26);
}

// The node id has to be stored before SetRequestParamer runs, since that looks the device up by
// m_dwNodeID. The device type is reset so that the one from the previous node is not carried over.
bool DeviceAlarmOutputConfigDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(node, param);
    m_pBodyWidget->hide();
    m_dwNodeID = node;
    m_nDeviceType = -1;
    const QString title = DevicePageTexts::DeviceTitle("IDCS_DEVICE_ALARM_OUT_CONFIG_S", node);
    if (!title.isEmpty())
        setMainTitle(title);
    QString request = SetRequestParamer();
    return GetConfig(node, request);
}

// Builds a query whose empty elements name the settings wanted. The number of outputs comes from
// the local node, limited to MAX_ALARM_OUTS; if the node is not found it stays 0 and only the
// buzzer and an empty output list are requested.
QString DeviceAlarmOutputConfigDlg::SetRequestParamer() const
{
    int count = 0;
    {
        COneNodeIterator nodes(m_dwNodeID);
        if (CLocalNode* node = nodes.GetNode())
            count = CDeviceValueLimits::Count(static_cast<quint16>(node->GetAlarmOutNum()),
                                              CDeviceValueLimits::MAX_ALARM_OUTS);
    }
    CXmlParse doc;
    doc.CreateDocument(QStringLiteral("device_config_info"));
    doc.SetCommonParamer();
    doc.AddElement(doc.GetRootEment(), QStringLiteral("buzzer"), QString());
    QDomElement outputs = doc.AddElement(doc.GetRootEment(), QStringLiteral("alarmouts"), QString());
    // Indexes start at 0, as in GetAlarmOutInfo: a device with two outputs is asked for 0 and 1.
    for (int i = 0; i < count; ++i) {
        QDomElement output = doc.AddElement(outputs, QStringLiteral("alarmout"), QString());
        doc.AddAttribute(output, QStringLiteral("index"), QString::number(i));
        doc.AddElement(output, QStringLiteral("name"), QString());
        doc.AddElement(output, QStringLiteral("hold_time_list_sec"), QString());
        doc.AddElement(doc.AddElement(output, QStringLiteral("schedule"), QString()), QStringLiteral("week"), QString());
    }
    const QString text = doc.GetXml();
    doc.ReleaseDocument();
    return text;
}

// Has a meaning only after GetConfigInfo has read the device type; until then the type is -1.
bool DeviceAlarmOutputConfigDlg::IsIPC() const
{
    return m_nDeviceType == CXmlParse::DEVICE_TYPE_IPC;
}

void DeviceAlarmOutputConfigDlg::GetConfigInfo()
{
    // Must come before the outputs are added: with -1 here, the first selection finds no previous
    // output to store, so the emptied widgets are not written to one.
    m_nCurOutput = -1;
    m_Week.clear();
    {
        // Clearing the box would otherwise emit an index change and run slot_selectItem in the
        // middle of the reset.
        const QSignalBlocker block(m_pOutput);
        m_pOutput->clear();
    }
    m_pName->clear();
    m_pHold->clear();
    m_pBuzzerTime->clear();
    m_pBuzzer->setChecked(false);
    m_nDeviceType = m_XmlParse.GetDeviceType();

    _ALARM_OUT_INFO_ first;
    m_XmlParse.GetAlarmOutInfo(0, first);
    const int count = CDeviceValueLimits::Count(first.count, CDeviceValueLimits::MAX_ALARM_OUTS);
    // With no outputs there is nothing to edit, so the body, hidden by SetExeParam, is not shown
    // again.
    if (count == 0) {
        Vyre_MessageBox::Warning(Text("IDCS_DEVC_NOT_SUPPORTFUNC"), this);
        slot_Cancel();
        return;
    }
    // The hold-time list of output 0 serves every output; filled before the first output is
    // shown so that its choice finds its entry.
    Fill(m_pHold, first.hold_time_list, first.hold_time_sel);
    if (!IsIPC() && first.name_max_len > 0)
        m_pName->setMaxLength(first.name_max_len);
    if (IsIPC())
        initIPCGeometry();
    else
        initDVRGeometry();
    for (int i = 0; i < count; ++i)
        m_pOutput->addItem(Text("IDCS_DEVC_ALARM_OUT_D").arg(i + 1), i);
    updateConfig();
    m_pBodyWidget->show();
}

// Shows the name and schedule rows explicitly, because the same page may have hidden them for a
// camera before.
void DeviceAlarmOutputConfigDlg::initDVRGeometry()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_pNameLabel, m_pName, m_pScheduleLabel, m_pSchedule})
        w->show();
    m_pNameLabel->setGeometry(0, 71, 335, 30);
    m_pName->setGeometry(365, 75, 200, 26);
    m_pHoldLabel->setGeometry(0, 116, 335, 30);
    m_pHold->setGeometry(365, 120, 200, 26);
    m_pScheduleLabel->setGeometry(0, 165, 335, 30);
    m_pSchedule->setGeometry(365, 165, 90, 32);
    PlaceBuzzer();
    m_pOKBtn->setGeometry(660, 375, 90, 32);
    m_pCancelBtn->setGeometry(545, 375, 90, 32);
    m_pBodyWidget->setMinimumSize(1024, 405);
}

void DeviceAlarmOutputConfigDlg::initIPCGeometry()
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_pNameLabel, m_pName, m_pScheduleLabel, m_pSchedule})
        w->hide();
    m_pHoldLabel->setGeometry(0, 71, 335, 30);
    m_pHold->setGeometry(365, 75, 200, 26);
    // Has to run before the button position is chosen, as it sets m_bBuzzer.
    PlaceBuzzer();
    // A camera that has a buzzer gets the recorder's rows for it.
    const int buttons = m_bBuzzer ? 375 : 160;
    m_pOKBtn->setGeometry(660, buttons, 90, 32);
    m_pCancelBtn->setGeometry(545, buttons, 90, 32);
    m_pBodyWidget->setMinimumSize(1024, m_bBuzzer ? 405 : 415);
}

// Whether the document yields buzzer information decides if the rows are visible; the result is
// kept in m_bBuzzer for the layout.
void DeviceAlarmOutputConfigDlg::PlaceBuzzer()
{
    _DEV_BUZZER_INFO_ buzzer;
    m_bBuzzer = m_XmlParse.GetDevBuzzerInfo(buzzer);
    for (QWidget* w : std::initializer_list<QWidget*>{m_pBuzzerHeading, m_pBuzzerLine, m_pBuzzer,
                                                      m_pBuzzerTimeLabel, m_pBuzzerTime})
        w->setVisible(m_bBuzzer);
    m_pBuzzerHeading->setGeometry(0, 210, 200, 30);
    m_pBuzzerLine->setGeometry(205, 225, 500, 1);
    m_pBuzzer->setGeometry(365, 245, 200, 30);
    m_pBuzzerTimeLabel->setGeometry(0, 290, 335, 30);
    m_pBuzzerTime->setGeometry(365, 290, 200, 26);
}

void DeviceAlarmOutputConfigDlg::updateConfig()
{
    _DEV_BUZZER_INFO_ buzzer;
    if (m_XmlParse.GetDevBuzzerInfo(buzzer)) {
        const bool on = buzzer.switch_state == QLatin1String("on");
        m_pBuzzer->setChecked(on);
        // Set directly because toggled is emitted only on a change: GetConfigInfo has already
        // unchecked the box, so a buzzer that is off would not reach slot_soundAlarmClicked.
        m_pBuzzerTime->setEnabled(on);
        Fill(m_pBuzzerTime, buzzer.hold_time_list, buzzer.hold_time_sel);
    }
    m_pOutput->setCurrentIndex(0);
}

// The order matters, since the widgets still hold the old output when this is called. Going from
// output 0 to 2 stores them under 0, makes 2 current and then loads 2; loading first would put the
// values of 2 into 0.
void DeviceAlarmOutputConfigDlg::slot_selectItem(int index)
{
    SetAlarmOutRes(m_nCurOutput);
    m_nCurOutput = index;
    InitAlarmOutRes(index);
    if (index >= 0)
        CountAsRead([this, index] { SetAlarmOutRes(index); });
}

void DeviceAlarmOutputConfigDlg::InitAlarmOutRes(int index)
{
    if (index < 0)
        return;
    _ALARM_OUT_INFO_ info;
    m_XmlParse.GetAlarmOutInfo(index, info);
    if (!IsIPC()) {
        // The parser marks a missing name with a special text, which is shown as an empty field
        // instead.
        m_pName->setText(info.name == QLatin1String(CXmlParse::NODE_NOT_EXIST) ? QString() : info.name);
        m_pName->selectAll();
        m_pName->setFocus();
        initAlarmOutSchWeek(index);
    }
    // A choice that the list of output 0 lacks shows as none and is written back as loaded.
    m_pHold->setCurrentIndex(m_pHold->findData(info.hold_time_sel));
}

// Reads the stored record first and changes only what the page edits, so the other fields go back
// as loaded. The buzzer belongs to the device, not to an output, so it is written whichever index
// is given; a negative index writes nothing at all.
void DeviceAlarmOutputConfigDlg::SetAlarmOutRes(int index)
{
    if (index < 0)
        return;
    _ALARM_OUT_INFO_ info;
    if (m_XmlParse.GetAlarmOutInfo(index, info)) {
        // A camera's name is not shown, so it goes back as it came.
        if (!IsIPC()) {
            info.name = m_pName->text().trimmed();
            // The field limits characters, not bytes: 20 characters of three bytes each fit into
            // it but take 60 bytes, over the limit of 32. Trimming first keeps outer blanks from
            // using up that room.
            CAppHelper::StringCutBytesByUTF8(info.name, kNameBytes);
        }
        if (m_pHold->currentIndex() >= 0)
            info.hold_time_sel = m_pHold->currentData().toInt();
        m_XmlParse.SetAlarmOutInfo(index, info);
    }

    _DEV_BUZZER_INFO_ buzzer;
    if (m_XmlParse.GetDevBuzzerInfo(buzzer)) {
        buzzer.switch_state = m_pBuzzer->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
        if (m_pBuzzerTime->currentIndex() >= 0)
            buzzer.hold_time_sel = m_pBuzzerTime->currentData().toInt();
        m_XmlParse.SetDevBuzzerInfo(buzzer);
    }
    // For a camera m_Week is never loaded and stays empty, so writing it would replace the
    // schedule in the document with an empty one.
    if (!IsIPC())
        SetAlarmOutSchWeek(index);
}

// m_Week holds the week of the output on screen only, so it is replaced at each selection.
void DeviceAlarmOutputConfigDlg::initAlarmOutSchWeek(int index)
{
    WEEK_SCHEDULE_MAP schedule;
    m_XmlParse.GetAlarmOutSchduleInfo(index, schedule);
    m_Week = CDeviceWeekSchedule::ToWeek(schedule);
}

void DeviceAlarmOutputConfigDlg::SetAlarmOutSchWeek(int index)
{
    if (index < 0)
        return;
    m_XmlParse.SetAlarmOutSchduleInfo(index, CDeviceWeekSchedule::FromWeek(m_Week));
}

void DeviceAlarmOutputConfigDlg::slot_scheduleClicked()
{
    // An accepted edit goes into the document at once; SetAlarmOutRes later writes the same m_Week
    // again.
    if (CDeviceWeekSchedule::Edit(this, m_Week))
        SetAlarmOutSchWeek(m_nCurOutput);
}

void DeviceAlarmOutputConfigDlg::slot_soundAlarmClicked(bool on)
{
    m_pBuzzerTime->setEnabled(on);
}

void DeviceAlarmOutputConfigDlg::slot_Enter()
{
    // Edits to the current output exist only in the widgets until this call, so it must come
    // before SaveEdits.
    SetAlarmOutRes(m_nCurOutput);
    SaveEdits();
}
