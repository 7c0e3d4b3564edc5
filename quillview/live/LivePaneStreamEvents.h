// What the stream events of a video pane's cells show (the live pane and the alarm preview
// pane): "requesting video" while a stream is asked for, the state picture of an opened sound,
// the device's error text on a cell whose stream failed or broke (with a notice, or a retry with
// the next stream type after a refusal), and the PTZ panel hidden when its cell loses its
// picture. Also the audio device manager's events: a cell's new size for its player, and the
// sound taken by another owner. GUI thread (the pane queues the SDK's events to it by value).
#pragma once

#include "shell/MV_INTERACTION_DEF.h"

#include <functional>

class CLiveVideoOPCtrl;
class PTZCtrlDlg;

class LivePaneStreamEvents
{
public:
    // controller: the view's controller, null while there is none; ptz: the pane's PTZ panel;
    // audioChanged: a cell's sound went on or off (the cell tool bar's button follows).
    LivePaneStreamEvents(std::function<CLiveVideoOPCtrl*()> controller, PTZCtrlDlg* ptz,
                         std::function<void()> audioChanged);

    void StreamEvent(const MV_INTERACTION_DEF::event_notify_param& event);
    void DeviceEvent(const MV_INTERACTION_DEF::event_notify_param& event);

private:
    std::function<CLiveVideoOPCtrl*()> m_Controller;
    PTZCtrlDlg* m_pPTZ;
    std::function<void()> m_AudioChanged;
};
