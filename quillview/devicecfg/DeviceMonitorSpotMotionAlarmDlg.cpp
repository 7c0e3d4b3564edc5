/*
 * Shows the motion alarm settings of one channel and writes the edits back into the XML document
 * the device sent. SetExeParam clears the page, settles the device type and asks for the settings;
 * InitialParamer fills the widgets from m_XmlParse and then reveals the body. Alarm outputs,
 * record channels and the week schedule are kept in member lists while they are edited in a pop-up
 * or a dialog, and the rest is read straight from the widgets. WriteChannel puts all of it into
 * the document for a given channel, which serves the first reading, copying to other channels and
 * saving alike. The device type decides both the form of the request and the rows that are shown.
 */
#include "DeviceMonitorSpotMotionAlarmDlg.h"

#include "CAlarmLinkageMask.h"
#include "CChannelRequest.h"
#include "CDeviceRequest.h"
#include "CPtzTriggerEditor.h"
#include "config/CAppHelper.h"
#include "device/MonitorSpotWnd.h"
#include "widgets/CheckBoxHeaderView.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"
#include "funcpage/PageTitleStyle.h"


#include <QFontMetrics>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidgetItem>

#include <algorithm>

using UiText::Text;

namespace {

// The index is the day key of m_Schedule, 0 for Sunday, and the text is the key of the week map in
// the XML. Loading and saving both translate through this table, so reordering it would move
// schedules to other days.
const char* const kWeekdays[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
const int kTextLimit = 255;

// Handing the pointer back lets a widget be created, named and stored in its member in one
// expression.
template <class W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The text of a channel section's element, the not-exist marker when absent.
QString SectionText(const XML_DEVICE_INFO::CXmlParse& doc, int channel, const char* family, const char* name)
{
    // In QtXml, firstChildElement on a null node gives another null element, so a missing channel
    // or family needs no check of its own before the last lookup.
    const QDomNode node = doc.GetChannelNode(channel, QStringLiteral("channels"), QStringLiteral("channel"));
    return doc.GetNodeText(node.firstChildElement(QLatin1String(family)).firstChildElement(QLatin1String(name)));
}

// An absent element arrives as a marker string, not as an error, so optional masks and times go
// through this test before they are used or their row is shown.
bool Missing(const QString& text)
{
    return text == QLatin1String(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST);
}

} // namespace

DeviceMonitorSpotMotionAlarmDlg::DeviceMonitorSpotMotionAlarmDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_nPopUpMode(POPUP_ALARM_OUT), m_bEmailDetailShown(false)
{
    initWidget();
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVC_SET_MP_TRIGGER_SCHEDULE_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_TRIGGER_SCHEDULE_ILLUSTRATE"));
    // The body stays hidden until InitialParamer has filled it, so the widgets cannot be edited
    // before there is a reply to edit.
    m_pBodyWidget->hide();
}

void DeviceMonitorSpotMotionAlarmDlg::initWidget()
{
    QWidget* body = m_pBodyWidget;
    m_pEnable = Named(new QluCheckBox(Text("IDCS_DEVC_ENABLE_ALARM"), body), "enableBox");
    m_pSchedule = Named(new QluPushButton(Text("IDCS_DEVC_SET_SCHEDULE"), body), "scheduleButton");
    m_pHoldLabel = Named(new QluLabel(Text("IDCS_DEVC_ALARM_DURATION"), body), "holdLabel");
    m_pHoldCombo = Named(new QluComboBox(body), "holdCombo");
    m_pBuzzer = Named(new QluCheckBox(Text("IDCS_DEVC_TRIGGER_BUZZER"), body), "buzzerBox");
    m_pAlarmOut = Named(new QluPushButton(Text("IDCS_DEVC_TRIGGER_ALARM_OUTPUT"), body), "alarmOutButton");
    m_pRecord = Named(new QluPushButton(Text("IDCS_DEVC_TRIGGER_RECORD_CHANNEL"), body), "recordButton");
    m_pBigViewLabel = Named(new QluLabel(Text("IDCS_DEVC_BIG_SCREEN_CHANNEL"), body), "bigViewLabel");
    m_pBigViewCombo = Named(new QluComboBox(body), "bigViewCombo");
    m_pEmail = Named(new QluCheckBox(Text("IDCS_DEVC_TRIGGER_EMAIL"), body), "emailBox");
    m_pReceiverLabel = Named(new QluLabel(Text("IDCS_RECEIVE_EMAIL_ADDRESS"), body), "receiverLabel");
    m_pReceivers = Named(new VistaTreeWidget(body), "receiverTree");
    m_pReceivers->setColumnCount(1);
    m_pReceivers->setRootIsDecorated(false);
    // A checked receiver is also a selected row, so the tree must allow several rows to be
    // selected at once.
    m_pReceivers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    CheckBoxHeaderView* header = new CheckBoxHeaderView(Qt::Horizontal, m_pReceivers);
    header->setMinimumSectionSize(100);
    // The header is replaced before the column width is set, because the width is held by the
    // header and would be lost with the old one.
    m_pReceivers->setHeader(header);
    // The leading spaces leave room for the select-all box, which is laid into the same header
    // section.
    m_pReceivers->setHeaderLabels({QStringLiteral("     ") + Text("IDCS_DEVC_RECEIVE_EMAIL_ADDRESS")});
    m_pReceivers->setColumnWidth(0, 200);
    m_pSelectAll = Named(new QluCheckBox(header), "selectAllReceivers");
    header->setSectionWidget(0, m_pSelectAll);
    m_pAttachment = Named(new QluCheckBox(Text("IDCS_SEND_PICTURE"), body), "attachmentBox");
    m_pSubjectLabel = Named(new QluLabel(Text("IDCS_EMAIL_SUBJECT"), body), "subjectLabel");
    m_pSubject = Named(new QluLineEdit(body), "subjectEdit");
    m_pSubject->setMaxLength(kTextLimit);
    m_pContentLabel = Named(new QluLabel(Text("IDCS_EMAIL_CONCENT"), body), "contentLabel");
    m_pContent = Named(new QluLineEdit(body), "contentEdit");
    m_pContent->setMaxLength(kTextLimit);
    m_pPtz = new CPtzTriggerEditor(body, true);
    m_pPtzRule = Named(new QLabel(body), "ptzRule");
    PageTitleStyle::SectionRule(m_pPtzRule);
    m_pCopyTo = Named(new QluPushButton(Text("IDCS_DEVC_COPY_TO"), body), "copyToButton");
    // One pop-up serves the alarm output, record and copy buttons. It reports through a single
    // signal, so m_nPopUpMode has to tell slot_getResult whose list came back.
    m_pPopUp = Named(new DEVICE::MonitorSpotWnd(this), "selectionPopUp");
    m_pPopUp->hide();

    connect(m_pSchedule, &QPushButton::clicked, this, &DeviceMonitorSpotMotionAlarmDlg::slot_scheduleClicked);
    connect(m_pAlarmOut, &QPushButton::clicked, this, &DeviceMonitorSpotMotionAlarmDlg::slot_alarmOutClicked);
    connect(m_pRecord, &QPushButton::clicked, this, &DeviceMonitorSpotMotionAlarmDlg::slot_recordClicked);
    connect(m_pCopyTo, &QPushButton::clicked, this, &DeviceMonitorSpotMotionAlarmDlg::slot_copyToClicked);
    connect(m_pPopUp, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this, &DeviceMonitorSpotMotionAlarmDlg::slot_getResult);
    // The toggled signal also fires when code changes the box, so the places that only want to
    // show a state block its signals first.
    connect(m_pSelectAll, &QCheckBox::toggled, this, &DeviceMonitorSpotMotionAlarmDlg::slot_changeHeaderCheckBoxState);
    connect(m_pReceivers, &QTreeWidget::itemChanged, this, &DeviceMonitorSpotMotionAlarmDlg::slot_itemChanged);
    connect(m_pReceivers, &QTreeWidget::itemSelectionChanged, this,
            &DeviceMonitorSpotMotionAlarmDlg::slot_itemSelectionChanged);
}

// ---------------------------------------------------------------------------------------------
// Opening

void DeviceMonitorSpotMotionAlarmDlg::ResetParamer()
{
    // SetExeParam relies on these zeros: a device node that is still 0 after the base class has
    // run means the channel could not be found.
    m_dwChannelNodeID = 0;
    m_dwDeviceNodeID = 0;
    m_AlarmOuts.clear();
    m_Records.clear();
    m_Schedule.clear();
    m_pPtz->Load(XML_DEVICE_INFO::PTZ_TRIGGER_MAP());
    m_strLoadedAlarmOut.clear();
    m_strLoadedSwitch.clear();
    m_pPopUp->hide();
}

bool DeviceMonitorSpotMotionAlarmDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    // The reset has to come before the base class call, which fills in the node ids; the other way
    // round it would wipe them and the page would take the channel for gone.
    ResetParamer();
    bool channel = false;
    const QString name = CChannelRequest::FullName(node, 128, true, &channel);
    if (channel)
        setMainTitle(Text("IDCS_DEVC_SET_MP_TRIGGER_SCHEDULE_S").arg(name));
    m_pBodyWidget->hide();
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
    if (m_dwDeviceNodeID == 0) {
        // The channel went from the tree before the page opened.
        CheckNodeExists();
        return true;
    }
    // The type must be known before the request is built, since SetRequestParamer chooses between
    // two request forms by it.
    m_nDeviceType = CDeviceRequest::IsCorvale(m_dwDeviceNodeID) ? XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR
                                                                  : XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_DVR;
    ShowWaitWnd(Text("IDCS_REQUESTING_DATA"));
    QString request = SetRequestParamer();
    // When the request cannot be sent, no reply will come to close the wait window, so it is
    // closed here. Otherwise InitialParamer closes it.
    if (!GetConfig(m_dwDeviceNodeID, request))
        HiddenWaitWnd();
    return true;
}

