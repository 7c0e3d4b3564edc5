/*
 * Places the video area and tool bars of a live pane and draws the frame around the selected cell.
 * Resize sets the outer geometry first, because the grid divides the size of its parent, then lays
 * out the cells and moves a visible cell tool bar. Steps that need the controller are skipped
 * while the pane has none.
 */
#include "LivePaneLayout.h"

#include "CLivePreviewOPCtrl.h"
#include "CTXBar.h"
#include "CVideoDisplayWndManager.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "widgets/VideoToolbar.h"

#include <QCursor>
#include <QPainter>

LivePaneLayout::LivePaneLayout(Vyre_LiveVideoDisplayAndFuncUI& pane) : m_Pane(pane) {}

void LivePaneLayout::Resize()
{
    using Pane = Vyre_LiveVideoDisplayAndFuncUI;
    const int width = m_Pane.width();
    const int height = m_Pane.height();
    if (m_Pane.IsFullScreen()) {
        m_Pane.VideoArea()->setGeometry(0, 0, width, height);
        // The grid alone: the tool bar, where it was placed before (or never placed, for a view
        // full screen from the start), would stand over the cells.
        m_Pane.ToolBar()->hide();
    } else {
        m_Pane.VideoArea()->setGeometry(0, 0, width, height - Pane::TOOLBAR_HEIGHT);
        m_Pane.ToolBar()->setGeometry(0, height - Pane::TOOLBAR_HEIGHT, width,
                                      Pane::TOOLBAR_HEIGHT);
        m_Pane.ToolBar()->show();
    }
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    LayOutCells(*ctrl);
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    // The cell tool bar is placed in screen coordinates taken from the cell, so it has to follow
    // after the cells have moved.
    if (m_Pane.CellToolBar()->isVisible() && grid->GetCurSel() >= 0)
        ShowCellToolBar(grid->GetCurSel());
}

void LivePaneLayout::LayOutCells(CLiveVideoOPCtrl& ctrl)
{
    CVideoDisplayWndManager* grid = ctrl.GetVideoDisplayWndManager();
    grid->OnSize();
    // Few or enlarged cells change size enough to want another stream.
    if (grid->GetRegionCellCount() < 10 || grid->IsRegionCellMaxMode())
        ctrl.ResetAllStream();
}

void LivePaneLayout::PaintSelection()
{
    if (CLivePreviewOPCtrl* ctrl = m_Pane.Controller())
        PaintCellFrame(m_Pane, *m_Pane.VideoArea(), *ctrl->GetVideoDisplayWndManager());
}

void LivePaneLayout::PaintCellFrame(QWidget& pane, const QWidget& area,
                                    const CVideoDisplayWndManager& grid)
{
    const int cell = grid.GetCurSel();
    if (cell < 0)
        return;
    QRect rect;
    grid.GetRegionCellRect(cell, rect);
    // A cell that has not been laid out yet has a null rectangle and gets no frame.
    if (rect.isNull())
        return;
    QPainter painter(&pane);
    // The rectangle is relative to the video area and is shifted into the pane's coordinates. Two
    // pixels on each side match the margin that the grid leaves around its cells.
    painter.fillRect(rect.translated(area.pos()).adjusted(-2, -2, 2, 2), Qt::green);
}

// True for the events after which the frame has to be drawn elsewhere. A size event alone does not
// count.
bool LivePaneLayout::MovesCellFrame(unsigned int gridEvent)
{
    switch (gridEvent) {
    case CVideoDisplayWndManager::EVENT_LAYOUT:
    case CVideoDisplayWndManager::EVENT_CELL_MAX:
    case CVideoDisplayWndManager::EVENT_CELL_RESTORE:
    case CVideoDisplayWndManager::EVENT_SELECTION:
        return true;
    default:
        return false;
    }
}

void LivePaneLayout::ShowCellToolBar(int cell)
{
    if (cell == -1)
        return;
    CTXBar* bar = m_Pane.CellToolBar();
    // The bar can be the active window itself, so both are checked; otherwise it would not be
    // shown again while in use.
    if (!m_Pane.window()->isActiveWindow() && !bar->isActiveWindow())
        return;
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    QRect rect;
    ctrl->GetVideoDisplayWndManager()->GetRegionCellRect(cell, rect);
    bar->ShowOver(QRect(m_Pane.VideoArea()->mapToGlobal(rect.topLeft()), rect.size()));
}

void LivePaneLayout::UpdateAudioUnderCursor()
{
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    // The cell under the pointer counts here, which need not be the selected one.
    const int cell = m_Pane.CellAt(m_Pane.mapFromGlobal(QCursor::pos()));
    if (cell < 0)
        return;
    CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(cell));
    // Without an entry for this cell the audio button keeps its state.
    if (!it.HasNext())
        return;
    const unsigned int pos = it.GetNext();
    m_Pane.CellToolBar()->SetAudioBtnState(it.IsAudioOpened(pos));
}
