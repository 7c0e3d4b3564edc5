/*
 * Shows and edits what a device does on an alarm input, one sensor at a time, on a single set of
 * controls. SetExeParam sends the request built by SetRequestParamer, and GetConfigInfo fills the
 * page from m_XmlParse. InitSensorRes carries a sensor from the document to the controls and
 * SetSensorRes carries it back, so the shown sensor has to be written back before another is
 * loaded or the page is saved. m_nCurSensor and m_nCurPtzChannel name what the controls hold, with
 * -1 for nothing. Lists, PTZ choices and the week are kept in members until SetSensorRes stores
 * them.
 */
#include "DeviceAlarmInTriggerAndScheduleConfigDlg.h"

#include "CDeviceValueLimits.h"
#include "CDeviceWeekSchedule.h"
#include "CLinkageMask.h"
#include "DevicePageTexts.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "config/CAppHelper.h"
#include "device/MonitorSpotWnd.h"
#include "funcpage/PageTitleStyle.h"
#include "widgets/CheckBoxHeaderView.h"
#include "widgets/FormRow.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"

#include <QSignalBlocker>
#include <QTreeWidgetItem>

using UiText::Text;
using namespace XML_DEVICE_INFO;

namespace {

const int kPtzRows = 180;
const int kBodyWidth = 1024;
// How many numbers a PTZ action kind may offer at most (presets, cruises, tracks).
const int kMaxPtzNumbers = 256;

// The entry whose item data equals id, or -1.
int IndexOfData(const QluComboBox* box, int id)
{
    return box->findData(id);
}

} // namespace

// The widgets have to exist before initConnect joins them. The body stays hidden until
// GetConfigInfo has filled it, so no empty form is shown while the answer is out.
DeviceAlarmInTriggerAndScheduleConfigDlg::DeviceAlarmInTriggerAndScheduleConfigDlg(QWidget* parent)
    : DeviceBaseDlg(parent), m_nCurSensor(-1), m_nSensorNum(0), m_nChannelNum(0), m_nAlarmOutNum(0),
      m_nPopMode(0), m_nCurPtzChannel(-1), m_bEmailDetail(false), m_nTitleLimit(255),
      m_nContentLimit(255), m_bSmsShown(false), m_nCursor(0)
{
    initWidget();
    initConnect();
    setMainTitle(Text("IDCS_DEVC_ALARM_IN_TRIGGER_SCHEDULE_CONFIG_S").arg(QString()));
    setChildTitle(Text("IDCS_DEVC_ALARM_IN_TRIGGER_SCHEDULE_CONFIG_ILLUSTRATE"));
    m_pBodyWidget->hide();
}

