/*
 * Starts and stops a PTZ track recording on a channel's device with a single button. slot_Enter
 * picks the command from m_bRecording, SendTrack passes it to CAppPTZCtrl inside a save run, and
 * the run's end handler updates the state and button text once the outcome counts as stored.
 * Changing the channel or hiding the page goes through StopRecording, which sends a stop or, while
 * a start is unanswered, leaves a flag for that handler.
 */
#include "DeviceMonitorSpotPTZTrackSetupDlg.h"

#include "device/CErrorCodeString.h"
#include "live/CAppPTZCtrl.h"
#include "live/PTZConfigManageWnd.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include <QHideEvent>

using UiText::Text;

DeviceMonitorSpotPTZTrackSetupDlg::DeviceMonitorSpotPTZTrackSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_pPTZCtrl(CAppPTZCtrl::GetInstance()), m_pPad(nullptr),
      m_bRecording(false), m_dwRecordingNode(0), m_bStopWhenStarted(false)
{
    m_pPad = new PTZConfigManageWnd(m_pBodyWidget);
    m_pPad->setObjectName(QStringLiteral("ptzPad"));
    m_pCancelBtn->setText(Text("IDCS_BACK"));
    SetRecording(false);
    setMainTitle(Text("IDCS_SET_MP_PTZ_TRACK_S"));
    setChildTitle(Text("IDCS_SET_MP_PTZ_TRACK_ILLUSTRATE"));
    m_pBodyWidget->hide();
    adjustPosition();
}

// Changes only the page's own state and button text; no command goes to the device from here.
void DeviceMonitorSpotPTZTrackSetupDlg::SetRecording(bool recording)
{
    m_bRecording = recording;
    m_pOKBtn->setText(Text(recording ? "IDCS_DEVC_STOP_RECORD_TRACK" : "IDCS_DEVC_START_RECORD_TRACK"));
}

void DeviceMonitorSpotPTZTrackSetupDlg::SendTrack(bool start, unsigned int node)
{
    CSaveRun::Kind kind;
    kind.failureText = [](const CSaveOutcome& outcome) {
        return Text("IDCS_PTZ_COMMAND_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(outcome.error));
    };
    kind.end = [this, start, node](const CSaveOutcome& outcome) {
        m_pOKBtn->setEnabled(true);
        // Testing start as well makes a flag set during a stop harmless. The flag is cleared
        // before the outcome is looked at, so a failed start does not leave a stop pending for the
        // next one.
        const bool stopNow = start && m_bStopWhenStarted;
        m_bStopWhenStarted = false;
        if (!outcome.Stored())
            return;
        // Uses the node captured when the command was sent, because the page may show another
        // channel by now. Node and state must both be set before StopRecording, which reads them.
        m_dwRecordingNode = start ? node : 0;
        SetRecording(start);
        if (stopNow)
            StopRecording();
    };
    // No wait box: the page's own read may be waiting behind one.
    kind.hidesWaitBox = false;
    m_pOKBtn->setEnabled(false);
    CAppPTZCtrl* ptz = m_pPTZCtrl;
    RunSave(nullptr,
            [ptz, start, node](const CSaveAnswer& answer, unsigned int&) {
                // Copies the answer object, since the device's reply may come after this function
                // and its reference parameter are gone.
                auto answered = [answer](bool done, unsigned int error) { answer.Give(done, error); };
                return start ? ptz->PTZControlTrackStart(node, answered)
                             : ptz->PTZControlTrackStop(node, answered);
            },
            kind);
}

bool DeviceMonitorSpotPTZTrackSetupDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
    // Must come before SetRecording(false), which clears the m_bRecording that StopRecording
    // relies on to send the stop.
    StopRecording();
    SetChannelTitle("IDCS_SET_MP_PTZ_TRACK_S", node);
    SetRecording(false);
    m_pBodyWidget->hide();
    ShowWaitWnd(Text("IDCS_REQUESTING_DATA"));
    DeviceMonitorSpotConfigBaseDlg::SetExeParam(node, param);
    if (m_dwDeviceNodeID == 0) {
        HiddenWaitWnd();
        return true;
    }
    XML_DEVICE_INFO::CXmlParse doc;
    doc.CreateDocument(QStringLiteral("device_config_info"));
    doc.AddElement(doc.GetRootEment(), QStringLiteral("rec_recycle"), QString());
    QString request = doc.GetXml();
    doc.ReleaseDocument();
    ShowWaitWnd(Text("IDCS_DEVC_REQUESTING_DATA"));
    if (!GetConfig(m_dwDeviceNodeID, request))
        HiddenWaitWnd();
    return true;
}

bool DeviceMonitorSpotPTZTrackSetupDlg::InitialParamer()
{
    // Takes nothing from the reply itself: its arrival is what lets the pad receive the channel
    // and the body appear.
    m_pPad->setNodeID(m_dwChannelNodeID);
    HiddenWaitWnd();
    m_pBodyWidget->show();
    return true;
}

void DeviceMonitorSpotPTZTrackSetupDlg::adjustPosition()
{
    DeviceMonitorSpotConfigBaseDlg::adjustPosition();
    if (!m_pPad)
        return;
    m_pPad->setGeometry(425, 10, PTZConfigManageWnd::WIDTH, PTZConfigManageWnd::HEIGHT);
    m_pOKBtn->setGeometry(425, 325, 130, 32);
    m_pCancelBtn->setGeometry(700, 325, 90, 32);
}

void DeviceMonitorSpotPTZTrackSetupDlg::slot_Enter()
{
    // A command on its way: the button waits for the device's answer.
    if (IsSaving())
        return;
    if (m_bRecording)
        SendTrack(false, m_dwRecordingNode);
    else
        SendTrack(true, m_dwChannelNodeID);
}

void DeviceMonitorSpotPTZTrackSetupDlg::StopRecording()
{
    if (IsSaving()) {
        // A start on its way is stopped once the device has started; a stop goes on.
        if (!m_bRecording)
            m_bStopWhenStarted = true;
        return;
    }
    if (m_bRecording)
        SendTrack(false, m_dwRecordingNode);
}

// A spontaneous hide comes from the window system, for example when the window is minimised, and
// lets the recording run on.
void DeviceMonitorSpotPTZTrackSetupDlg::hideEvent(QHideEvent* event)
{
    // Left with Back or for another page: the device would record on without end.
    if (!event->spontaneous())
        StopRecording();
    DeviceMonitorSpotConfigBaseDlg::hideEvent(event);
}
