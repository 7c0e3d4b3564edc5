// The one-cell preview of the area page's channel pane over the live stream tasks and the
// player manager, in the live view's order: stream task, player attached to the surface's native
// window and playing, then the request. The program gives it to the pane; the pane listens to the
// stream tasks' events through it.
//
// GUI thread only.
#pragma once

#include "device/MonitorSpotFuncItemWnd.h"

class CLivePreview : public MonitorSpotFuncItemWnd::CPreview
{
public:
    ~CLivePreview() override;

    void Open(unsigned int nodeId, QWidget* surface) override;
    void Close() override;
    void Refresh() override;
    // The live stream tasks, while they exist.
    CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* Events() override;

private:
    unsigned int m_dwTask = 0;
    int m_nPlayer = -1;
};
