// The command objects: opening hands the jump to the page and brings its view forward (from
// behind a full-screen tab, or raising a floating window); the home page's command shows its
// view in its own order; showing or hiding a page the view does not hold fails.
#include "FuncPageTestSupport.h"
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "funcpage/CFuncPageWorkLayerWidget.h"
#include "funcpage/FuncPageCmdID.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

using namespace FUNC_PAGE_CMD_ID;
using Events = std::vector<std::pair<unsigned int, unsigned int>>;

class CommandObjects : public ProgramViewsTest
{
protected:
    // Sets only the return group; a page opened with this jump reports the same number from
    // GetRollbackGroup(), which is how the first test proves that the jump arrived.
    _tagFunc_Page_Jump_Param Jump(unsigned int returnGroup)
    {
        _tagFunc_Page_Jump_Param param;
        param.dwReturnGroup = returnGroup;
        return param;
    }
};

TEST_F(CommandObjects, OpeningAPageOfAShownViewOnlyHandsOverTheJump)
{
    manager()->ShowView(PANE);
    // Starts after ShowView, so the setup's own events are not counted and an empty result speaks
    // for the command alone.
    EventRecorder events;
    CExeShortcutCmdObject* command = CommandOf(CMDID_CREATE_USER_ACCOUNT, PANE);
    ASSERT_NE(nullptr, command);
    EXPECT_TRUE(command->ExecutCmd(0, Jump(77)));
    EXPECT_EQ(Events{}, events.Take());
    EXPECT_EQ(77u, static_cast<CFuncPageWorkLayerWidget*>(Element(PANE, 0x7003))->GetRollbackGroup());
}

TEST_F(CommandObjects, OpeningAPageBehindAFullScreenTabLeavesFullScreenFirst)
{
    manager()->ShowView(LIVE);
    manager()->FullScreenView(LIVE);
    EventRecorder events;
    EXPECT_TRUE(CommandOf(CMDID_CREATE_USER_ACCOUNT, PANE)->ExecutCmd(0, Jump(PANE)));
    // The comparison covers order as well as content: the live view's two events must come before
    // the pane's one.
    EXPECT_EQ((Events{{1027, LIVE}, {1029, LIVE}, {1027, PANE}}), events.Take());
    EXPECT_TRUE(manager()->GetViewContentByID(PANE)->IsShowView());
}

TEST_F(CommandObjects, OpeningAPageOfAFloatingViewRaisesItsWindow)
{
    manager()->ShowView(LIVE);
    manager()->SwitchViewMode(PANE, CViewElement::VIEW_MODE_FLOATING);
    manager()->ShowView(PANE);
    QWidget* window = manager()->GetViewContentByID(PANE)->m_pViewUI->GetViewTopWnd()->window();
    // Another window takes the activation first; otherwise the floating window could be active
    // already and the later wait would prove nothing. Activation goes through the window system,
    // so it is waited for rather than read at once.
    QWidget* other = new QWidget;
    other->show();
    other->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == other; }));

    EventRecorder events;
    EXPECT_TRUE(CommandOf(CMDID_CREATE_USER_ACCOUNT, PANE)->ExecutCmd(0, Jump(PANE)));
    EXPECT_EQ(Events{}, events.Take());
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == window; }));
    delete other;
}

TEST_F(CommandObjects, TheHomePageCommandShowsItsViewBeforeHidingTheOther)
{
    CExeShortcutCmdObject* home = CommandOf(CMDID_FUNC_PANE, PANE);
    manager()->ShowView(LIVE);
    EventRecorder events;
    EXPECT_TRUE(home->ExecutCmd(0, Jump(PANE)));
    EXPECT_EQ((Events{{1027, PANE}, {1029, LIVE}}), events.Take());

    // Shown already: nothing happens.
    EXPECT_TRUE(home->ExecutCmd(0, Jump(PANE)));
    // Take() must have emptied the recorder above, or the two earlier events would show up here.
    EXPECT_EQ(Events{}, events.Take());
}

TEST_F(CommandObjects, ShowingOrHidingAPageTheViewDoesNotHoldFails)
{
    // Built by hand and never registered. The element id 0xABCD is 43981 in decimal, the number
    // the log message must carry.
    CExeShortcutCmdObject missing;
    missing.SetViewID(PANE);
    missing.SetElementID(0xABCD);
    MessageLog log;
    EXPECT_FALSE(missing.Show());
    EXPECT_FALSE(missing.Hide());
    EXPECT_TRUE(log.messages().join(' ').contains(QStringLiteral("GetViewWndElement(43981) return NULL")));

    CExeShortcutCmdObject* page = CommandOf(CMDID_CREATE_USER_ACCOUNT, PANE);
    EXPECT_TRUE(page->Show());
    // isHidden() reads the widget's own flag, so the result does not depend on whether the view
    // around it is on screen, as isVisible() would.
    EXPECT_FALSE(Element(PANE, 0x7003)->isHidden());
    EXPECT_TRUE(page->Hide());
    EXPECT_TRUE(Element(PANE, 0x7003)->isHidden());
}
