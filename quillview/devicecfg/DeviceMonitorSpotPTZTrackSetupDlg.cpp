#include "DeviceMonitorSpotPTZTrackSetupDlg.h"

#include "live/CAppPTZCtrl.h"
#include "live/PTZConfigManageWnd.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include <QHideEvent>

using UiText::Text;

DeviceMonitorSpotPTZTrackSetupDlg::DeviceMonitorSpotPTZTrackSetupDlg(QWidget* parent)
    : DeviceMonitorSpotConfigBaseDlg(parent), m_pPTZCtrl(CAppPTZCtrl::GetInstance()), m_pPad(nullptr),
      m_bRecording(false), m_dwRecordingNode(0)
{
    m_pPad = new PTZConfigManageWnd(m_pBodyWidget);
    m_pPad->setObjectName(QStringLiteral("ptzPad"));
    m_pCancelBtn->setText(Text("IDCS_BACK"));
    SetRecording(false);
    setMainTitle(Text("IDCS_SET_MP_PTZ_TRACK_S"));
    setChildTitle(Text("IDCS_SET_MP_PTZ_TRACK_ILLUSTRATE"));
    m_pBodyWidget->hide();
    connect(this, &DeviceMonitorSpotPTZTrackSetupDlg::sig_trackRefused, this,
            &DeviceMonitorSpotPTZTrackSetupDlg::slot_trackRefused, Qt::QueuedConnection);
    // The base leaves every notifier when it goes.
    static_cast<CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*>(m_pPTZCtrl)->AddObserver(this);
    adjustPosition();
}

DeviceMonitorSpotPTZTrackSetupDlg::~DeviceMonitorSpotPTZTrackSetupDlg()
{
    // No refusal may reach the page while it goes.
    CSyncObserver<MV_INTERACTION_DEF::event_notify_param>::DetachFromAll();
}

void DeviceMonitorSpotPTZTrackSetupDlg::Update(MV_INTERACTION_DEF::event_notify_param event,
                                               CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source)
{
    if (source != static_cast<CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*>(m_pPTZCtrl)) {
        DeviceMonitorSpotConfigBaseDlg::Update(event, source);
        return;
    }
    if (event.dwEvent != CAppPTZCtrl::EVENT_COMMAND_FAILED)
        return;
    const unsigned int command = static_cast<unsigned int>(event.ullParam3);
    if (command == CAppPTZCtrl::PTZ_TRACK_RECORD_START || command == CAppPTZCtrl::PTZ_TRACK_RECORD_STOP)
        emit sig_trackRefused(static_cast<unsigned int>(event.ullParam1), command);
}

void DeviceMonitorSpotPTZTrackSetupDlg::slot_trackRefused(unsigned int node, unsigned int command)
{
    if (node != m_dwChannelNodeID)
        return;
    if (command == CAppPTZCtrl::PTZ_TRACK_RECORD_START && m_bRecording) {
        m_dwRecordingNode = 0;
        SetRecording(false);
    } else if (command == CAppPTZCtrl::PTZ_TRACK_RECORD_STOP && !m_bRecording) {
        m_dwRecordingNode = node;
        SetRecording(true);
    }
}

void DeviceMonitorSpotPTZTrackSetupDlg::SetRecording(bool recording)
{
    m_bRecording = recording;
    m_pOKBtn->setText(Text(recording ? "IDCS_DEVC_STOP_RECORD_TRACK" : "IDCS_DEVC_START_RECORD_TRACK"));
}

bool DeviceMonitorSpotPTZTrackSetupDlg::SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param)
{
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
    if (m_bRecording) {
        StopRecording();
        return;
    }
    // A command that could not be sent leaves the button saying what it said.
    if (!m_pPTZCtrl->PTZControlTrackStart(m_dwChannelNodeID))
        return;
    m_dwRecordingNode = m_dwChannelNodeID;
    SetRecording(true);
}

void DeviceMonitorSpotPTZTrackSetupDlg::StopRecording()
{
    if (!m_bRecording)
        return;
    if (!m_pPTZCtrl->PTZControlTrackStop(m_dwRecordingNode))
        return;
    m_dwRecordingNode = 0;
    SetRecording(false);
}

void DeviceMonitorSpotPTZTrackSetupDlg::hideEvent(QHideEvent* event)
{
    // Left with Back or for another page: the device would record on without end.
    if (!event->spontaneous())
        StopRecording();
    DeviceMonitorSpotConfigBaseDlg::hideEvent(event);
}
