// The dwell clock of a live pane: every CLivePreviewOPCtrl::CLOCK_INTERVAL the view's live
// controller takes one dwell step. Between steps, outside full screen, the cell tool bar goes
// once the pointer has left the cells, and with it the PTZ panel while the view is hidden.
// GUI thread.
#pragma once

#include <QTimer>

class Vyre_LiveVideoDisplayAndFuncUI;

class LivePaneClock
{
public:
    // Starts at once.
    explicit LivePaneClock(Vyre_LiveVideoDisplayAndFuncUI& pane);

    void Tick();
    void Stop() { m_Timer.stop(); }

private:
    Vyre_LiveVideoDisplayAndFuncUI& m_Pane;
    QTimer m_Timer;
};
