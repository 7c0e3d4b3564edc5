// A view floated from its tab's menu, as the program builds it, read back from the X server: the
// window with its window manager's frame lies whole on the screen, and where there is room it
// opens at the mouse. Built into two programs: under openbox, and without a window manager.
// Fixed: it opened at the mouse as it was, so floated near the screen's right edge its right
// part and its title bar's buttons lay off the screen.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"
#include "XDriver.h"

#include "app/MainWindow.h"
#include "funcpage/FuncPageLink.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CTabButton.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"
#include "shell/PopupDialog.h"
#include "widgets/QluMenu.h"
#include "widgets/UiText.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using UiText::Text;

TEST(FloatedViewPlace, TheFloatedPlaybackViewLiesWholeOnTheScreen)
{
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    StartedClient client;
    MainWindow* window = client.window();
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    // The function pane's "Playback" opens the playback tab.
    FuncPageLink::Execute(QStringLiteral("CMDID_PLAYBACK_RECORD_DATA"));
    CViewElement* playback = nullptr;
    ASSERT_TRUE(waitFor([&] {
        return (playback = views->GetViewContentByType(CViewElement::VIEW_TYPE_PLAYBACK)) != nullptr;
    })) << "no playback tab";
    const unsigned int view = playback->m_dwViewID;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(1024, 768);

    const struct
    {
        const char* name;
        QPoint mouse;
        bool atTheMouse;
    } rows[] = {
        {"at the right edge", {screen.right() - 10, 300}, false},
        {"at the bottom edge", {300, screen.bottom() - 10}, false},
        {"at the right and bottom edges", {screen.right() - 5, screen.bottom() - 5}, false},
        {"in the middle", {400, 200}, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The press on the tab selects it; the menu's float works on the selected tab.
        CTabButton* tab = window->tabCtrl()->FindTab(view);
        ASSERT_NE(nullptr, tab);
        QTest::mouseClick(tab, Qt::LeftButton);
        ASSERT_EQ(view, window->tabCtrl()->CurrentValue());
        std::unique_ptr<QluMenu> menu(window->CreateTabMenu(view));
        ASSERT_TRUE(menu);
        QAction* floatIt = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == Text("IDCS_FLOAT"))
                floatIt = action;
        ASSERT_NE(nullptr, floatIt);
        // Where the user leaves the mouse when choosing it.
        QCursor::setPos(row.mouse);
        ASSERT_TRUE(waitFor([&] { return QCursor::pos() == row.mouse; }));
        floatIt->trigger();

        const QPointer<PopupDialog> popup =
            qobject_cast<PopupDialog*>(playback->m_pViewUI->GetViewTopWnd()->window());
        ASSERT_NE(nullptr, popup) << "the view did not float";
        ASSERT_TRUE(waitFor([&] { return popup->windowHandle() && popup->windowHandle()->isExposed(); }));
        x.AskWindowManager();
        ASSERT_TRUE(waitFor([&] { return x.WindowManagerAnswered(); }));
        const QRect frame = x.FrameOf(static_cast<unsigned long>(popup->winId()));
        EXPECT_EQ(size, popup->size());
        EXPECT_TRUE(screen.contains(frame))
            << "the window with its frame at " << frame.x() << "," << frame.y() << " " << frame.width()
            << "x" << frame.height();
        if (row.atTheMouse) {
            EXPECT_EQ(row.mouse, popup->geometry().topLeft());
        } else {
            // Moved no further than it takes: it touches the edge it was moved from.
            EXPECT_TRUE(frame.right() == screen.right() || frame.bottom() == screen.bottom())
                << frame.right() << " " << frame.bottom();
        }

        // Back to its tab through the floating window's menu.
        emit popup->menu()->aboutToShow();
        QAction* toTab = nullptr;
        for (QAction* action : popup->menu()->actions())
            if (action->text() == Text("IDCS_TAB_VIEW"))
                toTab = action;
        ASSERT_NE(nullptr, toTab);
        toTab->trigger();
        // The floating window goes once the event loop turns.
        ASSERT_TRUE(waitFor([&] { return popup.isNull(); }));
    }
}
