// The page bases (title layouts, keys, the task bases' split, the description box), the tree
// exchange page and the accordion side panel.
#include "WidgetTestSupport.h"

#include "funcpage/CTaskPanel.h"
#include "funcpage/DescriptionLabel.h"
#include "funcpage/GButtonDown.h"
#include "funcpage/GButtonTop.h"
#include "funcpage/GMiddleView.h"
#include "funcpage/GatherCtrlWnd.h"
#include "funcpage/ModifyBodyViewBase.h"
#include "funcpage/TaskBlackViewBase.h"
#include "funcpage/TitleLineViewBase.h"
#include "funcpage/TreeItemExchangeBaseDlg.h"
#include "widgets/AdaptImage.h"
#include "widgets/StretchImage.h"
#include "widgets/CheckBoxTreeWidget.h"
#include "widgets/QluButton.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluScrollArea.h"
#include "widgets/QluSplitter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidgetItem>

namespace {

// A long title that needs at least three lines at the widths below.
const QString kLongTitle = QStringLiteral(
    "Choose the channels of the group and the time each of them stays on the screen before "
    "the next one takes its place in the cell");

// Counts the line breaks stored in the label's text, so "a\nb" gives 2 and an empty text gives 1.
// The wrap tests rely on the page writing its breaks into the text; breaks that a label makes
// while painting would not be counted.
int Lines(const QLabel* label) { return label->text().count(QLatin1Char('\n')) + 1; }

// Makes the base's title parts and buttons reachable by using-declarations, and replaces both key
// handlers with counters, so a test sees which handler ran and how often.
class TitlePage : public TitleLineViewBase
{
public:
    TitlePage() : TitleLineViewBase(nullptr, false) {}
    using TitleLineViewBase::m_pCancelBtn;
    using TitleLineViewBase::m_pChildTitle;
    using TitleLineViewBase::m_pLine;
    using TitleLineViewBase::m_pMainTitle;
    using TitleLineViewBase::m_pOKBtn;
    using TitleLineViewBase::m_pTipIcon;
    int entered = 0;
    int cancelled = 0;

protected:
    void slot_Enter() override { ++entered; }
    void slot_Cancel() override { ++cancelled; }
};

// Adds no behaviour of its own: the using-declarations open the inherited parts so that their
// geometry can be compared.
class ModifyPage : public ModifyBodyViewBase
{
public:
    ModifyPage() : ModifyBodyViewBase(QStringLiteral("CMDID_CREATE_USER_ACCOUNT"), nullptr) {}
    using ModifyBodyViewBase::m_pBodyImage;
    using ModifyBodyViewBase::m_pBodyWidget;
    using ModifyBodyViewBase::m_pChildTitle;
    using ModifyBodyViewBase::m_pMainTitle;
};

class BlackPage : public TaskBlackViewBase
{
public:
    BlackPage() : TaskBlackViewBase(QStringLiteral("CMDID_CHANGE_AND_DELETE_DEVICE"), nullptr) {}
    using TaskBlackViewBase::m_pBodyImage;
    using TaskBlackViewBase::m_pChildTitle;
    using TaskBlackViewBase::m_pDescription;
    using TaskBlackViewBase::m_pLine;
    using TaskBlackViewBase::m_pMainTitle;
    using TaskBlackViewBase::m_pScrollArea;
};

} // namespace

class PageBasesTest : public ::testing::Test
{
protected:
    // Qt needs an application object before a widget is constructed. The tests build their pages
    // in their own bodies, which run after this call.
    void SetUp() override { widgetTestApp(); }
};

