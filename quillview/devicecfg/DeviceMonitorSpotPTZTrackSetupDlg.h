// Records a channel's PTZ track: the OK button starts the device's track recording, the
// operator moves the camera with the PTZ pad, and the button stops it again. One small request
// confirms the channel before the pad shows. The button follows the device, not the request:
// it is off while a start or stop waits for the device's answer, turns only when the device
// has carried the command out, and a command the device refuses, does not answer or cannot get
// is said and leaves the button as it was. Leaving the page while recording (or while a start
// is on its way) stops the recording.
//
// GUI thread only; the answers reach the page through the save path's run (CSaveRun).
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

class CAppPTZCtrl;
class PTZConfigManageWnd;

class DeviceMonitorSpotPTZTrackSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotPTZTrackSetupDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;
    bool IsRecording() const { return m_bRecording; }

protected slots:
    void slot_Enter() override;

protected:
    bool InitialParamer() override;
    void adjustPosition() override;
    void hideEvent(QHideEvent* event) override;

private:
    // Sends the start or the stop to the channel and waits for the device's answer.
    void SendTrack(bool start, unsigned int node);
    // Stops a recording this page started, or one whose start is still on its way.
    void StopRecording();
    void SetRecording(bool recording);

    CAppPTZCtrl* m_pPTZCtrl;
    PTZConfigManageWnd* m_pPad;
    bool m_bRecording;
    // The channel the running recording belongs to.
    unsigned int m_dwRecordingNode;
    // A start on its way when the page was left: stopped as soon as the device has started.
    bool m_bStopWhenStarted;
};
