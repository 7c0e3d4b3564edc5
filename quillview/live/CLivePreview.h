// The one-cell preview of the area page's channel pane: a live controller (CLiveVideoOPCtrl)
// over the pane's surface, without log hooks, that opens the channel into its one cell the way
// the live view does, with the logged-in user's live right on the channel checked first (no
// right: the cell stays closed). The program gives it to the pane; the pane listens to the
// stream tasks' events through it.
//
// GUI thread only.
#pragma once

#include "device/MonitorSpotFuncItemWnd.h"

#include <memory>

class CLiveVideoOPCtrl;

class CLivePreview : public MonitorSpotFuncItemWnd::CPreview
{
public:
    CLivePreview();
    ~CLivePreview() override;

    void Open(unsigned int nodeId, QWidget* surface) override;
    void Close() override;
    void Refresh() override;
    // The live stream tasks, while they exist.
    CSyncObservable<MV_INTERACTION_DEF::event_notify_param>* Events() override;

    // The controller, once a channel was opened; for tests.
    CLiveVideoOPCtrl* controller() const { return m_pLive.get(); }

private:
    std::unique_ptr<CLiveVideoOPCtrl> m_pLive;
};