TEST_F(PageBasesTest, TitlesGrowWithTheirLinesAndTheChildTitleKeepsItsPlace)
{
    TitlePage page;
    page.setMainTitle(kLongTitle);
    page.setChildTitle(QStringLiteral("Short"));
    page.resize(400, 500);
    page.show();
    // The number of lines depends on the font, so it is read from the label and the expected
    // height follows from it: 3 lines give 25 * 3 = 75. The child title, icon and line below are
    // expected at fixed places that do not contain n.
    const int n = Lines(page.m_pMainTitle);
    EXPECT_GE(n, 3);
    EXPECT_EQ(QRect(40, 45, 350, 25 * n), page.m_pMainTitle->geometry());
    EXPECT_EQ(QRect(95, 87, 290, 20), page.m_pChildTitle->geometry());
    EXPECT_EQ(QRect(55, 82, 32, 32), page.m_pTipIcon->geometry());
    EXPECT_EQ(QRect(0, 140, 400, 1), page.m_pLine->geometry());

    // A wide page undoes the wrap; repeated layouts at one width give one text.
    page.resize(4000, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(1, Lines(page.m_pMainTitle));
    EXPECT_EQ(25, page.m_pMainTitle->height());
    // The text is kept to be compared after a step to 4001 and back to 4000. A wrap that started
    // from the text already broken, and not from the title as it was set, could gather breaks or
    // spaces on the way.
    const QString once = page.m_pMainTitle->text();
    page.resize(4001, 500);
    page.resize(4000, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(once, page.m_pMainTitle->text());
}

TEST_F(PageBasesTest, KeysClickOKOrCancelOnlyWhileTheButtonCanBeClicked)
{
    // NONE stands for a key that must reach neither handler, whether the page takes the key or
    // leaves it to the parent.
    enum Button { NONE, OK, CANCEL };
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool cancelHidden;
        Button clicked;
        // The expected accepted flag of the event. Qt creates a key event as accepted, so false
        // here means that something ignored it on the way, which is what lets a key travel on to a
        // parent widget.
        bool taken;
    };
    // Keypad Enter carries KeypadModifier, so a handler that asked for no modifiers at all would
    // miss it, while Shift must still turn Return away. Qt reports the Command key as
    // ControlModifier on macOS. Escape with Cancel hidden is the one row that is taken without a
    // handler running.
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false, CANCEL, true},
        {"Return", Qt::Key_Return, Qt::NoModifier, false, OK, true},
        {"Enter", Qt::Key_Enter, Qt::NoModifier, false, OK, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, OK, true},
        {"Command+period", Qt::Key_Period, Qt::ControlModifier, false, CANCEL, true},
        {"Escape with Cancel hidden", Qt::Key_Escape, Qt::NoModifier, true, NONE, true},
        {"Shift+Return goes to the parent", Qt::Key_Return, Qt::ShiftModifier, false, NONE, false},
        {"Command+Escape goes to the parent", Qt::Key_Escape, Qt::ControlModifier, false, NONE,
         false},
        {"a letter goes to the parent", Qt::Key_A, Qt::NoModifier, false, NONE, false},
    };
    // A new page for each row starts both counters at zero and keeps the hidden Cancel button of
    // one row out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TitlePage page;
        page.resize(1024, 600);
        page.show();
        // Set after show(), so in the other rows the button is really visible on screen, not
        // merely not hidden.
        page.m_pCancelBtn->setVisible(!c.cancelHidden);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        QCoreApplication::sendEvent(&page, &press);
        // The bool is compared with a counter: true equals 1 and false equals 0, so a handler that
        // ran twice for one key fails as well.
        EXPECT_EQ(c.clicked == OK, page.entered);
        EXPECT_EQ(c.clicked == CANCEL, page.cancelled);
        EXPECT_EQ(c.taken, press.isAccepted());
    }
}