// An NVR gets a query command for the channel. Other types get a skeleton document in which empty
// elements name the settings wanted, so a new setting on the page needs its element added here
// too.
QString DeviceMonitorSpotMotionAlarmDlg::SetRequestParamer() const
{
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR)
        return CChannelRequest::Corvale("queryMotion", m_dwChannelIndex, m_dwChannelNodeID,
                                        {QStringLiteral("param"), QStringLiteral("trigger")});
    XML_DEVICE_INFO::CXmlParse doc;
    QDomElement motion = CChannelRequest::Skeleton(
        doc, m_dwChannelIndex, QStringLiteral("motion_alarm"),
        {QStringLiteral("switch"), QStringLiteral("buzzer"), QStringLiteral("alarmout_mask"),
         QStringLiteral("record_mask"), QStringLiteral("big_view_mask"), QStringLiteral("hold_time_list_sec"),
         QStringLiteral("email"), QStringLiteral("ptz_trigger")});
    // The inner call returns the new schedule element, which becomes the parent of week. The mail
    // information below hangs on the root, not on the channel.
    doc.AddElement(doc.AddElement(motion, QStringLiteral("schedule"), QString()), QStringLiteral("week"), QString());
    doc.AddElement(doc.GetRootEment(), QStringLiteral("email_info"), QString());
    return doc.GetXml();
}

