// The split tool bar under the cells of a live pane: six split buttons, the button that opens
// the box of further splits, and "close all" (disabled until the pane enables it). A split
// chosen either way becomes the view's split; "close all" closes every stream of the view and
// hides the PTZ panel. GUI thread.
#pragma once

#include <map>

class ToolbarButton;
class VideoGridSelectBox;
class VideoToolbar;
class Vyre_LiveVideoDisplayAndFuncUI;

class LivePaneToolBar
{
public:
    // Fills the bar; the box of further splits is a hidden child of the pane.
    LivePaneToolBar(Vyre_LiveVideoDisplayAndFuncUI& pane, VideoToolbar* bar);

    ToolbarButton* SplitButton(int id) const;
    ToolbarButton* CloseAllButton() const { return m_pCloseAll; }
    VideoGridSelectBox* SplitBox() const { return m_pSplitBox; }

    void Clicked(ToolbarButton* button);
    void SelectedGrid(int count);

private:
    Vyre_LiveVideoDisplayAndFuncUI& m_Pane;
    VideoToolbar* m_pBar;
    std::map<int, ToolbarButton*> m_Buttons;
    ToolbarButton* m_pCloseAll;
    VideoGridSelectBox* m_pSplitBox;
};