// Creates the controls once and places the rows whose position is the same for each device type.
// Rows from the record button down are placed later by initGeometry and ShowPTZTriggerInfo,
// because their number depends on the device's answer.
void DeviceAlarmInTriggerAndScheduleConfigDlg::initWidget()
{
    QWidget* body = m_pBodyWidget;
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    m_pSensorLabel = FormRow::Label("IDCS_DEVC_ALARM_IN", body);
    m_pSensor = new QluComboBox(body);
    named(m_pSensor, "sensor");
    m_pEnable = new QluCheckBox(Text("IDCS_DEVC_ENABLE_ALARM_IN"), body);
    named(m_pEnable, "enable");
    m_pScheduleLabel = FormRow::Label("IDCS_DEVC_SCHEDULE_SCHEME", body);
    m_pSchedule = new QluPushButton(Text("IDCS_DEVC_SET_SCHEDULE"), body);
    named(m_pSchedule, "schedule");
    m_pTypeLabel = FormRow::Label("IDCS_DEVC_TYPE", body);
    m_pType = new QluComboBox(body);
    named(m_pType, "type");
    m_pHoldLabel = FormRow::Label("IDCS_DEVC_DURATION_SECOND", body);
    m_pHold = new QluComboBox(body);
    named(m_pHold, "holdTime");
    m_pLinkageTitle = FormRow::Label("IDCS_DEVC_DEVICE_LOCAL_ALARM_CONFIG", body);
    m_pLine = PageTitleStyle::SectionRule(new QWidget(body));
    m_pAlarmOutLabel = FormRow::Label("IDCS_DEVC_TRIGGER_ALARM", body);
    m_pAlarmOut = new QluPushButton(Text("IDCS_DEVC_SELECT_ALARM_OUT"), body);
    named(m_pAlarmOut, "alarmOut");
    m_pRecordLabel = FormRow::Label("IDCS_DEVC_TRIGGER_RECORD", body);
    m_pRecord = new QluPushButton(Text("IDCS_DEVC_SELECT_RECORD_MP"), body);
    named(m_pRecord, "record");
    m_pBigScreenLabel = FormRow::Label("IDCS_DEVC_BIG_SCREEN_ALARM", body);
    m_pBigScreen = new QluComboBox(body);
    named(m_pBigScreen, "bigScreen");
    m_pBuzzer = new QluCheckBox(Text("IDCS_DEVC_AUDIO_ALARM"), body);
    named(m_pBuzzer, "buzzer");
    m_pEmail = new QluCheckBox(Text("IDCS_DEVC_TRIGGER_EMAIL"), body);
    named(m_pEmail, "email");
    m_pSms = new QluCheckBox(Text("sms"), body);
    named(m_pSms, "sms");

    m_pReceiverLabel = new QluLabel(Text("IDCS_RECEIVE_EMAIL_ADDRESS"), body);
    m_pReceivers = new VistaTreeWidget(body);
    named(m_pReceivers, "receivers");
    // Several rows must be selectable at once, since selection and check marks mirror each other;
    // with single selection, choosing a second receiver would uncheck the first.
    m_pReceivers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pReceivers->setRootIsDecorated(false);
    CheckBoxHeaderView* header = new CheckBoxHeaderView(Qt::Horizontal, m_pReceivers);
    header->setMinimumSectionSize(100);
    m_pReceivers->setHeader(header);
    m_pReceivers->setHeaderLabels({Text("IDCS_DEVC_RECEIVE_EMAIL_ADDRESS")});
    m_pReceivers->setColumnWidth(0, 200);
    m_pHeaderCheck = new QluCheckBox(header);
    named(m_pHeaderCheck, "receiversAll");
    header->setSectionWidget(0, m_pHeaderCheck);
    m_pPicture = new QluCheckBox(Text("IDCS_SEND_PICTURE"), body);
    named(m_pPicture, "picture");
    m_pSubjectLabel = new QluLabel(Text("IDCS_EMAIL_SUBJECT"), body);
    m_pSubject = new QluLineEdit(body);
    named(m_pSubject, "subject");
    m_pSubject->setMaxLength(255);
    m_pContentLabel = new QluLabel(Text("IDCS_EMAIL_CONCENT"), body);
    m_pContent = new QluLineEdit(body);
    named(m_pContent, "content");
    m_pContent->setMaxLength(255);

    m_pPtzTitle = new QluLabel(Text("IDCS_DEVC_PTZ_TRIGGER"), body);
    m_pPtzChannelLabel = FormRow::Label("IDCS_DEVC_CHANNEL", body);
    m_pPtzChannel = new QluComboBox(body);
    named(m_pPtzChannel, "ptzChannel");
    m_pPtzTypeLabel = FormRow::Label("IDCS_DEVC_TYPE", body);
    m_pPtzType = new QluComboBox(body);
    named(m_pPtzType, "ptzType");
    m_pPtzNumberLabel = FormRow::Label("IDCS_DEVC_NUMBER", body);
    m_pPtzNumber = new QluComboBox(body);
    named(m_pPtzNumber, "ptzNumber");

    // One pop-up serves both alarm outputs and record channels; m_nPopMode tells which list it is
    // editing.
    m_pPopUp = new DEVICE::MonitorSpotWnd(this);
    m_pPopUp->setObjectName(QStringLiteral("alarmOutPopUp"));
    m_pPopUp->hide();

    // Fixed rows.
    m_pSensorLabel->setGeometry(0, 21, 310, 30);
    m_pSensor->setGeometry(340, 25, 200, 26);
    m_pEnable->setGeometry(340, 70, 200, 30);
    m_pScheduleLabel->setGeometry(0, 115, 310, 30);
    m_pSchedule->setGeometry(340, 115, 100, 32);
    m_pTypeLabel->setGeometry(0, 156, 310, 30);
    m_pType->setGeometry(340, 160, 200, 26);
    m_pHoldLabel->setGeometry(0, 201, 310, 30);
    m_pHold->setGeometry(340, 205, 200, 26);
    m_pLinkageTitle->setGeometry(0, 250, 310, 30);
    m_pLine->setGeometry(315, 265, 500, 1);
    m_pAlarmOutLabel->setGeometry(0, 295, 310, 30);
    m_pAlarmOut->setGeometry(340, 295, 150, 32);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::initConnect()
{
    using Page = DeviceAlarmInTriggerAndScheduleConfigDlg;
    connect(m_pSensor, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Page::slot_changeSensor);
    connect(m_pSchedule, &QPushButton::clicked, this, &Page::slot_scheduleClicked);
    connect(m_pAlarmOut, &QPushButton::clicked, this, &Page::slot_alarmOutClicked);
    connect(m_pRecord, &QPushButton::clicked, this, &Page::slot_recordClicked);
    connect(m_pPopUp, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this, &Page::slot_getResult);
    connect(m_pPtzChannel, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Page::slot_changePtzChannel);
    connect(m_pPtzType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Page::slot_changePtzType);
    connect(m_pHeaderCheck, &QCheckBox::toggled, this, &Page::slot_changeHeaderCheckBoxState);
    connect(m_pReceivers, &QTreeWidget::itemChanged, this, &Page::slot_itemChanged);
    connect(m_pReceivers, &QTreeWidget::itemSelectionChanged, this, &Page::slot_itemSelectionChanged);
}

bool DeviceAlarmInTriggerAndScheduleConfigDlg::SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param)
{
    CFuncPageWorkLayerWidget::SetExeParam(nodeId, param);
    m_pBodyWidget->hide();
    // SetRequestParamer reads m_dwNodeID, so it has to be set first. The type goes back to -1
    // because the new device's type is known only once its document is loaded.
    m_dwNodeID = nodeId;
    m_nDeviceType = -1;
    const QString title = DevicePageTexts::DeviceTitle("IDCS_DEVC_ALARM_IN_TRIGGER_SCHEDULE_CONFIG_S", nodeId);
    if (!title.isEmpty())
        setMainTitle(title);
    QString request = SetRequestParamer();
    GetConfig(nodeId, request);
    return true;
}