// ---------------------------------------------------------------------------------------------
// Showing the reply

bool DeviceMonitorSpotMotionAlarmDlg::InitialParamer()
{
    SetMontionAlarmInfo();
    initMotionSchWeek();
    // Both loading steps must be done by now, because WriteChannel reads the widgets and
    // m_Schedule; with the schedule not yet loaded, it would write an empty week. After this the
    // document holds the values in the page's own form, just as a save without edits would write
    // them.
    CountAsRead([this] { WriteChannel(static_cast<int>(m_dwChannelIndex)); });
    HiddenWaitWnd();
    m_pBodyWidget->show();
    return true;
}

void DeviceMonitorSpotMotionAlarmDlg::SetMontionAlarmInfo()
{
    const int channel = static_cast<int>(m_dwChannelIndex);
    XML_DEVICE_INFO::_MOTION_ALARM_INFO_ info;
    m_XmlParse.GetMotionAlarmInfoByChNum(channel, info);
    const int channels = static_cast<int>(m_dwChannelCount);

    // Big view: the highest channel of the mask below the channel count.
    const bool bigView = !Missing(info.big_view_mask);
    m_pBigViewCombo->clear();
    if (bigView)
        CAlarmLinkageMask::FillBigView(m_pBigViewCombo, info.big_view_mask, channels);

    m_pBuzzer->setChecked(info.buzzer == QLatin1String("on"));
    // A switch the page does not know is left as the device holds it.
    m_strLoadedSwitch = SectionText(m_XmlParse, channel, "motion_alarm", "switch");
    m_pEnable->setChecked(info.switch_on);
    m_pEnable->setEnabled(true);

    m_pHoldCombo->clear();
    if (!Missing(info.hold_time)) {
        for (const XML_DEVICE_INFO::_ID_VALUE_& choice : info.hold_time_list)
            m_pHoldCombo->addItem(choice.value == QLatin1String("always") ? Text("IDCS_DEVC_ALWAYS_MAINTAIN")
                                                                          : choice.value,
                                  choice.id);
        // The device stores the id of a choice, not its text. With the choices 1 = "10" and 2 =
        // "30", a hold time of "2" selects "30". Without a match the combo stays on the entry it
        // chose itself when it was filled.
        const int current = m_pHoldCombo->findData(info.hold_time.toInt());
        if (current >= 0)
            m_pHoldCombo->setCurrentIndex(current);
    }

    // The mask is kept as text beside the list, because GetAlarmParamer falls back to it when the
    // list is empty. If the element was absent, this text is the marker itself and goes back as
    // such.
    m_strLoadedAlarmOut = info.alarmout_mask;
    m_AlarmOuts.clear();
    if (!Missing(info.alarmout_mask))
        m_AlarmOuts = CAlarmLinkageMask::ToList(CAlarmLinkageMask::Parse(info.alarmout_mask), m_nAlarmOutCount,
                                                "IDCS_DEVC_ALARM_OUT_D");
    // The record mask is already a number here, while the alarm output mask above is text that has
    // to be parsed first.
    m_Records = CAlarmLinkageMask::ToList(info.record_mask, channels, "IDCS_DEVC_MONITOR_POINT_D");

    m_pEmail->setChecked(info.email.enable);
    m_bEmailDetailShown = info.email.has_detail;
    m_pReceivers->clear();
    if (m_bEmailDetailShown) {
        // Without the block, ticking or selecting a row would run the slots during filling, and
        // slot_itemSelectionChanged would reset the ticks of the rows from a half-built selection.
        const QSignalBlocker block(m_pReceivers);
        int checked = 0;
        for (const XML_DEVICE_INFO::_RECEIVER_INFO_& receiver : info.email.receivers) {
            QTreeWidgetItem* item = new QTreeWidgetItem(m_pReceivers, QStringList(receiver.email_addr));
            item->setData(0, Qt::UserRole, receiver.id);
            const bool on = std::find(info.email.email_list.begin(), info.email.email_list.end(), receiver.id) !=
                            info.email.email_list.end();
            item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
            // Tick and selection are set together, since the two receiver slots keep them equal
            // and each copies one onto the other.
            item->setSelected(on);
            checked += on ? 1 : 0;
        }
        // If the box were still on from the last channel and only two of three receivers were
        // ticked here, switching it off with signals live would untick all three. The test for
        // more than zero keeps it off for an empty list, where 0 would equal 0.
        const QSignalBlocker blockAll(m_pSelectAll);
        m_pSelectAll->setChecked(checked > 0 && checked == m_pReceivers->topLevelItemCount());
        m_pAttachment->setChecked(info.email.attachment);
        // The device's limit can only narrow the page's own: 63 gives 63, 1000 gives 255, and 0
        // gives 255. It is set before the text, because a line edit cuts new text to the limit in
        // force, which may be left from another channel.
        m_pSubject->setMaxLength(info.email.title_max_len > 0 ? std::min(info.email.title_max_len, kTextLimit)
                                                               : kTextLimit);
        m_pSubject->setText(info.email.title);
        m_pContent->setMaxLength(info.email.context_max_len > 0
                                     ? std::min(info.email.context_max_len, kTextLimit)
                                     : kTextLimit);
        m_pContent->setText(info.email.context);
    }

    m_pPtz->Load(info.ptz_trigger);

    // Visibility by what the reply holds; initGeometry then hides by device type.
    m_pBigViewLabel->setVisible(bigView);
    m_pBigViewCombo->setVisible(bigView);
    m_pBuzzer->setVisible(!Missing(info.buzzer));
    // Any other text, the absent marker included, hides the box. GetAlarmParamer takes the hidden
    // box as the sign to put the loaded text back.
    m_pEnable->setVisible(m_strLoadedSwitch == QLatin1String("on") || m_strLoadedSwitch == QLatin1String("off"));
    m_pHoldLabel->setVisible(!Missing(info.hold_time));
    m_pHoldCombo->setVisible(!Missing(info.hold_time));
    m_pAlarmOut->setVisible(!Missing(info.alarmout_mask));
    // This comes last because the layout gives space only to rows that are not hidden by the calls
    // above.
    initGeometry();
}

