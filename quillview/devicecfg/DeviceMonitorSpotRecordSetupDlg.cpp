/*
 * Edits how a device records one channel, from the switches and times to the weekly schedule. The
 * reply lands in m_XmlParse; InitialParamer fills the widgets and m_Week from it and hides what
 * the reply lacks. WriteChannel is the way back: it writes the widgets and m_Week into m_XmlParse
 * under a given channel index, which serves both saving and copying to other channels. Schedule
 * edits and copies change only m_XmlParse until slot_Enter calls SaveEdits.
 */
#include "DeviceMonitorSpotRecordSetupDlg.h"

#include "CChannelRequest.h"
#include "CChoiceList.h"
#include "CDeviceWeekSchedule.h"
#include "device/MonitorSpotWnd.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "devicexml/CFG_CMD_DEFINE.h"
#include "funcpage/PageTitleStyle.h"

#include <QFontMetrics>

using UiText::Text;

namespace {

const char kEditRecordSchedule[] = "editRecordSchedule";
const char kQueryRecordScheduleList[] = "queryRecordScheduleList";

// Measures with the widget's own font, so adjustPosition can place a neighbour directly after a
// translated text of unknown length.
int TextWidth(const QWidget* widget, const QString& text)
{
    return widget->fontMetrics().horizontalAdvance(text);
}

} // namespace

DeviceMonitorSpotRecordSetupDlg::DeviceMonitorSpotRecordSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_pHeading(nullptr)
{
    // The widgets have to exist before the connects and the final adjustPosition. m_pHeading is
    // null until then, which adjustPosition takes as the sign to do the base layout only.
    initWidget();
    initStyleSheet();
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVC_SET_MP_RECORD_S"));
    setChildTitle(Text("IDCS_DEVC_SET_MP_RECORD_ILLUSTRATE"));
    connect(m_pSchedule, &QluPushButton::clicked, this, &DeviceMonitorSpotRecordSetupDlg::slot_scheduleClicked);
    connect(m_pCopy, &QluPushButton::clicked, this, &DeviceMonitorSpotRecordSetupDlg::slot_copyTo);
    connect(m_pCopyPopup, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this,
            &DeviceMonitorSpotRecordSetupDlg::slot_getAlarmOut);
    m_pBodyWidget->hide();
    adjustPosition();
}

void DeviceMonitorSpotRecordSetupDlg::initWidget()
{
    m_pHeading = new QluLabel(Text("IDCS_DEVC_DEVICE_LOCAL_RECORD"), m_pBodyWidget);
    m_pHeadingBar = new QLabel(m_pBodyWidget);
    m_pEnable = new QluCheckBox(Text("IDCS_DEVC_ENABLE_SCHEDULE_RECORD"), m_pBodyWidget);
    m_pEnable->setObjectName(QStringLiteral("recordSwitch"));
    m_pSchedule = new QluPushButton(Text("IDCS_DEVC_SET_SCHEDULE"), m_pBodyWidget);
    m_pSchedule->setObjectName(QStringLiteral("recordSchedule"));
    m_pAudio = new QluCheckBox(Text("IDCS_DEVC_ENABLE_RECORD_AUDIO"), m_pBodyWidget);
    m_pAudio->setObjectName(QStringLiteral("recordAudio"));
    m_pPreLabel = new QluLabel(Text("IDCS_DEVC_PRERECORDE_TIME_SECOND"), m_pBodyWidget);
    m_pPre = new QluComboBox(m_pBodyWidget);
    m_pPre->setObjectName(QStringLiteral("preRecord"));
    m_pDurationLabel = new QluLabel(Text("IDCS_DEVC_RECORD_DURATION"), m_pBodyWidget);
    m_pDuration = new QluComboBox(m_pBodyWidget);
    m_pDuration->setObjectName(QStringLiteral("recordDuration"));
    m_pKeepLabel = new QluLabel(Text("IDCS_DEVC_RECORD_SAVE_TIME"), m_pBodyWidget);
    m_pKeep = new QluComboBox(m_pBodyWidget);
    m_pKeep->setObjectName(QStringLiteral("keepTime"));
    m_pCopy = new QluPushButton(Text("IDCS_DEVC_COPY_TO"), m_pBodyWidget);
    m_pCopy->setObjectName(QStringLiteral("copyTo"));
    m_pCopyPopup = new DEVICE::MonitorSpotWnd(this);
    m_pCopyPopup->setObjectName(QStringLiteral("copyPopup"));
    m_pCopyPopup->hide();
}

