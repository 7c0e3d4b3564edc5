// Where the parts of a live pane go: the cells above the split tool bar (the whole pane in
// full screen, where the tool bar is hidden), the green frame around the selected cell, and the
// cell tool bar along the bottom of a cell. A resize also lets the grid lay out its cells and
// asks the controller for the streams that fit the new cell sizes. GUI thread.
#pragma once

class CLiveVideoOPCtrl;
class CVideoDisplayWndManager;
class QWidget;
class Vyre_LiveVideoDisplayAndFuncUI;

class LivePaneLayout
{
public:
    explicit LivePaneLayout(Vyre_LiveVideoDisplayAndFuncUI& pane);

    // From the pane's resizeEvent, after the base's.
    void Resize();
    // From the pane's paintEvent, after the base's.
    void PaintSelection();
    // Lays the grid's cells out for the video area's new size and re-opens their streams for
    // the new cell sizes when there are few cells or one is enlarged (any video pane).
    static void LayOutCells(CLiveVideoOPCtrl& ctrl);
    // Paints the green frame of the grid's selected cell on a pane whose video area is `area`
    // (any video pane, from its paintEvent).
    static void PaintCellFrame(QWidget& pane, const QWidget& area, const CVideoDisplayWndManager& grid);
    // Whether a grid event moves that frame (a new split, a cell enlarged or restored, another
    // cell selected): the pane then paints itself anew, or parts of the old frame stay drawn
    // where the cells' own windows no longer cover them.
    static bool MovesCellFrame(unsigned int gridEvent);
    // Shows the cell tool bar over the bottom of the cell while the window is active.
    void ShowCellToolBar(int cell);
    // The cell tool bar's audio button follows the cell under the pointer.
    void UpdateAudioUnderCursor();

private:
    Vyre_LiveVideoDisplayAndFuncUI& m_Pane;
};