QString DeviceAlarmInTriggerAndScheduleConfigDlg::SetRequestParamer() const
{
    // Stays 0 when the node is not found, which leaves sensors empty in the request.
    int count = 0;
    {
        COneNodeIterator nodes(m_dwNodeID);
        if (CLocalNode* node = nodes.GetNode())
            count = CDeviceValueLimits::Count(static_cast<quint16>(node->GetSensorInNum()),
                                              CDeviceValueLimits::MAX_SENSORS);
    }
    CXmlParse doc;
    doc.CreateDocument(QStringLiteral("device_config_info"));
    doc.SetCommonParamer();
    QDomElement sensors = doc.AddElement(doc.GetRootEment(), QStringLiteral("sensors"), QString());
    // One sensor element per input the local node reports, up to the limit, each with empty
    // children naming the wanted values: a node with 2 inputs asks for index 0 and 1.
    for (int i = 0; i < count; ++i) {
        QDomElement sensor = doc.AddElement(sensors, QStringLiteral("sensor"), QString());
        doc.AddAttribute(sensor, QStringLiteral("index"), QString::number(i));
        for (const char* name : {"name", "switch", "buzzer", "type", "hold_time_list_sec", "alarmout_mask",
                                 "record_mask", "big_view_mask", "email", "sms", "ptz_trigger"})
            doc.AddElement(sensor, QString::fromLatin1(name), QString());
        QDomElement schedule = doc.AddElement(sensor, QStringLiteral("schedule"), QString());
        doc.AddElement(schedule, QStringLiteral("week"), QString());
    }
    doc.AddElement(doc.GetRootEment(), QStringLiteral("email_info"), QString());
    const QString text = doc.GetXml();
    doc.ReleaseDocument();
    return text;
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::ResetCtrlContext()
{
    // Set to -1 before anything is cleared: clearing m_pSensor emits currentIndexChanged,
    // slot_changeSensor then calls SetSensorRes(m_nCurSensor), and a number left here would write
    // the half-emptied controls into that sensor of m_XmlParse.
    m_nCurSensor = -1;
    m_nCurPtzChannel = -1;
    m_AlarmOutList.clear();
    m_RecordList.clear();
    m_pEnable->setChecked(false);
    m_pBuzzer->setChecked(false);
    m_pSensor->clear();
    m_pType->clear();
    m_pHold->clear();
    m_pBigScreen->clear();
    m_PtzMap.clear();
    m_pPtzChannel->clear();
    m_pPtzType->clear();
    m_pPtzNumber->clear();
    m_pReceivers->clear();
    m_Week.clear();
}

// Fills the page from a loaded document. The order matters: counts and device type come first
// because InitSensorRes uses them, InitSensorRes sets m_bEmailDetail for initGeometry, and the
// geometry steps then move m_nCursor down to where the buttons go.
void DeviceAlarmInTriggerAndScheduleConfigDlg::GetConfigInfo()
{
    ResetCtrlContext();
    m_nDeviceType = m_XmlParse.GetDeviceType();
    m_nChannelNum = CDeviceValueLimits::Count(m_XmlParse.GetChannelNum(), CDeviceValueLimits::MAX_CHANNELS);
    m_nSensorNum = CDeviceValueLimits::Count(m_XmlParse.GetSensorNum(), CDeviceValueLimits::MAX_SENSORS);
    m_nAlarmOutNum = CDeviceValueLimits::Count(m_XmlParse.GetAlarmOutNum(), CDeviceValueLimits::MAX_ALARM_OUTS);

    {
        // Sensor 0 is counted as read once the type and hold time lists are filled, below.
        const QSignalBlocker block(m_pSensor);
        for (int i = 0; i < m_nSensorNum; ++i) {
            _SENSOR_INFO_ info;
            m_XmlParse.GetSensorInfoBySensorNum(i, info);
            m_pSensor->addItem(info.name, info.index);
        }
    }
    if (m_nSensorNum > 0) {
        m_nCurSensor = 0;
        // The type and hold time lists are still empty here, so InitSensorRes finds no entry for
        // either; they get their selection further down, after filling.
        InitSensorRes(0);
    }

    _SENSOR_INFO_ first;
    const bool hasFirst = m_nSensorNum > 0 && m_XmlParse.GetSensorInfoBySensorNum(0, first);
    const bool holdShown = hasFirst && DevicePageTexts::Present(first.hold_time);
    m_pHoldLabel->setVisible(holdShown);
    m_pHold->setVisible(holdShown);
    if (holdShown) {
        for (const _ID_VALUE_& choice : first.hold_time_list)
            m_pHold->addItem(DevicePageTexts::HoldTimeText(choice.value), choice.id);
        m_pHold->setCurrentIndex(IndexOfData(m_pHold, first.hold_time.toInt()));
    }
    for (const _ID_VALUE_& choice : first.types) {
        if (choice.value == QLatin1String("NO"))
            m_pType->addItem(Text("IDCS_DEVC_ALWAYS_OPEN"), choice.id);
        else if (choice.value == QLatin1String("NC"))
            m_pType->addItem(Text("IDCS_DEVC_ALWAYS_CLOSE"), choice.id);
    }
    // Set after filling because the first entry added became current by itself. A type with no
    // entry gives -1, and SetSensorRes then keeps the loaded type.
    m_pType->setCurrentIndex(IndexOfData(m_pType, first.type));

    m_bSmsShown = hasFirst && DevicePageTexts::Present(first.sms);
    m_pSms->setVisible(m_bSmsShown);

    // The fixed rows end at 295 + 32 = 327, and the rows that depend on the device start here. A
    // DVR without SMS but with PTZ reaches 520, then 700; the buttons go to 730 and the body
    // becomes at least 800 high.
    m_nCursor = 340;
    initGeometry();
    if (m_nSensorNum > 0)
        m_pSensor->setCurrentIndex(0);
    const bool ptz = hasFirst && !first.ptz_trigger.empty();
    ShowPTZTriggerInfo(ptz);
    m_nCursor += 30;
    m_pOKBtn->setGeometry(665, m_nCursor, 90, 32);
    m_pCancelBtn->setGeometry(545, m_nCursor, 90, 32);
    m_pBodyWidget->setMinimumSize(kBodyWidth, m_nCursor + 70);
    m_pBodyWidget->show();
    // Comes last so that type, hold time and the other controls hold sensor 0's values when
    // SetSensorRes reads them back into m_XmlParse.
    if (m_nSensorNum > 0)
        CountAsRead([this] { SetSensorRes(0); });
}

// Shows and places the rows that depend on the device type, moving m_nCursor past them. For a type
// other than DVR and IPC it places nothing and the cursor stays, so what follows moves up.
void DeviceAlarmInTriggerAndScheduleConfigDlg::initGeometry()
{
    const bool dvr = m_nDeviceType == CXmlParse::DEVICE_TYPE_DVR;
    const bool ipc = m_nDeviceType == CXmlParse::DEVICE_TYPE_IPC;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pRecordLabel, m_pRecord, m_pBigScreenLabel, m_pBigScreen, m_pBuzzer})
        w->setVisible(dvr);
    const std::initializer_list<QWidget*> details = {m_pReceiverLabel, m_pReceivers, m_pPicture,
                                                     m_pSubjectLabel,  m_pSubject,   m_pContentLabel,
                                                     m_pContent};
    for (QWidget* w : details)
        w->setVisible(ipc && m_bEmailDetail);
    m_pEmail->setVisible(dvr || ipc);
    if (!dvr && !ipc) {
        m_pSms->setVisible(false);
        return;
    }
    int y = m_nCursor;
    if (dvr) {
        m_pRecordLabel->setGeometry(0, y, 310, 30);
        m_pRecord->setGeometry(340, y, 150, 32);
        m_pBigScreenLabel->setGeometry(0, y + 41, 310, 30);
        m_pBigScreen->setGeometry(340, y + 45, 200, 26);
        m_pBuzzer->setGeometry(340, y + 90, 200, 30);
        m_pEmail->setGeometry(340, y + 135, 200, 30);
        if (m_bSmsShown) {
            m_pSms->setGeometry(300, y + 180, 200, 30);
            m_nCursor += 45;
        }
        m_nCursor += 180;
        return;
    }
    m_pEmail->setGeometry(340, y, 200, 30);
    if (m_bSmsShown) {
        m_pSms->setGeometry(340, y + 45, 200, 30);
        m_nCursor += 45;
    }
    m_nCursor += 45;
    // Taken again because the e-mail row, and the SMS row if shown, moved the cursor: 340 has
    // become 385 or 430.
    y = m_nCursor;
    m_pReceiverLabel->setGeometry(340, y, 200, 30);
    m_pReceivers->setGeometry(340, y + 45, 455, 120);
    m_pPicture->setGeometry(340, y + 190, 200, 30);
    m_pSubjectLabel->setGeometry(340, y + 231, 100, 30);
    m_pSubject->setGeometry(440, y + 235, 200, 26);
    m_pContentLabel->setGeometry(340, y + 276, 100, 30);
    m_pContent->setGeometry(440, y + 280, 200, 26);
    // The space is kept even while the e-mail details are hidden, as InitSensorRes may show them
    // for another sensor without placing anything anew.
    m_nCursor += 330;
}