TEST_F(PageBasesTest, TheTaskBasesStartTheirContentAtAFifthOfTheWidth)
{
    ModifyPage modify;
    modify.setMainTitle(kLongTitle);
    // The width is deliberately no multiple of five: 1001 / 5 gives 200 in whole numbers. Here the
    // body takes the rest, 1001 - 200 = 801, while the other page below is expected to be 4 * 200
    // = 800 wide.
    modify.resize(1001, 600);
    modify.show();
    EXPECT_EQ(QRect(0, 0, 200, 600), modify.taskPanel()->geometry());
    EXPECT_EQ(QRect(200, 0, 801, 150), modify.m_pBodyImage->geometry());
    EXPECT_EQ(QRect(200, 150, 801, 450), modify.m_pBodyWidget->geometry());
    const int n = Lines(modify.m_pMainTitle);
    EXPECT_EQ(QRect(240, 55, 751, 25 * n), modify.m_pMainTitle->geometry());
    EXPECT_EQ(QRect(295, 97, 691, 20), modify.m_pChildTitle->geometry());
    // No child title was set on this page, so the label still shows its initial text, with the
    // space at the end.
    EXPECT_EQ(QStringLiteral("Child Title "), modify.m_pChildTitle->text());

    BlackPage black;
    // Pinning the text height makes the box independent of the font. With 80 the box is expected
    // to be 80 + 36 = 116 high, as in the last row of the description box test.
    black.m_pDescription->textLabel()->setFixedHeight(80);
    black.m_pDescription->setText(QStringLiteral("Change what belongs to the device."));
    black.resize(1001, 600);
    black.show();
    EXPECT_EQ(QRect(0, 0, 200, 600), black.taskPanel()->geometry());
    EXPECT_EQ(QRect(200, 0, 800, 600), black.m_pBodyImage->geometry());
    EXPECT_EQ(QRect(240, 45, 790, 25), black.m_pMainTitle->geometry());
    EXPECT_EQ(QRect(295, 87, 790, 20), black.m_pChildTitle->geometry());
    EXPECT_EQ(QRect(200, 140, 800, 1), black.m_pLine->geometry());
    EXPECT_EQ(QRect(200, 150, 800, 450), black.m_pScrollArea->geometry());
    EXPECT_EQ(QRect(300, 40, 300, 116), black.m_pDescription->geometry());
}

TEST_F(PageBasesTest, TheDescriptionBoxGrowsWithATallText)
{
    struct Case
    {
        int textHeight;
        int boxHeight;
        int textY;
        int iconY;
    };
    // The rows follow max(99, text height + 36): 63 gives exactly 99 and 64 gives 100. A shorter
    // text is centred, (99 - 40) / 2 = 29 in whole numbers. The icon, 63 high, is centred in the
    // box: (99 - 63) / 2 = 18 and (116 - 63) / 2 = 26.
    const Case cases[] = {{40, 99, 29, 18}, {63, 99, 18, 18}, {64, 100, 18, 18},
                          {80, 116, 18, 26}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textHeight);
        DescriptionLabel box(nullptr);
        box.textLabel()->setFixedHeight(c.textHeight);
        box.setIcon(QStringLiteral(":/skin/TipInfo.ico"));
        box.setText(QStringLiteral("Text"));
        EXPECT_EQ(c.boxHeight, box.boxHeight());
        EXPECT_EQ(QPoint(100, c.textY), box.textLabel()->pos());
        EXPECT_EQ(QRect(18, c.iconY, 63, 63), box.iconLabel()->geometry());
    }
}