void DeviceMonitorSpotMotionAlarmDlg::initMotionSchWeek()
{
    m_Schedule.clear();
    XML_DEVICE_INFO::WEEK_SCHEDULE_MAP week;
    m_XmlParse.GetMonitonAlarmSchduleInfo(static_cast<int>(m_dwChannelIndex), week);
    // All seven days get an entry, an empty one where the reply has no sections. Sections are
    // flattened into start and end points, so 08:00-12:00 and 14:00-18:00 become four points with
    // starts at even places; SetMotionSchWeek relies on that pairing.
    for (int day = 0; day < 7; ++day) {
        QVector<tagPairPointAndTime> points;
        const auto sections = week.find(QLatin1String(kWeekdays[day]));
        if (sections != week.end()) {
            for (const XML_DEVICE_INFO::_TIME_SECTION_INFO_& section : sections->second) {
                tagPairPointAndTime start;
                start.time = CAlarmLinkageMask::TimeToTick(section.start_time);
                tagPairPointAndTime end;
                end.time = CAlarmLinkageMask::TimeToTick(section.end_time);
                points.append(start);
                points.append(end);
            }
        }
        m_Schedule.insert(day, points);
    }
}

void DeviceMonitorSpotMotionAlarmDlg::initGeometry()
{
    const int type = m_nDeviceType;
    const bool ipc = type == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_IPC;
    const bool nvr = type == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR;
    // Device type hides rows whatever the reply holds.
    if (ipc) {
        for (QWidget* w : {static_cast<QWidget*>(m_pBuzzer), static_cast<QWidget*>(m_pRecord),
                           static_cast<QWidget*>(m_pBigViewLabel), static_cast<QWidget*>(m_pBigViewCombo),
                           static_cast<QWidget*>(m_pCopyTo)})
            w->hide();
    } else {
        // These calls show as well as hide, so the buttons come back when the page moves from an
        // NVR to a recorder of the other type.
        m_pRecord->setVisible(!nvr);
        m_pCopyTo->setVisible(!nvr);
    }
    m_pSchedule->setVisible(!nvr);
    m_pEmail->setVisible(!nvr);
    const bool details = m_bEmailDetailShown && !nvr;
    for (QWidget* w : {static_cast<QWidget*>(m_pReceiverLabel), static_cast<QWidget*>(m_pReceivers),
                       static_cast<QWidget*>(m_pAttachment), static_cast<QWidget*>(m_pSubjectLabel),
                       static_cast<QWidget*>(m_pSubject), static_cast<QWidget*>(m_pContentLabel),
                       static_cast<QWidget*>(m_pContent)})
        w->setVisible(details);

    const int x = 435;
    int y = 10;
    // Places one row at the current height and moves down 40; a hidden row takes no space. With
    // the first three rows shown they sit at 10, 50 and 90, and without the enable box the next
    // two move up to 10 and 50. The test asks for visibility relative to the body, because the
    // body itself is still hidden while the page loads.
    auto row = [&](QWidget* label, QWidget* field, int fieldX, int height) {
        if (!label->isVisibleTo(m_pBodyWidget))
            return;
        label->setGeometry(x, y, field ? fieldX - x - 5 : 260, height);
        if (field)
            field->setGeometry(fieldX, y, 180, height);
        y += 40;
    };
    row(m_pEnable, nullptr, 0, 30);
    row(m_pSchedule, nullptr, 0, 32);
    row(m_pHoldLabel, m_pHoldCombo, 580, 26);
    if (!ipc)
        row(m_pBuzzer, nullptr, 0, 30);
    row(m_pAlarmOut, nullptr, 0, 32);
    if (!ipc) {
        row(m_pRecord, nullptr, 0, 32);
        // The combo normally starts at 580 but gives way to a long translation: a label 100 wide
        // needs 545 and leaves it at 580, while one 200 wide pushes it to 645.
        const int w1 = m_pBigViewLabel->fontMetrics().horizontalAdvance(m_pBigViewLabel->text());
        row(m_pBigViewLabel, m_pBigViewCombo, std::max(580, x + w1 + 10), 26);
    }
    row(m_pEmail, nullptr, 0, 30);
    if (details) {
        const int indent = 465;
        m_pReceiverLabel->setGeometry(indent, y, 300, 26);
        y += 30;
        m_pReceivers->setGeometry(indent, y, 300, 120);
        y += 130;
        m_pAttachment->setGeometry(indent, y, 260, 30);
        y += 40;
        m_pSubjectLabel->setGeometry(indent, y, 110, 26);
        m_pSubject->setGeometry(580, y, 250, 26);
        y += 40;
        m_pContentLabel->setGeometry(indent, y, 110, 26);
        m_pContent->setGeometry(580, y, 250, 26);
        y += 40;
    }
    const bool ptz = !m_pPtz->IsEmpty();
    m_pPtz->SetVisible(ptz);
    m_pPtzRule->setVisible(ptz);
    if (ptz) {
        // The heading is as wide as its text plus 10, and the rule starts 5 after it, halfway down
        // the 30 high heading, so both follow the length of the translation.
        const int w = m_pPtz->m_pHeading->fontMetrics().horizontalAdvance(m_pPtz->m_pHeading->text());
        m_pPtz->m_pHeading->setGeometry(x, y, w + 10, 30);
        m_pPtzRule->setGeometry(x + w + 15, y + 15, 500, 1);
        y += 35;
        for (auto pair : {std::make_pair(m_pPtz->m_pChannelLabel, m_pPtz->m_pChannelCombo),
                          std::make_pair(m_pPtz->m_pTypeLabel, m_pPtz->m_pTypeCombo),
                          std::make_pair(m_pPtz->m_pNumberLabel, m_pPtz->m_pNumberCombo)}) {
            pair.first->setGeometry(x + 15, y, 130, 26);
            pair.second->setGeometry(580, y, 150, 26);
            y += 35;
        }
    }
    y += 10;
    if (m_pCopyTo->isVisibleTo(m_pBodyWidget)) {
        m_pCopyTo->setGeometry(x, y, 90, 32);
        y += 50;
    }
    m_pCancelBtn->setGeometry(650, y, 90, 32);
    m_pOKBtn->setGeometry(760, y, 90, 32);
    // The minimum height is only raised here: a short layout after a tall one keeps the taller
    // body. The 45 covers the 32 high buttons and a margin of 13.
    m_pBodyWidget->setMinimumHeight(std::max(m_pBodyWidget->minimumHeight(), y + 45));
}