void DeviceMonitorSpotRecordSetupDlg::initStyleSheet()
{
    PageTitleStyle::SectionRule(m_pHeadingBar);
}

void DeviceMonitorSpotRecordSetupDlg::ResetParamer()
{
    m_dwChannelNodeID = 0;
    m_dwDeviceNodeID = 0;
}

bool DeviceMonitorSpotRecordSetupDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    // The old ids are dropped first, so that nothing of the previous channel is left when the base
    // class takes over the new node.
    ResetParamer();
    SetChannelTitle("IDCS_DEVC_SET_MP_RECORD_S", node);
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
    m_pBodyWidget->hide();
    RequestChannel(kQueryRecordScheduleList, false, SetRequestParamer());
    return true;
}

QString DeviceMonitorSpotRecordSetupDlg::SetRequestParamer() const
{
    return CChannelRequest::Skeleton(
        m_dwChannelIndex, {QStringLiteral("record/switch"), QStringLiteral("record/audio"),
                           QStringLiteral("record/pre_time_list_sec"), QStringLiteral("record/post_time_list_sec"),
                           QStringLiteral("record/save_time_list_day"), QStringLiteral("record/schedule/week")});
}

// ---------------------------------------------------------------------------------------------
// Filling

bool DeviceMonitorSpotRecordSetupDlg::InitialParamer()
{
    // The order matters: this call shows or hides the whole set, and the next two then decide
    // again for single widgets according to the reply. Run last, it would bring back widgets whose
    // values are missing. For an IPC the lasting effect is that the heading, its bar, the
    // pre-record pair and the copy button stay hidden, as the later calls do not touch their
    // visibility.
    ShowDVRorIPCCtrl(m_nDeviceType);
    InitRecordConfig();
    initMotionSchWeek();
    // Comes after both fill steps, because WriteChannel reads the widgets and m_Week.
    CountAsRead([this] { WriteChannel(static_cast<int>(m_dwChannelIndex)); });
    HiddenWaitWnd();
    m_pBodyWidget->show();
    return true;
}

void DeviceMonitorSpotRecordSetupDlg::ShowDVRorIPCCtrl(int deviceType)
{
    // A recorder of type 2 gets the recorder's set: it has channels to copy to as well.
    const bool full = deviceType != XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_IPC;
    // The list type is spelled out because the members have different pointer types, from which a
    // plain braced list could not be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pHeading, m_pHeadingBar, m_pEnable, m_pSchedule,
                                                           m_pAudio, m_pPreLabel, m_pPre, m_pDurationLabel,
                                                           m_pDuration, m_pKeepLabel, m_pKeep, m_pCopy})
        widget->setVisible(full);
}

void DeviceMonitorSpotRecordSetupDlg::InitRecordConfig()
{
    const QString missing = QString::fromLatin1(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST);
    XML_DEVICE_INFO::_RECORD_INFO_ record;
    m_XmlParse.GetRecordInfoByChNum(static_cast<int>(m_dwChannelIndex), record);
    // A value the reply lacks hides its box. The box is also unchecked then, as the marker text
    // differs from "on".
    m_pEnable->setVisible(record.switch_text != missing);
    m_pEnable->setChecked(record.switch_text == QLatin1String("on"));
    m_pAudio->setVisible(record.audio != missing);
    m_pAudio->setChecked(record.audio == QLatin1String("on"));

    // The function passed in changes only the wording: the entry "always" appears as a translated
    // text, other entries as they are.
    CChoiceList::Fill(m_pPre, record.pre_time_list, record.pre_time, [](const QString& text) {
        return text == QLatin1String("always") ? Text("IDCS_DEVC_UNRESTRICTED") : text;
    });

    const bool duration = record.post_time != missing;
    m_pDurationLabel->setVisible(duration);
    m_pDuration->setVisible(duration);
    if (duration)
        CChoiceList::Fill(m_pDuration, record.post_time_list, record.post_time.toInt());

    const bool keep = record.save_time != missing;
    m_pKeepLabel->setVisible(keep);
    m_pKeep->setVisible(keep);
    // The device gives the keep time in seconds while the list counts days, so 604800 selects 7.
    // The division drops a part day: 100000 gives 1. Text that is not a number converts to 0.
    if (keep)
        CChoiceList::Fill(m_pKeep, record.save_time_list, record.save_time.toInt() / SECONDS_PER_DAY,
                          [](const QString& text) {
                              return text == QLatin1String("always") ? Text("IDCS_DEVC_NEVER_EXPIRE") : text;
                          });
}