namespace {

// Two devices on the left (keys 1 and 2) with their channels; the chosen root on the right.
class ExchangePage : public TreeItemExchangeBaseDlg
{
public:
    // Builds the state the page works on: the trees hold the items, and the lists hold pointers to
    // the same items. A new leaf must therefore go into both its parent and m_LeftItems, and a
    // device into both the tree and m_LeftParents.
    ExchangePage() : TreeItemExchangeBaseDlg(nullptr)
    {
        for (int device = 1; device <= 2; ++device) {
            QTreeWidgetItem* parent = new QTreeWidgetItem({QStringLiteral("Device %1").arg(device)});
            // The device's key. Its leaves carry the same number under m_nRole4, and that pair is
            // what can lead a leaf back to its device after a move.
            parent->setData(0, m_nRole2, device);
            parent->setData(0, Qt::CheckStateRole, Qt::Unchecked);
            for (int channel = 1; channel <= 2; ++channel) {
                QTreeWidgetItem* leaf = new QTreeWidgetItem(
                    {QStringLiteral("Channel %1-%2").arg(device).arg(channel)});
                leaf->setData(0, m_nRole4, device);
                leaf->setData(0, Qt::CheckStateRole, Qt::Unchecked);
                parent->addChild(leaf);
                m_LeftItems.append(leaf);
            }
            m_LeftParents.append(parent);
            m_pLeftTree->addTopLevelItem(parent);
        }
        // The right tree needs this one top-level item, because leaves that move over are expected
        // beneath it.
        QTreeWidgetItem* root = new QTreeWidgetItem({QStringLiteral("Chosen")});
        root->setData(0, Qt::CheckStateRole, Qt::Unchecked);
        m_pRightTree->addTopLevelItem(root);
    }
    // Searches both lists, so a leaf is found by its text on whichever side it is now; the texts
    // must be unique. Returns null when no leaf matches.
    QTreeWidgetItem* Leaf(const QString& text)
    {
        for (QTreeWidgetItem* item : m_LeftItems + m_RightItems)
            if (item->text(0) == text)
                return item;
        return nullptr;
    }
    // Changing the check state in code does not emit itemClicked, so the signal is emitted by
    // hand, as a user's click would cause it. The text must name an existing leaf, since the
    // result of Leaf is used directly, and the flag must match the side the leaf is on.
    void Check(const QString& text, bool right)
    {
        QTreeWidgetItem* item = Leaf(text);
        item->setData(0, Qt::CheckStateRole, Qt::Checked);
        (right ? m_pRightTree : m_pLeftTree)->itemClicked(item, 0);
    }
    using TreeItemExchangeBaseDlg::m_LeftItems;
    using TreeItemExchangeBaseDlg::m_pCancelBtn;
    using TreeItemExchangeBaseDlg::m_pLeftTree;
    using TreeItemExchangeBaseDlg::m_pMoveLeftBtn;
    using TreeItemExchangeBaseDlg::m_pMoveRightBtn;
    using TreeItemExchangeBaseDlg::m_pOKBtn;
    using TreeItemExchangeBaseDlg::m_pRightTree;
    using TreeItemExchangeBaseDlg::m_RightItems;
};

QString ParentText(const QTreeWidgetItem* item)
{
    return item->parent() ? item->parent()->text(0) : QStringLiteral("(top)");
}

} // namespace