// ---------------------------------------------------------------------------------------------
// Schedule, pop-up, receivers

void DeviceMonitorSpotMotionAlarmDlg::slot_scheduleClicked()
{
    DEVICE::SelectScheduleBox box(this);
    box.setSchedule(m_Schedule);
    // Any result but 1 leaves both m_Schedule and the document as they were.
    if (box.exec() != 1)
        return;
    box.getSchedule(m_Schedule);
    SetMotionSchWeek(static_cast<int>(m_dwChannelIndex));
}

void DeviceMonitorSpotMotionAlarmDlg::SetMotionSchWeek(int channel)
{
    XML_DEVICE_INFO::WEEK_SCHEDULE_MAP week;
    for (auto day = m_Schedule.constBegin(); day != m_Schedule.constEnd(); ++day) {
        // The key indexes the seven weekday names, so a day outside 0 to 6 has to be skipped
        // before the lookup.
        if (day.key() < 0 || day.key() > 6)
            continue;
        // Looking the day up creates its entry even when it has no points, so a day the user
        // cleared is passed on as an empty list instead of being left out.
        XML_DEVICE_INFO::TIME_SECTION_LIST& sections = week[QLatin1String(kWeekdays[day.key()])];
        const QVector<tagPairPointAndTime>& points = day.value();
        // Points are taken in pairs, and a last one without a partner is dropped: five points give
        // two sections.
        for (int i = 0; i + 1 < points.size(); i += 2) {
            XML_DEVICE_INFO::_TIME_SECTION_INFO_ section;
            section.start_time = CAlarmLinkageMask::TickToTime(points[i].time);
            section.end_time = CAlarmLinkageMask::TickToTime(points[i + 1].time);
            sections.push_back(section);
        }
    }
    m_XmlParse.SetMonitonAlarmSchduleInfo(channel, week);
}

