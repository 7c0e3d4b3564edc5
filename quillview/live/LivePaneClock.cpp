/*
 * Runs the periodic work of a live pane. The timer calls the pane's slot_OnTimer, not Tick.
 */
#include "LivePaneClock.h"

#include "CLivePreviewOPCtrl.h"
#include "CTXBar.h"
#include "PTZCtrlDlg.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"

#include <QCursor>

LivePaneClock::LivePaneClock(Vyre_LiveVideoDisplayAndFuncUI& pane) : m_Pane(pane)
{
    QObject::connect(&m_Timer, &QTimer::timeout, &m_Pane,
                     &Vyre_LiveVideoDisplayAndFuncUI::slot_OnTimer);
    m_Timer.start(CLivePreviewOPCtrl::CLOCK_INTERVAL);
}

void LivePaneClock::Tick()
{
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    // Comes before the full-screen check, so dwelling continues in full screen while the tool bars
    // are left alone.
    ctrl->DWellProc(static_cast<unsigned int>(CLivePreviewOPCtrl::CLOCK_INTERVAL));
    if (m_Pane.IsFullScreen())
        return;
    if (m_Pane.IsViewShown()) {
        // CellAt is negative when the pointer is over no cell.
        if (m_Pane.CellAt(m_Pane.mapFromGlobal(QCursor::pos())) < 0)
            m_Pane.CellToolBar()->hide();
    } else {
        m_Pane.CellToolBar()->hide();
        m_Pane.PTZPanel()->hide();
    }
}