void DeviceMonitorSpotRecordSetupDlg::initMotionSchWeek()
{
    // Emptied before reading, so a failed read leaves no schedule of the previous channel behind.
    // The button is hidden in that case too, and the operator cannot open the picker on an empty
    // week.
    m_Week.clear();
    XML_DEVICE_INFO::WEEK_SCHEDULE_MAP days;
    const bool read = m_XmlParse.GetRecordSchduleInfo(static_cast<int>(m_dwChannelIndex), days);
    m_pSchedule->setVisible(read);
    if (read)
        m_Week = CDeviceWeekSchedule::ToWeek(days);
}

void DeviceMonitorSpotRecordSetupDlg::adjustPosition()
{
    DeviceMonitorSpotConfigBaseDlg::adjustPosition();
    if (!m_pHeading)
        return;
    const int width = m_pBodyWidget->width();
    // The bar begins where the heading ends: with a text 120 pixels wide, the heading covers 425
    // to 555 and the bar starts at 435 + 120 = 555. Its y of 25 is the middle of the heading's 30
    // pixel height.
    const int w1 = TextWidth(m_pHeading, m_pHeading->text());
    m_pHeading->setGeometry(425, 10, w1 + 10, 30);
    m_pHeadingBar->setGeometry(435 + w1, 25, 500, 1);
    // Takes the rest of the body's width but at least 200: a body of 900 gives 445, one of 600
    // would give 145 and gets 200.
    m_pEnable->setGeometry(455, 40, qMax(200, width - 455), 30);
    m_pSchedule->setGeometry(455, 80, 90, 32);
    m_pAudio->setGeometry(455, 120, qMax(200, width - 455), 30);
    const struct {
        QluLabel* label;
        QluComboBox* combo;
        int y;
    } rows[] = {{m_pPreLabel, m_pPre, 160}, {m_pDurationLabel, m_pDuration, 200}, {m_pKeepLabel, m_pKeep, 240}};
    // Each label is 20 pixels wider than its text, and its list starts right at the label's edge,
    // 455 + w + 20 = 475 + w. Lists in different rows therefore need not line up.
    for (const auto& row : rows) {
        const int w = TextWidth(row.label, row.label->text());
        row.label->setGeometry(455, row.y, w + 20, 26);
        row.combo->setGeometry(475 + w, row.y, 150, 26);
    }
    m_pCopy->setGeometry(455, 300, 90, 32);
    m_pOKBtn->setGeometry(745, 425, 90, 32);
    m_pCancelBtn->setGeometry(645, 425, 90, 32);
}

// ---------------------------------------------------------------------------------------------
// Schedule and copy

void DeviceMonitorSpotRecordSetupDlg::slot_scheduleClicked()
{
    DEVICE::SelectScheduleBox box(nullptr);
    box.setSchedule(m_Week);
    // Cancelling leaves m_Week and m_XmlParse as they were. On acceptance the week goes into both,
    // so a later copy or save picks it up without asking the picker again.
    if (box.exec() != QDialog::Accepted)
        return;
    m_Week.clear();
    box.getSchedule(m_Week);
    SetMotionSchWeek(static_cast<int>(m_dwChannelIndex));
}

void DeviceMonitorSpotRecordSetupDlg::SetMotionSchWeek(int channelIndex)
{
    // The index names the channel written to, while the week is the one on the page; copying
    // relies on this.
    m_XmlParse.SetRecordSchduleInfo(channelIndex, CDeviceWeekSchedule::FromWeek(m_Week));
}

