#include "LivePaneToolBar.h"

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
    const struct {
        const char* icon;
        int id;
    } splits[] = {{":/skin/1-1.png", 0},   {":/skin/1-4.png", 1},   {":/skin/1-9.png", 2},
                  {":/skin/1-16.png", 3},  {":/skin/1-25.png", 4},  {":/skin/1-36.png", 5}};
    for (const auto& split : splits) {
        m_Buttons[split.id] = m_pBar->addItem(QString::fromLatin1(split.icon), split.id, 1,
                                              kSplitCounts[split.id]);
        m_Buttons[split.id]->setToolTip(Text("IDCS_LAYOUT_OF_D_CELLS").arg(kSplitCounts[split.id]));
    }
    m_Buttons[Pane::BUTTON_SPLIT_BOX] =
        m_pBar->addItem(QStringLiteral(":/skin/other-frame.png"), Pane::BUTTON_SPLIT_BOX, 0, 0);
    m_Buttons[Pane::BUTTON_SPLIT_BOX]->setToolTip(Text("IDCS_MORE_LAYOUTS"));
    m_pCloseAll =
        m_pBar->addItem(QStringLiteral(":/skin/closeAll.png"), Pane::BUTTON_CLOSE_ALL, 0, 0);
    m_pCloseAll->setToolTip(Text("IDCS_CLOSE_ALL_PREVIEW"));
    QObject::connect(m_pBar, &VideoToolbar::sig_clicked, &m_Pane, &Pane::slot_clicked);

    m_pSplitBox = new VideoGridSelectBox(4, &m_Pane);
    const struct {
        const char* icon;
        int count;
    } more[] = {{":/skin/1-8.png", 8},   {":/skin/1-10.png", 10}, {":/skin/1-17.png", 17},
                {":/skin/1-21.png", 21}, {":/skin/1-33.png", 33}, {":/skin/1-49.png", 49},
                {":/skin/1-64.png", 64}, {":/skin/1-100.png", 100}};
    for (const auto& m : more)
        m_pSplitBox->addItem(QString::fromLatin1(m.icon), m.count);
    for (VideoGridSelectButton* button : m_pSplitBox->findChildren<VideoGridSelectButton*>())
        button->setToolTip(Text("IDCS_LAYOUT_OF_D_CELLS").arg(button->splitCount()));
    m_pSplitBox->hide();
    QObject::connect(m_pSplitBox, &VideoGridSelectBox::sig_select, &m_Pane,
                     &Pane::slot_selectedGrid);
    m_pCloseAll->setEnabled(false);
}

ToolbarButton* LivePaneToolBar::SplitButton(int id) const
{
    auto it = m_Buttons.find(id);
    return it != m_Buttons.end() ? it->second : nullptr;
}

void LivePaneToolBar::Clicked(ToolbarButton* button)
{
    if (!button)
        return;
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    const int id = button->id();
    if (id >= 0 && id <= 5) {
        if (ctrl)
            ctrl->SetDivideMode(kSplitCounts[id]);
    } else if (id == Vyre_LiveVideoDisplayAndFuncUI::BUTTON_SPLIT_BOX) {
        const QPoint global = button->mapToGlobal(QPoint(0, 0));
        const QPoint bottom = button->mapToGlobal(button->pos());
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
    m_pBar->slot_SelectChanged(nullptr);
}
