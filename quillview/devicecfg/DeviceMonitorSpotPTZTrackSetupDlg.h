// Records a channel's PTZ track: the OK button starts the device's track recording, the
// operator moves the camera with the PTZ pad, and the button stops it again. One small request
// confirms the channel before the pad shows. Leaving the page while recording stops the
// recording; a command that cannot be sent, or that the device refuses, leaves the button as
// it was.
//
// GUI thread only.
#pragma once

#include "devicecfg/DeviceMonitorSpotConfigBaseDlg.h"

class CAppPTZCtrl;
class PTZConfigManageWnd;

class DeviceMonitorSpotPTZTrackSetupDlg : public DeviceMonitorSpotConfigBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceMonitorSpotPTZTrackSetupDlg(QWidget* parent);
    ~DeviceMonitorSpotPTZTrackSetupDlg() override;

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;
    bool IsRecording() const { return m_bRecording; }
    using DeviceMonitorSpotConfigBaseDlg::Update;
    // Also the PTZ controller's refused commands (its thread): queued to the GUI thread.
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* source) override;

signals:
    void sig_trackRefused(unsigned int node, unsigned int command);

protected slots:
    void slot_Enter() override;
    // A start or stop the device refused: the button goes back to what it said.
    void slot_trackRefused(unsigned int node, unsigned int command);

protected:
    bool InitialParamer() override;
    void adjustPosition() override;
    void hideEvent(QHideEvent* event) override;

private:
    // Stops a recording this page started.
    void StopRecording();
    void SetRecording(bool recording);

    CAppPTZCtrl* m_pPTZCtrl;
    PTZConfigManageWnd* m_pPad;
    bool m_bRecording;
    // The channel the running recording belongs to.
    unsigned int m_dwRecordingNode;
};