void DeviceMonitorSpotRecordSetupDlg::slot_copyTo()
{
    DEVICE::ALARM_OUT_LIST channels;
    // Offers the other channels of the device, all ticked. Ids count from 0 and the shown numbers
    // from 1: with four channels and index 1 on the page, the ids are 0, 2 and 3 and the names end
    // in 1, 3 and 4. A count of 0 gives an empty list.
    for (unsigned int n = 0; n < m_dwChannelCount; ++n) {
        if (n == m_dwChannelIndex)
            continue;
        DEVICE::_ALARM_OUT_ITEM_ item;
        item.id = static_cast<int>(n);
        item.selected = true;
        item.name = QStringLiteral("%1%2").arg(Text("IDCS_DEVC_MP")).arg(n + 1);
        channels << item;
    }
    m_pCopyPopup->AddAlarmOut(channels);
    // The popup is placed in screen coordinates, hence the mapping; it opens 5 pixels below the
    // button.
    const QPoint at = m_pCopy->mapToGlobal(QPoint(0, 0));
    m_pCopyPopup->popup(QPoint(at.x(), at.y() + m_pCopy->height() + 5));
}

void DeviceMonitorSpotRecordSetupDlg::slot_getAlarmOut()
{
    DEVICE::ALARM_OUT_LIST channels;
    m_pCopyPopup->GetAlarmOut(channels);
    // Brings the page's own channel up to date in m_XmlParse first, because GetRecordParamer takes
    // its fallback values from that channel for each copy as well.
    GetRecordParamer(static_cast<int>(m_dwChannelIndex));
    for (const DEVICE::_ALARM_OUT_ITEM_& channel : channels) {
        if (!channel.selected || channel.id == static_cast<int>(m_dwChannelIndex))
            continue;
        WriteChannel(channel.id);
        MarkCopied(static_cast<int>(channel.id), {QStringLiteral("record")});
    }
}

// ---------------------------------------------------------------------------------------------
// Saving

void DeviceMonitorSpotRecordSetupDlg::GetRecordParamer(int channelIndex)
{
    // What the page does not show a choice for keeps the value the device reported.
    XML_DEVICE_INFO::_RECORD_INFO_ loaded;
    // Reads the channel on the page, not channelIndex. When copying, a time without a selection
    // thus comes from the source channel and not from the target.
    m_XmlParse.GetRecordInfoByChNum(static_cast<int>(m_dwChannelIndex), loaded);
    XML_DEVICE_INFO::_RECORD_INFO_ record;
    record.switch_text = QString::fromLatin1(m_pEnable->isChecked() ? "on" : "off");
    record.audio = QString::fromLatin1(m_pAudio->isChecked() ? "on" : "off");
    record.pre_time = CChoiceList::Chosen(m_pPre, loaded.pre_time);
    record.post_time = m_pDuration->currentIndex() >= 0 ? QString::number(m_pDuration->currentData().toInt())
                                                        : loaded.post_time;
    // Turns days back into seconds, the reverse of InitRecordConfig: 7 becomes 604800. The
    // multiplication is done in 64 bits because a 32-bit int would overflow from 24856 days on.
    record.save_time = m_pKeep->currentIndex() >= 0
                           ? QString::number(static_cast<qint64>(m_pKeep->currentData().toInt()) * SECONDS_PER_DAY)
                           : loaded.save_time;
    m_XmlParse.SetRecordInfoByChNum(channelIndex, record);
}

void DeviceMonitorSpotRecordSetupDlg::WriteChannel(int channel)
{
    GetRecordParamer(channel);
    SetMotionSchWeek(channel);
}

void DeviceMonitorSpotRecordSetupDlg::slot_Enter()
{
    m_nLeaveAfterSave = 1;
    WriteChannel(static_cast<int>(m_dwChannelIndex));
    // A DVR keeps the address already set in m_XmlParse; for the other types the edit command has
    // to be in place before SaveEdits runs.
    if (m_nDeviceType != XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_DVR)
        m_XmlParse.SetUrl(QString::fromLatin1(kEditRecordSchedule));
    SaveEdits();
}