// The old sensor is written back while m_nCurSensor still names it and the controls still hold it;
// loading first would put the new sensor's values into the old one. The list position serves as
// the sensor number, since the list is filled in sensor order from 0. An index of -1, from an
// emptied list, loads nothing.
void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changeSensor(int index)
{
    SetSensorRes(m_nCurSensor);
    m_nCurSensor = index;
    InitSensorRes(index);
    if (index >= 0)
        CountAsRead([this, index] { SetSensorRes(index); });
}

// Puts one sensor of the document into the controls. DevicePageTexts::Present decides whether an
// optional value was given; the controls of an absent one are hidden or left alone, matching the
// checks in SetSensorRes that leave such a value unwritten.
void DeviceAlarmInTriggerAndScheduleConfigDlg::InitSensorRes(int sensor)
{
    if (sensor < 0)
        return;
    _SENSOR_INFO_ info;
    m_XmlParse.GetSensorInfoBySensorNum(sensor, info);
    m_pEnable->setChecked(info.switch_on);
    // A value the lists built from sensor 0 do not hold shows as no entry, and the sensor's
    // own value is written back for it.
    m_pType->setCurrentIndex(IndexOfData(m_pType, info.type));
    m_pHold->setCurrentIndex(DevicePageTexts::Present(info.hold_time) ? IndexOfData(m_pHold, info.hold_time.toInt()) : -1);

    // Big screen.
    const bool bigScreen = DevicePageTexts::Present(info.big_view_mask);
    m_pBigScreenLabel->setVisible(bigScreen && m_nDeviceType == CXmlParse::DEVICE_TYPE_DVR);
    m_pBigScreen->setVisible(bigScreen && m_nDeviceType == CXmlParse::DEVICE_TYPE_DVR);
    if (bigScreen) {
        m_pBigScreen->clear();
        // The null entry with data -1 takes position 0, so channel i sits at position i + 1:
        // channel 2 is entry 3, and a chosen of -1 selects the null entry.
        m_pBigScreen->addItem(Text("IDCS_DEVC_NULL"), -1);
        const int channels = std::min(m_nChannelNum, static_cast<int>(CLinkageMask::MAX_ENTRIES));
        for (int i = 0; i < channels; ++i)
            m_pBigScreen->addItem(ChannelName(i), i);
        const int chosen = CLinkageMask::Highest(CLinkageMask::Parse(info.big_view_mask), channels);
        m_pBigScreen->setCurrentIndex(chosen + 1);
    }
    // Buzzer and SMS.
    m_pBuzzer->setVisible(DevicePageTexts::Present(info.buzzer) && m_nDeviceType == CXmlParse::DEVICE_TYPE_DVR);
    if (DevicePageTexts::Present(info.buzzer))
        m_pBuzzer->setChecked(info.buzzer == QLatin1String("on"));
    if (DevicePageTexts::Present(info.sms))
        m_pSms->setChecked(info.sms == QLatin1String("yes"));
    // Alarm outputs: with no outputs known the list stays empty and the mask as loaded.
    const bool outputs = DevicePageTexts::Present(info.alarmout_mask);
    m_pAlarmOutLabel->setVisible(outputs);
    m_pAlarmOut->setVisible(outputs);
    if (outputs) {
        QStringList names;
        for (int i = 0; i < std::min(m_nAlarmOutNum, static_cast<int>(CLinkageMask::MAX_ENTRIES)); ++i)
            names << OutputName(i);
        m_AlarmOutList = CLinkageMask::Entries(CLinkageMask::Parse(info.alarmout_mask), m_nAlarmOutNum, names);
    }
    QStringList channelNames;
    for (int i = 0; i < std::min(m_nChannelNum, static_cast<int>(CLinkageMask::MAX_ENTRIES)); ++i)
        channelNames << ChannelName(i);
    // Built for each device type, though the button shows on a DVR alone, because SetSensorRes
    // writes record_mask from this list whenever there are channels; a list left from the previous
    // sensor would overwrite this one's mask.
    m_RecordList = CLinkageMask::Entries(info.record_mask, m_nChannelNum, channelNames);

    // E-mail.
    m_pEmail->setChecked(info.email.enable);
    const bool details = info.email.has_detail && m_nDeviceType == CXmlParse::DEVICE_TYPE_IPC;
    for (QWidget* w : std::initializer_list<QWidget*>{m_pReceiverLabel, m_pReceivers, m_pPicture, m_pSubjectLabel,
                                                      m_pSubject, m_pContentLabel, m_pContent})
        w->setVisible(details);
    // Follows has_detail whatever the device type, so hidden detail fields are filled too and
    // SetSensorRes writes this sensor's values rather than leftovers.
    m_bEmailDetail = info.email.has_detail;
    if (m_bEmailDetail) {
        {
            const QSignalBlocker block(m_pReceivers);
            m_pReceivers->clear();
        }
        for (const _RECEIVER_INFO_& receiver : info.email.receivers) {
            QTreeWidgetItem* row = new QTreeWidgetItem;
            row->setText(0, receiver.email_addr);
            row->setData(0, Qt::UserRole, receiver.id);
            const bool chosen = std::find(info.email.email_list.begin(), info.email.email_list.end(),
                                          receiver.id) != info.email.email_list.end();
            row->setCheckState(0, chosen ? Qt::Checked : Qt::Unchecked);
            m_pReceivers->addTopLevelItem(row);
            // Selected as soon as it is in the tree. slot_itemSelectionChanged sets each row's
            // check mark from its selection, so a checked row left unselected would lose its mark
            // when a later row is selected.
            row->setSelected(chosen);
        }
        m_pPicture->setChecked(info.email.attachment);
        // A limit of 0 or less counts as not given. The length is set before the text so that it
        // applies to the loaded title too. setMaxLength counts characters, while SetSensorRes cuts
        // again by UTF-8 bytes: 20 characters of three bytes each are 60 bytes.
        m_nTitleLimit = info.email.title_max_len > 0 ? info.email.title_max_len : 255;
        m_pSubject->setMaxLength(m_nTitleLimit);
        m_pSubject->setText(info.email.title);
        m_nContentLimit = info.email.context_max_len > 0 ? info.email.context_max_len : 255;
        m_pContent->setMaxLength(m_nContentLimit);
        m_pContent->setText(info.email.context);
    }
    // PTZ.
    m_nCurPtzChannel = -1;
    m_PtzMap = info.ptz_trigger;
    InitPtzTriggerInfo();

    initSensorSchWeek(sensor);
}