// The caller must set m_nPopUpMode first, as the pop-up itself does not say which button opened
// it. The position is turned into screen coordinates, 5 below the button's lower edge.
void DeviceMonitorSpotMotionAlarmDlg::ShowPopUp(QWidget* button, const DEVICE::ALARM_OUT_LIST& items)
{
    m_pPopUp->AddAlarmOut(items);
    const QPoint at = button->mapToGlobal(QPoint(0, button->height() + 5));
    m_pPopUp->popup(at);
}

void DeviceMonitorSpotMotionAlarmDlg::slot_alarmOutClicked()
{
    m_nPopUpMode = POPUP_ALARM_OUT;
    ShowPopUp(m_pAlarmOut, m_AlarmOuts);
}

void DeviceMonitorSpotMotionAlarmDlg::slot_recordClicked()
{
    m_nPopUpMode = POPUP_RECORD;
    ShowPopUp(m_pRecord, m_Records);
}

void DeviceMonitorSpotMotionAlarmDlg::slot_copyToClicked()
{
    // The copy list is built anew at each click, so ticks from an earlier copy are not kept,
    // unlike the alarm output and record lists.
    m_nPopUpMode = POPUP_COPY_TO;
    ShowPopUp(m_pCopyTo, CAlarmLinkageMask::CopyToList(static_cast<int>(m_dwChannelCount),
                                                       static_cast<int>(m_dwChannelIndex)));
}

