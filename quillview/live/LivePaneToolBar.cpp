/*
 * Builds the split bar of a live pane and carries out what is chosen on it. The constructor
 * connects the bar and the box of further splits to slots of the pane; Clicked and SelectedGrid
 * turn a button or a count into the controller's divide mode. The ids 0 to 5 serve both as button
 * ids and as indexes into the table of cell counts, so the two must stay in step.
 */
#include "LivePaneToolBar.h"

#include "skin/SkinPictures.h"
#include "CLivePreviewOPCtrl.h"
#include "PTZCtrlDlg.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "widgets/ToolbarButton.h"
#include "widgets/UiText.h"
#include "widgets/VideoGridSelectBox.h"
#include "widgets/VideoGridSelectButton.h"
#include "widgets/VideoToolbar.h"

namespace {

// The cells of the six split buttons, by button id.
const int kSplitCounts[] = {1, 4, 9, 16, 25, 36};

} // namespace

using UiText::Text;

LivePaneToolBar::LivePaneToolBar(Vyre_LiveVideoDisplayAndFuncUI& pane, VideoToolbar* bar)
    : m_Pane(pane), m_pBar(bar), m_pCloseAll(nullptr), m_pSplitBox(nullptr)
{
    using Pane = Vyre_LiveVideoDisplayAndFuncUI;
    // Each id is the index of its count in kSplitCounts: id 3 has the picture for 16 cells, and
    // kSplitCounts[3] is 16.
    const struct {
        const char* icon;
        int id;
    } splits[] = {{SkinPicture::Split1_1, 0},  {SkinPicture::Split1_4, 1},
                  {SkinPicture::Split1_9, 2},  {SkinPicture::Split1_16, 3},
                  {SkinPicture::Split1_25, 4}, {SkinPicture::Split1_36, 5}};
    for (const auto& split : splits) {
        m_Buttons[split.id] = m_pBar->addItem(QString::fromLatin1(split.icon), split.id, 1,
                                              kSplitCounts[split.id]);
        m_Buttons[split.id]->setToolTip(Text("IDCS_LAYOUT_OF_D_CELLS").arg(kSplitCounts[split.id]));
    }
    m_Buttons[Pane::BUTTON_SPLIT_BOX] =
        m_pBar->addItem(SkinPicture::other_frame, Pane::BUTTON_SPLIT_BOX, 0, 0);
    m_Buttons[Pane::BUTTON_SPLIT_BOX]->setToolTip(Text("IDCS_MORE_LAYOUTS"));
    m_pCloseAll =
        m_pBar->addItem(SkinPicture::closeAll, Pane::BUTTON_CLOSE_ALL, 0, 0);
    m_pCloseAll->setToolTip(Text("IDCS_CLOSE_ALL_PREVIEW"));
    QObject::connect(m_pBar, &VideoToolbar::sig_clicked, &m_Pane, &Pane::slot_clicked);

    m_pSplitBox = new VideoGridSelectBox(4, &m_Pane);
    const struct {
        const char* icon;
        int count;
    } more[] = {{SkinPicture::Split1_8, 8},   {SkinPicture::Split1_10, 10},
                {SkinPicture::Split1_17, 17}, {SkinPicture::Split1_21, 21},
                {SkinPicture::Split1_33, 33}, {SkinPicture::Split1_49, 49},
                {SkinPicture::Split1_64, 64}, {SkinPicture::Split1_100, 100}};
    for (const auto& m : more)
        m_pSplitBox->addItem(QString::fromLatin1(m.icon), m.count);
    // Has to follow the adding of the items, since findChildren sees only the buttons that exist
    // by then.
    for (VideoGridSelectButton* button : m_pSplitBox->findChildren<VideoGridSelectButton*>())
        button->setToolTip(Text("IDCS_LAYOUT_OF_D_CELLS").arg(button->splitCount()));
    m_pSplitBox->hide();
    QObject::connect(m_pSplitBox, &VideoGridSelectBox::sig_select, &m_Pane,
                     &Pane::slot_selectedGrid);
    m_pCloseAll->setEnabled(false);
}

// Finds the six split buttons and the button that opens the box. "Close all" is kept outside the
// map, so its id gives null here.
ToolbarButton* LivePaneToolBar::SplitButton(int id) const
{
    auto it = m_Buttons.find(id);
    return it != m_Buttons.end() ? it->second : nullptr;
}

void LivePaneToolBar::Clicked(ToolbarButton* button)
{
    if (!button)
        return;
    // May be null: a split button then does nothing, while "close all" still hides the PTZ panel.
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    const int id = button->id();
    // The range check keeps the index inside the table; id 4, for example, sets 25 cells.
    if (id >= 0 && id <= 5) {
        if (ctrl)
            ctrl->SetDivideMode(kSplitCounts[id]);
    } else if (id == Vyre_LiveVideoDisplayAndFuncUI::BUTTON_SPLIT_BOX) {
        const QPoint global = button->mapToGlobal(QPoint(0, 0));
        const QPoint bottom = button->mapToGlobal(button->pos());
        // Sized before the move, because the top edge is worked out from the box's height.
        m_pSplitBox->adjustSize();
        m_pSplitBox->move(global.x(), bottom.y() - m_pSplitBox->height());
        m_pSplitBox->show();
    } else if (id == Vyre_LiveVideoDisplayAndFuncUI::BUTTON_CLOSE_ALL) {
        m_Pane.PTZPanel()->hide();
        if (ctrl)
            ctrl->CloseAllStream();
    }
}

void LivePaneToolBar::SelectedGrid(int count)
{
    if (CLivePreviewOPCtrl* ctrl = m_Pane.Controller())
        ctrl->SetDivideMode(count);
    // Null because the split came from the box and not from a button of the bar.
    m_pBar->slot_SelectChanged(nullptr);
}