// Starts from the loaded sensor, replaces what the controls hold and stores the result. It changes
// m_XmlParse alone; slot_Enter calls SaveEdits afterwards.
void DeviceAlarmInTriggerAndScheduleConfigDlg::SetSensorRes(int sensor)
{
    if (sensor < 0)
        return;
    // The sensor as loaded: what the page does not show is written back unchanged.
    _SENSOR_INFO_ info;
    if (!m_XmlParse.GetSensorInfoBySensorNum(sensor, info))
        return;
    info.switch_on = m_pEnable->isChecked();
    // An index of -1 means the list had no entry for the loaded value, which then stays.
    if (m_pType->currentIndex() >= 0)
        info.type = m_pType->currentData().toInt();
    if (m_pHold->currentIndex() >= 0 && DevicePageTexts::Present(info.hold_time))
        info.hold_time = QString::number(m_pHold->currentData().toInt());

    if (DevicePageTexts::Present(info.buzzer))
        info.buzzer = m_pBuzzer->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    if (DevicePageTexts::Present(info.sms))
        info.sms = m_pSms->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
    if (DevicePageTexts::Present(info.big_view_mask) && m_pBigScreen->currentIndex() >= 0)
        info.big_view_mask = QString::number(CLinkageMask::Single(m_pBigScreen->currentData().toInt()));
    if (DevicePageTexts::Present(info.alarmout_mask) && m_nAlarmOutNum > 0)
        info.alarmout_mask = QString::number(CLinkageMask::FromEntries(m_AlarmOutList));
    // With a count of 0 there are no entries to build a mask from, so the loaded mask is kept.
    if (m_nChannelNum > 0)
        info.record_mask = CLinkageMask::FromEntries(m_RecordList);

    info.email.enable = m_pEmail->isChecked();
    // Three cases: enabled with details takes them from the fields, enabled without details keeps
    // the loaded ones, and disabled clears picture, receivers, subject and content.
    if (info.email.enable && m_bEmailDetail) {
        info.email.attachment = m_pPicture->isChecked();
        info.email.email_list.clear();
        for (int i = 0; i < m_pReceivers->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = m_pReceivers->topLevelItem(i);
            if (row->checkState(0) == Qt::Checked)
                info.email.email_list.push_back(row->data(0, Qt::UserRole).toInt());
        }
        info.email.title = m_pSubject->text().trimmed();
        CAppHelper::StringCutBytesByUTF8(info.email.title, m_nTitleLimit);
        info.email.context = m_pContent->text().trimmed();
        CAppHelper::StringCutBytesByUTF8(info.email.context, m_nContentLimit);
    } else if (!info.email.enable) {
        info.email.attachment = false;
        info.email.email_list.clear();
        info.email.title.clear();
        info.email.context.clear();
    }

    // Brings the shown channel's kind and number into m_PtzMap before the map is copied. Copying
    // key by key leaves channels of info that the map lacks as they are.
    SavePtzTriggerInfo();
    for (auto& entry : m_PtzMap)
        info.ptz_trigger[entry.first] = entry.second;
    m_XmlParse.SetSensorInfoBySensorNum(sensor, info);
    SetSensorSchWeek(sensor);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_Enter()
{
    // Sensors left earlier were written back by slot_changeSensor; the one still shown has to be
    // written here, before SaveEdits.
    SetSensorRes(m_nCurSensor);
    SaveEdits();
}

// --- Alarm-output and record pop-up ------------------------------------------------------------

void DeviceAlarmInTriggerAndScheduleConfigDlg::ShowPopUp(int mode, QWidget* button)
{
    // Remembered for slot_getResult, which learns from it whose choice the pop-up returns.
    m_nPopMode = mode;
    m_pPopUp->AddAlarmOut(mode == 0 ? m_AlarmOutList : m_RecordList);
    const QPoint corner = button->mapToGlobal(QPoint(0, 0));
    // Worked out in screen coordinates: a button 150 wide with its left edge at 500 puts the
    // pop-up at 500 + 150 - 1 + 6 = 655.
    m_pPopUp->move(corner.x() + button->width() - 1 + 6, corner.y());
    m_pPopUp->show();
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_alarmOutClicked()
{
    ShowPopUp(0, m_pAlarmOut);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_recordClicked()
{
    ShowPopUp(1, m_pRecord);
}

// Replaces the list the pop-up was opened with, emptied first so that nothing of the earlier
// choice stays. The document follows when SetSensorRes next runs.
void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_getResult()
{
    DEVICE::ALARM_OUT_LIST& list = m_nPopMode == 1 ? m_RecordList : m_AlarmOutList;
    list.clear();
    m_pPopUp->GetAlarmOut(list);
}

QString DeviceAlarmInTriggerAndScheduleConfigDlg::OutputName(int index) const
{
    return Text("IDCS_DEVC_ALARM_OUT_D").arg(index + 1);
}

QString DeviceAlarmInTriggerAndScheduleConfigDlg::ChannelName(int index) const
{
    return Text("IDCS_DEVC_MONITOR_POINT_D").arg(index + 1);
}

// --- E-mail receivers ---------------------------------------------------------------------------

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changeHeaderCheckBoxState(bool checked)
{
    // A changed check mark sets off slot_itemChanged, which selects the row, and then
    // slot_itemSelectionChanged, which sets the header box anew. When 3 unchecked rows are being
    // checked, the header goes to unchecked after the first and back to checked after the third;
    // the loop is unaffected because checked is its own copy.
    for (int i = 0; i < m_pReceivers->topLevelItemCount(); ++i)
        m_pReceivers->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    if (column != 0 || !item || item->data(0, Qt::CheckStateRole).isNull())
        return;
    const bool checked = item->checkState(0) == Qt::Checked;
    // Acting only on a difference ends the exchange with slot_itemSelectionChanged once both
    // agree.
    if (item->isSelected() != checked)
        item->setSelected(checked);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_itemSelectionChanged()
{
    int selected = 0;
    const int rows = m_pReceivers->topLevelItemCount();
    {
        // Blocked because a setCheckState here would emit itemChanged, and slot_itemChanged would
        // act on the selection in the middle of this walk.
        const QSignalBlocker block(m_pReceivers);
        for (int i = 0; i < rows; ++i) {
            QTreeWidgetItem* row = m_pReceivers->topLevelItem(i);
            row->setCheckState(0, row->isSelected() ? Qt::Checked : Qt::Unchecked);
            selected += row->isSelected() ? 1 : 0;
        }
    }
    // Without this blocker a header going to unchecked would emit toggled, and
    // slot_changeHeaderCheckBoxState would uncheck every row.
    const QSignalBlocker block(m_pHeaderCheck);
    // The test for rows keeps the box unchecked for an empty list, where 0 == 0 would check it.
    m_pHeaderCheck->setChecked(rows > 0 && selected == rows);
}

// --- PTZ linkage --------------------------------------------------------------------------------

void DeviceAlarmInTriggerAndScheduleConfigDlg::ShowPTZTriggerInfo(bool show)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_pPtzTitle, m_pPtzChannelLabel, m_pPtzChannel, m_pPtzTypeLabel,
                                                      m_pPtzType, m_pPtzNumberLabel, m_pPtzNumber})
        w->setVisible(show);
    if (!show)
        return;
    const int y = m_nCursor;
    m_pPtzTitle->setGeometry(300, y, 200, 30);
    m_pPtzChannelLabel->setGeometry(0, y + 41, 335, 30);
    m_pPtzChannel->setGeometry(390, y + 45, 200, 26);
    m_pPtzTypeLabel->setGeometry(0, y + 86, 335, 30);
    m_pPtzType->setGeometry(390, y + 90, 200, 26);
    m_pPtzNumberLabel->setGeometry(0, y + 131, 335, 30);
    m_pPtzNumber->setGeometry(390, y + 135, 200, 26);
    m_nCursor += kPtzRows;
}

// Fills the channel and kind lists from m_PtzMap and starts with its first channel. The kinds of
// that channel serve for all of them, and a kind with a name outside the four below gets no entry.
void DeviceAlarmInTriggerAndScheduleConfigDlg::InitPtzTriggerInfo()
{
    if (m_PtzMap.empty())
        return;
    m_nCurPtzChannel = -1;
    {
        // Filling would run the change slots with the lists half built; SetTriggerType is called
        // once at the end instead.
        const QSignalBlocker channels(m_pPtzChannel);
        const QSignalBlocker kinds(m_pPtzType);
        m_pPtzChannel->clear();
        for (const auto& entry : m_PtzMap)
            m_pPtzChannel->addItem(QStringLiteral("%1%2").arg(Text("IDCS_DEVC_CHANNEL")).arg(entry.first + 1),
                                   entry.first);
        m_pPtzType->clear();
        for (const auto& kind : m_PtzMap.begin()->second.types) {
            const QString& name = kind.second.name;
            const char* id = name == QLatin1String("no trigger") ? "IDCS_DEVC_NO_TRIGGER"
                             : name == QLatin1String("preset")   ? "IDCS_DEVC_PRESET_POINT"
                             : name == QLatin1String("cruise")   ? "IDCS_DEVC_CRUISE"
                             : name == QLatin1String("track")    ? "IDCS_DEVC_TRAJECTORY"
                                                                 : nullptr;
            if (id)
                m_pPtzType->addItem(Text(id), kind.first);
        }
        m_pPtzChannel->setCurrentIndex(0);
    }
    m_nCurPtzChannel = m_pPtzChannel->currentData().toInt();
    SetTriggerType();
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::SetTriggerType()
{
    const auto channel = m_PtzMap.find(m_nCurPtzChannel);
    if (m_nCurPtzChannel < 0 || channel == m_PtzMap.end())
        return;
    const int index = IndexOfData(m_pPtzType, channel->second.sel);
    if (index >= 0) {
        // Blocked because SetTriggerNum follows in any case, also when the kind stays the same and
        // just the channel has changed.
        const QSignalBlocker kinds(m_pPtzType);
        m_pPtzType->setCurrentIndex(index);
    }
    SetTriggerNum();
}

// Rebuilds the number list for the chosen kind and channel; a kind the channel lacks gives count 0
// and an empty list. Numbers are stored from 0 and shown from 1. A stored number outside the list
// falls back to the first entry: with 3 presets, a stored 5 is not found and entry 0, shown as 1,
// is selected.
void DeviceAlarmInTriggerAndScheduleConfigDlg::SetTriggerNum()
{
    const auto channel = m_PtzMap.find(m_nCurPtzChannel);
    if (m_nCurPtzChannel < 0 || channel == m_PtzMap.end() || m_pPtzType->currentIndex() < 0)
        return;
    const int kindId = m_pPtzType->currentData().toInt();
    const auto kind = channel->second.types.find(kindId);
    const QString name = kind == channel->second.types.end() ? QString() : kind->second.name;
    const int count = kind == channel->second.types.end()
                          ? 0
                          : CDeviceValueLimits::Count(kind->second.count, kMaxPtzNumbers);
    const QString prefix = name == QLatin1String("preset")   ? Text("IDCS_DEVC_PRESET_POINT")
                           : name == QLatin1String("cruise") ? Text("IDCS_DEVC_CRUISE")
                           : name == QLatin1String("track")  ? Text("IDCS_DEVC_TRAJECTORY")
                                                             : QString();
    m_pPtzNumber->setEnabled(name != QLatin1String("no trigger"));
    m_pPtzNumber->clear();
    for (int i = 0; i < count; ++i)
        m_pPtzNumber->addItem(QStringLiteral("%1%2").arg(prefix).arg(i + 1), i);
    const int current = IndexOfData(m_pPtzNumber, channel->second.number);
    m_pPtzNumber->setCurrentIndex(current >= 0 ? current : (count > 0 ? 0 : -1));
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changePtzType(int)
{
    SetTriggerNum();
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_changePtzChannel(int index)
{
    if (index < 0)
        return;
    // m_nCurPtzChannel still names the old channel here, so its kind and number are saved to the
    // right entry before the switch.
    SavePtzTriggerInfo();
    m_nCurPtzChannel = m_pPtzChannel->itemData(index).toInt();
    SetTriggerType();
}

// Keeps the choice in m_PtzMap alone; SetSensorRes copies it to the document. Without a chosen
// kind the old one stays, while having no number chosen is stored as 0.
void DeviceAlarmInTriggerAndScheduleConfigDlg::SavePtzTriggerInfo()
{
    const auto channel = m_PtzMap.find(m_nCurPtzChannel);
    if (m_nCurPtzChannel < 0 || channel == m_PtzMap.end())
        return;
    if (m_pPtzType->currentIndex() >= 0)
        channel->second.sel = m_pPtzType->currentData().toInt();
    channel->second.number = m_pPtzNumber->currentIndex() >= 0 ? m_pPtzNumber->currentData().toInt() : 0;
}

// --- Schedule -----------------------------------------------------------------------------------

void DeviceAlarmInTriggerAndScheduleConfigDlg::initSensorSchWeek(int sensor)
{
    m_Week.clear();
    WEEK_SCHEDULE_MAP schedule;
    m_XmlParse.GetSensorSchduleInfo(sensor, schedule);
    m_Week = CDeviceWeekSchedule::ToWeek(schedule);
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::SetSensorSchWeek(int sensor)
{
    if (sensor < 0)
        return;
    m_XmlParse.SetSensorSchduleInfo(sensor, CDeviceWeekSchedule::FromWeek(m_Week));
}

void DeviceAlarmInTriggerAndScheduleConfigDlg::slot_scheduleClicked()
{
    // Written at once when Edit returns true; otherwise this slot leaves the document's week as it
    // was.
    if (CDeviceWeekSchedule::Edit(this, m_Week))
        SetSensorSchWeek(m_nCurSensor);
}
