// Full screen as a window manager sees it: the program's windows on an X server that openbox
// manages (scripts/with-own-desktop). What the manager holds (its _NET_WM_STATE, the frame it
// puts round a window, the place of that frame) is read from the X server, and each check waits
// for the manager to have done what it was asked: its answers come in their own time.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"
#include "XDriver.h"

#include "Alarm/CAlarmPreviewPopup.h"
#include "Alarm/CAlarmPreviewSettings.h"
#include "app/CFrameStatusBar.h"
#include "app/MainWindow.h"
#include "shell/CFrameTabCtrl.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"
#include "shell/PopupDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

// Rectangles in the failure messages as "x,y wxh".
inline void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}

namespace {

bool HeldFullScreen(XDriver& x, QWidget* window)
{
    const std::vector<std::string> state = x.NetWmState(static_cast<unsigned long>(window->winId()));
    return std::find(state.begin(), state.end(), "_NET_WM_STATE_FULLSCREEN") != state.end();
}

// The manager has put its frame round the window, with a title bar above it, and the toolkit
// knows where the window's inside is.
bool Framed(XDriver& x, QWidget* window)
{
    QCoreApplication::processEvents();
    const QRect frame = x.FrameOf(static_cast<unsigned long>(window->winId()));
    return window->isVisible() && frame.height() > window->height()
           && frame.contains(window->geometry()) && frame.top() < window->geometry().top();
}

bool Activated(QWidget* window)
{
    window->activateWindow();
    return waitFor([window] { return window->isActiveWindow(); });
}

// The share of the area (global coordinates) where the screen shows what the widget draws.
double ShownShare(QWidget* widget, const QRect& global)
{
    const QRect local(widget->mapFromGlobal(global.topLeft()), global.size());
    const QImage own = widget->grab(local).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = QGuiApplication::primaryScreen()
                              ->grabWindow(0, global.x(), global.y(), global.width(), global.height())
                              .toImage()
                              .convertToFormat(QImage::Format_RGB32);
    if (own.isNull() || own.size() != screen.size())
        return 0;
    long same = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int px = 0; px < own.width(); ++px)
            same += own.pixel(px, y) == screen.pixel(px, y);
    return static_cast<double>(same) / (own.width() * own.height());
}

} // namespace

// A view saved in full screen comes back so at the start; Escape gives the main window the
// place a normal start gives it, framed and with its title bar on the screen. Fixed: the
// window had no place of its own before it went full screen, and leaving put it at 0,0 with
// the frame's title bar above the screen.
TEST(WindowManager, AFullScreenRestoredAtTheStartIsLeftForTheNormalPlace)
{
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    ASSERT_TRUE(x.HasWindowManager()) << "needs a window manager (scripts/with-own-desktop)";

    QRect normalPlace;
    {
        StartedClient client;
        MainWindow* window = client.window();
        ASSERT_TRUE(waitFor([&] { return Framed(x, window); })) << "a normal start, framed";
        normalPlace = window->geometry();
    }

    TempAppDir app;
    MainWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWithAViewSavedInFullScreen(app, QStringLiteral("3"), window));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return HeldFullScreen(x, window) && window->geometry() == screen;
    })) << "the manager holds the window in full screen";
    ASSERT_TRUE(Activated(window));
    typeKey(window, Qt::Key_Escape);
    EXPECT_FALSE(window->IsViewFullScreen());
    EXPECT_TRUE(waitFor([&] {
        return !HeldFullScreen(x, window) && Framed(x, window) && window->geometry() == normalPlace;
    })) << "left for the manager too";
    EXPECT_EQ(normalPlace, window->geometry());
    const QRect frame = x.FrameOf(static_cast<unsigned long>(window->winId()));
    EXPECT_TRUE(screen.contains(frame)) << "frame at " << frame.x() << "," << frame.y();
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_TRUE(window->tabCtrl()->isVisible());
    delete window;
    RestoreTestLanguage();
}

// The alarm preview that an alarm pops up floating and in full screen (automatic pop-up and
// automatic full screen on) is left with Escape for the window manager too: the manager lets
// the window go, which takes its place and size again, and the main window shows beside it.
// Fixed: the preview kept the manager's full screen over the whole screen, with only its inner
// bars back, and a second Escape did nothing.
TEST(WindowManager, EscapeLeavesThePoppedUpAlarmPreviewsFullScreenForTheWindowManagerToo)
{
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    ASSERT_TRUE(x.HasWindowManager()) << "needs a window manager (scripts/with-own-desktop)";
    StartedClient client;
    MainWindow* window = client.window();
    ASSERT_TRUE(waitFor([&] { return Framed(x, window); }));
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    CViewElement* alarm = views->GetViewContentByType(CViewElement::VIEW_TYPE_ALARM_PREVIEW);
    ASSERT_NE(nullptr, alarm);
    const unsigned int view = alarm->m_dwViewID;
    ASSERT_FALSE(alarm->IsShowView()) << "the preview waits in a tab behind";
    // Automatic pop-up and full screen on, four cells.
    CAlarmPreviewSettings::Write({1, 1, -1, 4, 5});
    ASSERT_TRUE(CAlarmPreviewPopup::Run(view));
    ASSERT_TRUE(alarm->IsFloatingMode());
    ASSERT_TRUE(alarm->IsFullScreen());
    auto* popup = qobject_cast<PopupDialog*>(alarm->m_pViewUI->GetViewTopWnd()->window());
    ASSERT_NE(nullptr, popup);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect popped = CAlarmPreviewPopup::CentredRect(screen);
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::processEvents();
        return HeldFullScreen(x, popup) && popup->geometry() == screen;
    })) << "the manager holds the preview in full screen";

    ASSERT_TRUE(Activated(popup));
    typeKey(popup, Qt::Key_Escape);
    EXPECT_FALSE(popup->isViewFullScreen());
    EXPECT_TRUE(alarm->IsShowView());
    EXPECT_TRUE(waitFor([&] {
        return !HeldFullScreen(x, popup) && Framed(x, popup) && popup->geometry() == popped;
    })) << "left for the manager too";
    EXPECT_EQ(popped, popup->geometry());
    EXPECT_FALSE(popup->isFullScreen());
    // The screen shows the main window's status bar again left of the preview's frame.
    QWidget* bar = window->frameStatusBar();
    const QRect barOnScreen(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    const QRect popupFrame = x.FrameOf(static_cast<unsigned long>(popup->winId()));
    const QRect beside(barOnScreen.topLeft(),
                       QPoint(std::min(barOnScreen.right(), popupFrame.left() - 1), barOnScreen.bottom()));
    ASSERT_GT(beside.width(), 20);
    double shown = 0;
    EXPECT_TRUE(waitFor([&] { return (shown = ShownShare(bar, beside)) > 0.9; }))
        << "the screen shows " << shown * 100 << "% of the status bar beside the preview";

    views->SwitchViewMode(view, CViewElement::VIEW_MODE_TABBED);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