void DeviceMonitorSpotMotionAlarmDlg::slot_getResult()
{
    DEVICE::ALARM_OUT_LIST items;
    m_pPopUp->GetAlarmOut(items);
    for (DEVICE::_ALARM_OUT_ITEM_& item : items)
        item.name = item.name.trimmed();
    switch (m_nPopUpMode) {
    case POPUP_ALARM_OUT:
        m_AlarmOuts = items;
        break;
    case POPUP_RECORD:
        m_Records = items;
        break;
    case POPUP_COPY_TO:
        // The open channel is brought up to date first, then each ticked channel gets the values
        // now on the page, schedule included. An item's id is used directly as the channel index.
        // The copies go into the same document that slot_Enter later saves.
        GetAlarmParamer(static_cast<int>(m_dwChannelIndex));
        for (const DEVICE::_ALARM_OUT_ITEM_& item : items) {
            if (!item.selected)
                continue;
            WriteChannel(item.id);
            MarkCopied(static_cast<int>(item.id), {QStringLiteral("motion_alarm")});
        }
        break;
    default:
        break;
    }
}

// Signals stay live on purpose here: each tick selects its row through slot_itemChanged, and that
// runs slot_itemSelectionChanged. With three rows being ticked, the header box is silently
// switched off after the first and second row and on again after the third, so it ends up right.
void DeviceMonitorSpotMotionAlarmDlg::slot_changeHeaderCheckBoxState(bool checked)
{
    for (int i = 0; i < m_pReceivers->topLevelItemCount(); ++i)
        m_pReceivers->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Carries a tick over to the selection. The chain ends there, because the selection slot blocks
// the tree's signals while it copies the selection back to the ticks.
void DeviceMonitorSpotMotionAlarmDlg::slot_itemChanged(QTreeWidgetItem* item, int column)
{
    if (column == 0)
        item->setSelected(item->checkState(0) == Qt::Checked);
}

void DeviceMonitorSpotMotionAlarmDlg::slot_itemSelectionChanged()
{
    // Setting the ticks would otherwise call slot_itemChanged for each row and change the
    // selection while it is being read.
    const QSignalBlocker block(m_pReceivers);
    const int count = m_pReceivers->topLevelItemCount();
    int selected = 0;
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = m_pReceivers->topLevelItem(i);
        item->setCheckState(0, item->isSelected() ? Qt::Checked : Qt::Unchecked);
        selected += item->isSelected() ? 1 : 0;
    }
    // Blocked because a partial selection switches the box off, and its slot would then untick the
    // rows that are still selected.
    const QSignalBlocker blockAll(m_pSelectAll);
    m_pSelectAll->setChecked(count > 0 && selected == count);
    m_pReceivers->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Saving

void DeviceMonitorSpotMotionAlarmDlg::GetAlarmParamer(int channel)
{
    XML_DEVICE_INFO::_MOTION_ALARM_INFO_ info;
    // A device without alarm outputs keeps the mask it sent.
    info.alarmout_mask = m_AlarmOuts.isEmpty() ? m_strLoadedAlarmOut
                                               : QString::number(CAlarmLinkageMask::FromList(m_AlarmOuts));
    info.record_mask = CAlarmLinkageMask::FromList(m_Records);
    info.switch_on = m_pEnable->isChecked();
    info.hold_time = QString::number(m_pHoldCombo->currentData().toInt());
    info.buzzer = m_pBuzzer->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
    info.big_view_mask = CAlarmLinkageMask::BigViewMask(m_pBigViewCombo);
    // With mail switched off, the receivers, subject and text are not collected, and info.email
    // stays as it was constructed.
    if (m_pEmail->isChecked()) {
        info.email.enable = true;
        if (m_bEmailDetailShown) {
            info.email.attachment = m_pAttachment->isChecked();
            for (int i = 0; i < m_pReceivers->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = m_pReceivers->topLevelItem(i);
                if (item->checkState(0) == Qt::Checked)
                    info.email.email_list.push_back(item->data(0, Qt::UserRole).toInt());
            }
            // The edit limits characters, while this cut counts UTF-8 bytes: 100 characters of
            // three bytes each fit the edit but take 300 bytes, more than the 255 allowed.
            // Trimming first keeps outer spaces from using up that room.
            info.email.context = m_pContent->text().trimmed();
            CAppHelper::StringCutBytesByUTF8(info.email.context, kTextLimit);
            info.email.title = m_pSubject->text().trimmed();
            CAppHelper::StringCutBytesByUTF8(info.email.title, kTextLimit);
        }
    }
    info.ptz_trigger = m_pPtz->Save();
    // With nothing selected the conversion above gives 0, which would look like a real id, so the
    // absent marker replaces it before the structure is written.
    if (m_pHoldCombo->currentIndex() < 0)
        info.hold_time = QString::fromLatin1(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST);
    m_XmlParse.SetMotionAlarmInfoByChNum(channel, info);
    // Elements the page left alone keep the device's text.
    const QDomNode node = m_XmlParse.GetChannelNode(channel, QStringLiteral("channels"), QStringLiteral("channel"));
    const QDomElement motion = node.firstChildElement(QStringLiteral("motion_alarm"));
    // This has to follow the write above, since info.switch_on knows just on and off and cannot
    // carry a text the page did not understand. A switch the device never sent has nothing to put
    // back.
    if (!m_pEnable->isVisibleTo(m_pBodyWidget) && !Missing(m_strLoadedSwitch))
        m_XmlParse.SetNodeText(motion.firstChildElement(QStringLiteral("switch")), m_strLoadedSwitch);
}

void DeviceMonitorSpotMotionAlarmDlg::WriteChannel(int channel)
{
    // The alarm settings first: they make a channel the reply lacks.
    GetAlarmParamer(channel);
    SetMotionSchWeek(channel);
}

void DeviceMonitorSpotMotionAlarmDlg::slot_Enter()
{
    // Only the open channel is written again here; copied channels were written when their list
    // was confirmed, with the values of that moment.
    WriteChannel(static_cast<int>(m_dwChannelIndex));
    // The settings were fetched with queryMotion, so the document has to be given the edit command
    // before SaveEdits runs.
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR)
        m_XmlParse.SetUrl(QStringLiteral("editMotion"));
    SaveEdits();
}