TEST_F(PageBasesTest, LeavesMoveRightUnderTheRootAndBackUnderTheirOwnDevice)
{
    ExchangePage page;
    page.resize(1000, 615);
    page.show();
    EXPECT_EQ(QRect(105, 159, 350, 400), page.m_pLeftTree->geometry());
    EXPECT_EQ(QRect(463, 330, 34, 24), page.m_pMoveLeftBtn->geometry());
    EXPECT_EQ(QRect(463, 388, 34, 24), page.m_pMoveRightBtn->geometry());
    EXPECT_EQ(QRect(775, 570, 90, 32), page.m_pOKBtn->geometry());
    // A geometry is relative to the parent widget, so this also settles that the OK button's
    // rectangle above is in page coordinates.
    EXPECT_EQ(page.m_pOKBtn->parentWidget(), &page);

    // A click with nothing checked leaves ">>" off.
    page.m_pLeftTree->itemClicked(page.m_pLeftTree->topLevelItem(0), 0);
    EXPECT_FALSE(page.m_pMoveRightBtn->isEnabled());

    // One leaf from each device, so that the way back has two different parents to find.
    page.Check(QStringLiteral("Channel 1-2"), false);
    page.Check(QStringLiteral("Channel 2-1"), false);
    // click() does nothing on a disabled button, so the test stops here if the checks did not
    // enable it.
    ASSERT_TRUE(page.m_pMoveRightBtn->isEnabled());
    page.m_pMoveRightBtn->click();
    EXPECT_FALSE(page.m_pMoveRightBtn->isEnabled());
    EXPECT_EQ(2, page.m_LeftItems.size());
    ASSERT_EQ(2, page.m_RightItems.size());
    for (QTreeWidgetItem* item : page.m_RightItems) {
        EXPECT_EQ(QStringLiteral("Chosen"), ParentText(item));
        // Moved leaves arrive unchecked; left checked, they would already count as chosen for the
        // way back.
        EXPECT_EQ(Qt::Unchecked, item->data(0, Qt::CheckStateRole).toInt());
    }

    // Back again: each under its own device; a leaf of no known device at the top level.
    page.Leaf(QStringLiteral("Channel 2-1"))->setData(0, Qt::UserRole + 4, 9);
    page.Check(QStringLiteral("Channel 1-2"), true);
    page.Check(QStringLiteral("Channel 2-1"), true);
    ASSERT_TRUE(page.m_pMoveLeftBtn->isEnabled());
    page.m_pMoveLeftBtn->click();
    EXPECT_FALSE(page.m_pMoveLeftBtn->isEnabled());
    EXPECT_TRUE(page.m_RightItems.isEmpty());
    EXPECT_EQ(4, page.m_LeftItems.size());
    EXPECT_EQ(QStringLiteral("Device 1"), ParentText(page.Leaf(QStringLiteral("Channel 1-2"))));
    EXPECT_EQ(QStringLiteral("(top)"), ParentText(page.Leaf(QStringLiteral("Channel 2-1"))));

    // A top-level leaf has no parent to leave: checked, it stays where it is.
    page.Check(QStringLiteral("Channel 2-1"), false);
    // Whether the button is enabled is not asserted: the leaf must stay on the left either way,
    // with the lists at 0 and 4.
    page.m_pMoveRightBtn->click();
    EXPECT_TRUE(page.m_RightItems.isEmpty());
    EXPECT_EQ(4, page.m_LeftItems.size());
}

namespace {

// A panel with three items. The widget pointers are kept beside it so that tests can compare them
// with what the body shows.
struct Accordion
{
    Accordion()
    {
        // The reference to the pointer is needed: a plain copy would leave the array itself unset.
        for (QWidget*& w : widgets)
            w = new QWidget;
        panel.addItem(QStringLiteral(":/skin/Btn_Camera.ico"), QStringLiteral("Channels"), widgets[0]);
        panel.addItem(QStringLiteral(":/skin/Btn_Camera_Group.ico"), QStringLiteral("Groups"), widgets[1]);
        panel.addItem(QStringLiteral(":/skin/Func_Pane_Virtual_Matrix.ico"), QStringLiteral("Schemes"),
                      widgets[2]);
    }
    // One flag per item in the panel's order, so a single comparison shows both that the right
    // button is selected and that the others are not.
    std::vector<bool> Selected() const
    {
        std::vector<bool> selected;
        for (const GatherCtrlWnd::ItemData& item : panel.items())
            selected.push_back(item.pButton->isSelected());
        return selected;
    }
    GatherCtrlWnd panel;
    QWidget* widgets[3];
};

} // namespace

TEST_F(PageBasesTest, TheAccordionShowsTheChosenItemInItsBody)
{
    Accordion a;
    a.panel.show();
    // With no choice made yet, the item added last is the current one.
    EXPECT_EQ((std::vector<bool>{false, false, true}), a.Selected());
    EXPECT_EQ(static_cast<QWidget*>(a.panel.body()), a.widgets[2]->parentWidget());
    EXPECT_TRUE(a.widgets[2]->isVisible());
    EXPECT_EQ(QStringLiteral("Schemes"), a.panel.titleBar()->captionLabel()->text());

    a.panel.setCurrentWidget(a.widgets[0]);
    EXPECT_EQ((std::vector<bool>{true, false, false}), a.Selected());
    EXPECT_TRUE(a.widgets[0]->isVisible());
    EXPECT_FALSE(a.widgets[2]->isVisible());

    // A press without a release is enough to switch the item.
    QTest::mousePress(a.panel.items()[1].pButton, Qt::LeftButton);
    EXPECT_EQ((std::vector<bool>{false, true, false}), a.Selected());
    EXPECT_EQ(QStringLiteral("Groups"), a.panel.titleBar()->captionLabel()->text());

    // A widget that was never added clears the selection in the buttons but does not replace the
    // one in the body.
    QWidget stranger;
    a.panel.setCurrentWidget(&stranger);
    EXPECT_EQ((std::vector<bool>{false, false, false}), a.Selected());
    EXPECT_TRUE(a.widgets[1]->isVisible()) << "the body stays as it was";
}

