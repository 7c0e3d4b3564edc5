// What the stream events of a live view's cells show: "requesting video" while a stream is
// asked for, the state picture of an opened sound, the device's error text on a cell whose
// stream failed or broke (with a notice, or a retry with the next stream type after a
// refusal), and the PTZ panel hidden when its cell loses its picture. Also the audio device
// manager's events: a cell's new size for its player, and the sound taken by another owner.
// GUI thread (the pane queues the SDK's events to it by value).
#pragma once

#include "shell/MV_INTERACTION_DEF.h"

class LivePaneLayout;
class Vyre_LiveVideoDisplayAndFuncUI;

class LivePaneStreamEvents
{
public:
    LivePaneStreamEvents(Vyre_LiveVideoDisplayAndFuncUI& pane, LivePaneLayout& layout);

    void StreamEvent(const MV_INTERACTION_DEF::event_notify_param& event);
    void DeviceEvent(const MV_INTERACTION_DEF::event_notify_param& event);

private:
    Vyre_LiveVideoDisplayAndFuncUI& m_Pane;
    LivePaneLayout& m_Layout;
};
