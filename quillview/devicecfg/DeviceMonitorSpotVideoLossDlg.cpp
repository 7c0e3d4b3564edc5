/*
 * Loads, shows and saves the video-loss alarm settings of one channel of a device. SetExeParam
 * resets the page, lets the base class resolve the channel and asks for its settings;
 * InitialParamer then fills the controls from the reply in m_XmlParse and shows the body. Edits
 * stay in the controls and in m_AlarmOuts until GetVideoLossParamer collects them into m_XmlParse,
 * which happens on a copy and on save. One pop-up serves both the alarm outputs and the copy
 * targets, so m_nPopUpMode has to be set before it opens.
 */
#include "DeviceMonitorSpotVideoLossDlg.h"

#include "CAlarmLinkageMask.h"
#include "CChannelRequest.h"
#include "CDeviceRequest.h"
#include "CPtzTriggerEditor.h"
#include "device/MonitorSpotWnd.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"


#include <QFontMetrics>

#include <algorithm>

using UiText::Text;

namespace {

// Returns the widget under its own type, so creating, naming and assigning a control fit in one
// expression.
template <class W> W* Named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The model puts this marker in place of a value the reply did not contain, which keeps "absent"
// apart from "off" or "no".
bool Missing(const QString& text)
{
    return text == QLatin1String(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST);
}

// The switch and the buzzer are written in these words; SMS and the pop-up message use yes and no
// instead.
QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString YesNo(bool yes)
{
    return yes ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

// The body stays hidden until InitialParamer has real values, so the controls are not seen with
// their defaults.
DeviceMonitorSpotVideoLossDlg::DeviceMonitorSpotVideoLossDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_nPopUpMode(POPUP_ALARM_OUT)
{
    initWidget();
    m_pOKBtn->setText(Text("IDCS_SAVE"));
    setMainTitle(Text("IDCS_DEVC_MP_VIDEO_LOSS_ALARM_S"));
    setChildTitle(Text("IDCS_DEVC_MP_VIDEO_LOSS_ALARM_ILLUSTRATE"));
    m_pBodyWidget->hide();
}

void DeviceMonitorSpotVideoLossDlg::initWidget()
{
    QWidget* body = m_pBodyWidget;
    m_pEnable = Named(new QluCheckBox(Text("IDCS_DEVC_ENABEL_VIDEO_LOSS"), body), "enableBox");
    m_pBuzzer = Named(new QluCheckBox(Text("IDCS_DEVC_TRIGGER_BUZZER"), body), "buzzerBox");
    m_pAlarmOut = Named(new QluPushButton(Text("IDCS_DEVC_TRIGGER_ALARM_OUTPUT"), body), "alarmOutButton");
    m_pBigViewLabel = Named(new QluLabel(Text("IDCS_DEVC_BIG_SCREEN_CHANNEL"), body), "bigViewLabel");
    m_pBigViewCombo = Named(new QluComboBox(body), "bigViewCombo");
    m_pEmail = Named(new QluCheckBox(Text("IDCS_DEVC_TRIGGER_EMAIL"), body), "emailBox");
    m_pSms = Named(new QluCheckBox(Text("IDCS_DEVC_SMS_ALARM"), body), "smsBox");
    m_pPopMsg = Named(new QluCheckBox(Text("IDCS_DEVC_TRIGGER_POP_MSG"), body), "popMsgBox");
    m_pPtz = new CPtzTriggerEditor(body, false);
    m_pCopyTo = Named(new QluPushButton(Text("IDCS_DEVC_COPY_TO"), body), "copyToButton");
    m_pPopUp = Named(new DEVICE::MonitorSpotWnd(this), "selectionPopUp");
    m_pPopUp->hide();
    connect(m_pAlarmOut, &QPushButton::clicked, this, &DeviceMonitorSpotVideoLossDlg::slot_alarmOutClicked);
    connect(m_pCopyTo, &QPushButton::clicked, this, &DeviceMonitorSpotVideoLossDlg::slot_copyToClicked);
    // Both buttons end in this one signal; slot_getResult tells them apart by m_nPopUpMode.
    connect(m_pPopUp, &DEVICE::MonitorSpotWnd::sig_sendAlarmOut, this, &DeviceMonitorSpotVideoLossDlg::slot_getResult);
}

// Drops what belongs to the previous channel. The zeroed device id also matters to SetExeParam,
// which takes a zero after the base call to mean that the channel was not found.
void DeviceMonitorSpotVideoLossDlg::ResetParamer()
{
    m_dwChannelNodeID = 0;
    m_dwDeviceNodeID = 0;
    m_AlarmOuts.clear();
    m_strLoadedAlarmOut.clear();
    m_pPtz->Load(XML_DEVICE_INFO::PTZ_TRIGGER_MAP());
    m_pPopUp->hide();
}

bool DeviceMonitorSpotVideoLossDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    ResetParamer();
    bool channel = false;
    const QString name = CChannelRequest::FullName(node, 128, true, &channel);
    if (channel)
        setMainTitle(Text("IDCS_DEVC_MP_VIDEO_LOSS_ALARM_S").arg(name));
    m_pBodyWidget->hide();
    // Has to come before the test below, because ResetParamer has just zeroed the ids the request
    // is built from.
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
    if (m_dwDeviceNodeID == 0) {
        // The channel went from the tree before the page opened.
        CheckNodeExists();
        return true;
    }
    QString request;
    // The two kinds of device are asked differently: a Corvale device by a named query, the others
    // by a skeleton document listing the elements the page wants back.
    if (CDeviceRequest::IsCorvale(m_dwDeviceNodeID)) {
        m_nDeviceType = XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR;
        request = CChannelRequest::Corvale("queryVideoLossTrigger", m_dwChannelIndex, m_dwChannelNodeID);
    } else {
        XML_DEVICE_INFO::CXmlParse doc;
        CChannelRequest::Skeleton(doc, m_dwChannelIndex, QStringLiteral("video_loss"),
                                  {QStringLiteral("switch"), QStringLiteral("buzzer"), QStringLiteral("alarmout_mask"),
                                   QStringLiteral("big_view_mask"), QStringLiteral("email"), QStringLiteral("sms"),
                                   QStringLiteral("ptz_trigger")});
        request = doc.GetXml();
    }
    ShowWaitWnd(Text("IDCS_DEVC_REQUESTING_DATA"));
    // When the request does not go out, no reply will reach InitialParamer, which otherwise closes
    // the wait window, so it is closed here.
    if (!GetConfig(m_dwDeviceNodeID, request))
        HiddenWaitWnd();
    return true;
}

// Fills the controls from the reply. Visibility follows whether the reply had the element, and the
// ticks follow its value, so a hidden box ends up unticked rather than keeping the last channel's
// state.
bool DeviceMonitorSpotVideoLossDlg::InitialParamer()
{
    const int channels = static_cast<int>(m_dwChannelCount);
    XML_DEVICE_INFO::_VIDEO_LOSS_INFO_ info;
    m_XmlParse.GetVideoLossInfoByChNum(static_cast<int>(m_dwChannelIndex), info);

    m_pBuzzer->setVisible(!Missing(info.buzzer));
    m_pBuzzer->setChecked(info.buzzer == QLatin1String("on"));
    // A switch the page does not know is treated as missing: hidden and left as it is.
    const bool switchKnown = info.switch_text == QLatin1String("on") || info.switch_text == QLatin1String("off");
    m_pEnable->setVisible(switchKnown);
    m_pEnable->setChecked(info.switch_text == QLatin1String("on"));

    const bool bigView = !Missing(info.big_view_mask);
    m_pBigViewLabel->setVisible(bigView);
    m_pBigViewCombo->setVisible(bigView);
    m_pBigViewCombo->clear();
    if (bigView)
        CAlarmLinkageMask::FillBigView(m_pBigViewCombo, info.big_view_mask, channels);

    // The mask is kept as the device worded it, because GetVideoLossParamer sends this text back
    // when there are no outputs to list.
    m_strLoadedAlarmOut = info.alarmout_mask;
    m_pAlarmOut->setVisible(!Missing(info.alarmout_mask));
    m_AlarmOuts.clear();
    if (!Missing(info.alarmout_mask))
        m_AlarmOuts = CAlarmLinkageMask::ToList(CAlarmLinkageMask::Parse(info.alarmout_mask), m_nAlarmOutCount,
                                                "IDCS_DEVC_ALARM_OUT_D");

    m_pEmail->show();
    m_pEmail->setChecked(info.email_enable);
    const bool sms = !Missing(info.sms);
    m_pSms->setVisible(sms);
    m_pSms->setChecked(info.sms == QLatin1String("yes"));
    m_pPopMsg->setVisible(!Missing(info.pop_msg_switch));
    m_pPopMsg->setChecked(info.pop_msg_switch == QLatin1String("yes"));

    m_pPtz->Load(info.ptz_trigger);
    m_pPtz->SetVisible(!m_pPtz->IsEmpty());

    // The layout depends on whether the SMS row is there, so it is worked out anew for each reply.
    initGeometry(sms);
    // Comes after the last control is filled, since the function reads them all back into
    // m_XmlParse; any earlier it would store values left from the channel shown before.
    CountAsRead([this] { GetVideoLossParamer(static_cast<int>(m_dwChannelIndex)); });
    HiddenWaitWnd();
    m_pBodyWidget->show();
    return true;
}

// Places the rows from top to bottom. With SMS shown at 240 the pop-up message row starts at 280;
// without it that row moves up to 240, and everything placed relative to a moves up by the same 40
// pixels.
void DeviceMonitorSpotVideoLossDlg::initGeometry(bool smsShown)
{
    const QFontMetrics metrics = m_pBigViewLabel->fontMetrics();
    const int w1 = metrics.horizontalAdvance(m_pBigViewLabel->text());
    const int w2 = metrics.horizontalAdvance(m_pPtz->m_pChannelLabel->text());
    const int w3 = metrics.horizontalAdvance(m_pPtz->m_pTypeLabel->text());
    const int w4 = metrics.horizontalAdvance(m_pPtz->m_pNumberLabel->text());
    const int a = smsShown ? 280 : 240;
    m_pEnable->setGeometry(425, 0, 200, 30);
    m_pBuzzer->setGeometry(425, 40, 200, 30);
    m_pAlarmOut->setGeometry(425, 80, 150, 32);
    m_pBigViewLabel->setGeometry(425, 120, 20 + w1, 26);
    // Starts where the label ends: a text 100 pixels wide gives a label from 425 to 545 and the
    // combo box at 545.
    m_pBigViewCombo->setGeometry(445 + w1, 120, 150, 26);
    m_pEmail->setGeometry(425, 160, 200, 30);
    m_pPtz->m_pHeading->setGeometry(425, 200, 200, 30);
    m_pSms->setGeometry(425, 240, 200, 30);
    m_pPopMsg->setGeometry(425, a, 200, 30);
    m_pPtz->m_pChannelLabel->setGeometry(440, a + 36, w2, 30);
    m_pPtz->m_pChannelCombo->setGeometry(520, a + 40, 150, 26);
    m_pPtz->m_pTypeLabel->setGeometry(440, a + 76, w3, 30);
    m_pPtz->m_pTypeCombo->setGeometry(520, a + 80, 150, 26);
    m_pPtz->m_pNumberLabel->setGeometry(440, a + 116, std::max(w4, 75), 30);
    m_pPtz->m_pNumberCombo->setGeometry(520, a + 120, 150, 26);
    m_pCopyTo->setGeometry(440, a + 180, 90, 32);
    m_pOKBtn->setGeometry(680, a + 275, 90, 32);
    m_pCancelBtn->setGeometry(560, a + 275, 90, 32);
    // The height only grows: 600 with the SMS row, 560 without, or the present minimum if that is
    // larger.
    m_pBodyWidget->setMinimumHeight(std::max(m_pBodyWidget->minimumHeight(), a + 320));
}

// Opens the list 5 pixels below the button. The position is in screen coordinates, hence the
// mapping from the button.
void DeviceMonitorSpotVideoLossDlg::ShowPopUp(QWidget* button, const DEVICE::ALARM_OUT_LIST& items)
{
    m_pPopUp->AddAlarmOut(items);
    m_pPopUp->popup(button->mapToGlobal(QPoint(0, button->height() + 5)));
}

void DeviceMonitorSpotVideoLossDlg::slot_alarmOutClicked()
{
    m_nPopUpMode = POPUP_ALARM_OUT;
    ShowPopUp(m_pAlarmOut, m_AlarmOuts);
}

void DeviceMonitorSpotVideoLossDlg::slot_copyToClicked()
{
    m_nPopUpMode = POPUP_COPY_TO;
    ShowPopUp(m_pCopyTo, CAlarmLinkageMask::CopyToList(static_cast<int>(m_dwChannelCount),
                                                       static_cast<int>(m_dwChannelIndex)));
}

// Handles the pop-up's answer. Chosen alarm outputs are only remembered in m_AlarmOuts and reach
// m_XmlParse with the next copy or save; chosen copy targets are written at once.
void DeviceMonitorSpotVideoLossDlg::slot_getResult()
{
    DEVICE::ALARM_OUT_LIST items;
    m_pPopUp->GetAlarmOut(items);
    if (m_nPopUpMode == POPUP_ALARM_OUT) {
        m_AlarmOuts = items;
        return;
    }
    // The open channel is stored first, then each ticked target gets the same control values. With
    // channel 0 open and 2 and 5 ticked, entries 0, 2 and 5 are written. The item id serves as the
    // channel index.
    GetVideoLossParamer(static_cast<int>(m_dwChannelIndex));
    for (const DEVICE::_ALARM_OUT_ITEM_& item : items) {
        if (!item.selected)
            continue;
        GetVideoLossParamer(item.id);
        MarkCopied(static_cast<int>(item.id), {QStringLiteral("video_loss")});
    }
}

// Collects the controls into a fresh record and stores it under the given index, which need not be
// the open channel; that is how copying works.
void DeviceMonitorSpotVideoLossDlg::GetVideoLossParamer(int channelIndex)
{
    XML_DEVICE_INFO::_VIDEO_LOSS_INFO_ info;
    // isVisibleTo asks whether the box would show if the body did. InitialParamer calls this while
    // the body is still hidden, when isVisible would be false even for a known switch and the
    // marker would replace its value.
    info.switch_text = m_pEnable->isVisibleTo(m_pBodyWidget) ? OnOff(m_pEnable->isChecked())
                                                             : QString::fromLatin1(XML_DEVICE_INFO::CXmlParse::NODE_NOT_EXIST);
    // A device without alarm outputs keeps the mask it sent.
    info.alarmout_mask = m_AlarmOuts.isEmpty() ? m_strLoadedAlarmOut
                                               : QString::number(CAlarmLinkageMask::FromList(m_AlarmOuts));
    info.big_view_mask = CAlarmLinkageMask::BigViewMask(m_pBigViewCombo);
    info.buzzer = OnOff(m_pBuzzer->isChecked());
    info.email_enable = m_pEmail->isChecked();
    info.sms = YesNo(m_pSms->isChecked());
    info.pop_msg_switch = YesNo(m_pPopMsg->isChecked());
    info.ptz_trigger = m_pPtz->Save();
    m_XmlParse.SetVideoLossInfoByChNum(channelIndex, info);
}

// The controls are stored before SaveEdits, because changes made since the last copy exist only on
// screen. An NVR also needs the edit command in place of the query the page was read with.
void DeviceMonitorSpotVideoLossDlg::slot_Enter()
{
    GetVideoLossParamer(static_cast<int>(m_dwChannelIndex));
    if (m_nDeviceType == XML_DEVICE_INFO::CXmlParse::DEVICE_TYPE_NVR)
        m_XmlParse.SetUrl(QStringLiteral("editVideoLossTrigger"));
    SaveEdits();
}