TEST_F(PageBasesTest, WithoutASplitterTheArrowOnlyAsksForAWidth)
{
    Accordion a;
    a.panel.resize(280, 500);
    a.panel.show();
    // Nothing attaches a splitter here, so the signal is the panel's only expected outcome for its
    // width: first 35 for the collapsed state, then 280, the width it had before. The panel itself
    // stays 280 wide.
    QSignalSpy fixed(&a.panel, &GatherCtrlWnd::sig_fixed);
    a.panel.titleBar()->arrowButton()->click();
    EXPECT_FALSE(a.panel.isExpanded());
    EXPECT_FALSE(a.panel.items()[0].pButton->isVisible());
    EXPECT_TRUE(a.panel.titleBar()->captionLabel()->isHidden());
    a.panel.titleBar()->arrowButton()->click();
    EXPECT_TRUE(a.panel.isExpanded());
    // Stops the test before the lines below index into a list that may be too short.
    ASSERT_EQ(2, fixed.count());
    EXPECT_EQ(35, fixed[0][0].toInt());
    EXPECT_EQ(280, fixed[1][0].toInt());
    EXPECT_EQ(280, a.panel.width());
}

TEST_F(PageBasesTest, TheEndOfASplitterDragCollapsesOrExpandsThePanel)
{
    struct Case
    {
        const char* name;
        bool collapsedFirst;
        int dragTo;
        bool expanded;
        int width;
    };
    // The limit depends on the state before the drag. A collapsed panel stays so at 35 and opens
    // from 36 on, to 280 and not to the dragged width. An expanded one keeps the dragged width
    // down to 121 and collapses at 120.
    const Case cases[] = {
        {"collapsed, dragged to 35", true, 35, false, 35},
        {"collapsed, dragged to 36", true, 36, true, 280},
        {"expanded, dragged to 200", false, 200, true, 200},
        {"expanded, dragged to 121", false, 121, true, 121},
        {"expanded, dragged to 120", false, 120, false, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QluSplitter splitter(Qt::Horizontal);
        // Without a handle the two sizes add up to the full 1000, so setSizes below can give the
        // panel exactly the width of the row.
        splitter.setHandleWidth(0);
        GatherCtrlWnd* panel = new GatherCtrlWnd;
        panel->addItem(QStringLiteral(":/skin/Btn_Camera.ico"), QStringLiteral("Channels"),
                       new QWidget);
        // The splitter becomes the parent of both widgets and deletes them at the end of each
        // round, which is why they are created with plain new.
        splitter.addWidget(panel);
        splitter.addWidget(new QWidget);
        splitter.resize(1000, 500);
        splitter.show();
        panel->attachSplitter(&splitter);
        if (c.collapsedFirst) {
            // With a splitter attached, the arrow changes the splitter's sizes directly, unlike in
            // the test above.
            panel->titleBar()->arrowButton()->click();
            EXPECT_EQ(35, splitter.sizes().at(0));
        }
        // Stands in for the mouse drag. It sets the width without the signal that ends a drag, so
        // that signal is emitted by hand afterwards.
        splitter.setSizes({c.dragTo, 1000 - c.dragTo});
        // A minimum or maximum width could hold the panel back from the requested size, and then
        // the row would test another width than its name says.
        ASSERT_EQ(c.dragTo, panel->width());
        emit splitter.sig_moveFinished();
        EXPECT_EQ(c.expanded, panel->isExpanded());
        EXPECT_EQ(c.width, splitter.sizes().at(0));
        EXPECT_EQ(c.width, panel->width());
    }
}
