// The window helpers on real X11 windows, and the free space of a file system.
#include "Mantle.h"
#include "XWindowProbe.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/statvfs.h>
#include <xcb/xcb.h>

namespace
{

// On the X server of the test run (DISPLAY), whatever platform the environment names.
QApplication* App()
{
    static int argc = 3;
    static char name[] = "mantle_tests";
    static char option[] = "-platform";
    static char platform[] = "xcb";
    static char* argv[] = {name, option, platform, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

// Waits for the window system to settle: processes events until the X server has seen
// everything sent so far.
void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sync();
    }
}

// Counts the notices of a change of a window's property as the toolkit takes them from the X
// server (on the GUI thread, right before it handles each).
class PropertyNotices : public QAbstractNativeEventFilter
{
public:
    PropertyNotices(unsigned long window, const char* property)
        : m_Window(window), m_Atom(InternXAtom(property))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PropertyNotices() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, long*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            auto* notice = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (notice->window == m_Window && notice->atom == m_Atom)
                ++count;
        }
        return false;
    }

    int count = 0;

private:
    unsigned long m_Window;
    unsigned long m_Atom;
};

// Runs the event loop until the condition holds (a minute at most, against hanging).
bool WaitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000) {
        QApplication::sync();
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

class MantleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(App(), nullptr);
        ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "needs the X server of the run";
    }
};

TEST_F(MantleTest, FullScreenFlagIsSetAndClearedNeverToggled)
{
    QWidget window;
    window.resize(320, 200);
    window.show();
    Settle();
    QWidget child(&window);
    const long view = static_cast<long>(window.winId());

    EXPECT_FALSE(window.property("fullScreenPrimary").toBool());
    struct Step
    {
        void (*call)(long);
        bool expected;
    };
    const Step steps[] = {{enableMacWindowFullScreen, true},
                          {enableMacWindowFullScreen, true},
                          {disableMacWindowFullScreen, false},
                          {disableMacWindowFullScreen, false},
                          {enableMacWindowFullScreen, true}};
    for (const Step& step : steps) {
        step.call(view);
        EXPECT_EQ(window.property("fullScreenPrimary").toBool(), step.expected);
    }
    // A child's handle acts on its window; an unknown handle on nothing.
    child.setAttribute(Qt::WA_NativeWindow);
    disableMacWindowFullScreen(static_cast<long>(child.winId()));
    EXPECT_FALSE(window.property("fullScreenPrimary").toBool());
    enableMacWindowFullScreen(0x7FFFFFF0);
    disableMacWindowFullScreen(0x7FFFFFF0);
    EXPECT_FALSE(isMacWindowFullScreen(0x7FFFFFF0));
}

TEST_F(MantleTest, ToggleSwitchesTheWindowStateAndTheQueryFollowsIt)
{
    QWidget window;
    window.resize(320, 200);
    window.setWindowState(Qt::WindowMaximized);
    const long view = static_cast<long>(window.winId());
    // On show the toolkit writes the window's _NET_WM_STATE itself, and takes the state from it
    // again when the server's notice of the change comes back (through its X reader thread). A
    // notice taken after the toggle below would put the maximised state back over full screen,
    // which no window manager here corrects. So the toggle comes once the toolkit has taken a
    // notice the server sent after that one: of a mark written on the window after the show.
    PropertyNotices marks(static_cast<unsigned long>(view), "QV_TEST_MARK");
    window.show();
    QApplication::sync();
    ASSERT_TRUE(MarkXWindow(static_cast<unsigned long>(view), "QV_TEST_MARK"));
    ASSERT_TRUE(WaitUntil([&] { return marks.count > 0; })) << "the mark was never noticed";
    Settle();
    EXPECT_FALSE(isMacWindowFullScreen(view));
    toggleMacWindowFullScreen(view);
    Settle();
    EXPECT_TRUE(isMacWindowFullScreen(view));
    EXPECT_TRUE(window.isFullScreen());
    toggleMacWindowFullScreen(view);
    Settle();
    EXPECT_FALSE(isMacWindowFullScreen(view));
    // The earlier state comes back.
    EXPECT_TRUE(window.windowState() & Qt::WindowMaximized);
    window.showFullScreen();
    EXPECT_TRUE(isMacWindowFullScreen(view));
}

TEST_F(MantleTest, FreeSpaceIsWhatStatvfsReports)
{
    char tmp[] = "/tmp";
    char root[] = "/";
    for (char* path : {tmp, root}) {
        SCOPED_TRACE(path);
        struct statvfs before, after;
        ASSERT_EQ(statvfs(path, &before), 0);
        const unsigned long long free = getFileSystemFreeSize(path);
        ASSERT_EQ(statvfs(path, &after), 0);
        const unsigned long long low =
            std::min(before.f_bavail, after.f_bavail) * static_cast<unsigned long long>(before.f_frsize);
        const unsigned long long high =
            std::max(before.f_bavail, after.f_bavail) * static_cast<unsigned long long>(before.f_frsize);
        EXPECT_GE(free, low);
        EXPECT_LE(free, high);
        EXPECT_GT(free, 0u);
    }
    char missing[] = "/no/such/volume/here";
    EXPECT_EQ(getFileSystemFreeSize(missing), 0u);
    EXPECT_EQ(getFileSystemFreeSize(nullptr), 0u);
}

// A video cell: a native child whose ancestors stay non-native.
TEST_F(MantleTest, FreshNativeWindowHasANewIdAndStaysWhereTheOldOneWas)
{
    QWidget window;
    window.resize(400, 300);
    auto* layout = new QVBoxLayout(&window);
    auto* frame = new QWidget(&window);
    layout->addWidget(frame);
    auto* cell = new QWidget(frame);
    cell->setAttribute(Qt::WA_NativeWindow);
    cell->setAttribute(Qt::WA_DontCreateNativeAncestors);
    cell->setGeometry(10, 20, 160, 120);
    window.show();
    Settle();

    const unsigned long before = cell->winId();
    ASSERT_NE(before, 0u);
    EXPECT_EQ(QueryXWindow(before), XWINDOW_VIEWABLE);
    EXPECT_EQ(frame->internalWinId(), 0u);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const unsigned long old = cell->winId();
        cleanVideoDisplayWnd(cell);
        Settle();
        const unsigned long fresh = cell->winId();
        EXPECT_NE(fresh, 0u);
        EXPECT_NE(fresh, old);
        EXPECT_EQ(QueryXWindow(fresh), XWINDOW_VIEWABLE);
        EXPECT_EQ(QueryXWindow(old), XWINDOW_MISSING) << "the old window is gone";
        EXPECT_EQ(cell->geometry(), QRect(10, 20, 160, 120));
        EXPECT_TRUE(cell->isVisible());
        EXPECT_EQ(frame->internalWinId(), 0u) << "no native ancestor was made";
    }

    // A hidden cell gets its new window hidden; a widget without a native window and a null
    // widget are left alone.
    cell->hide();
    cleanVideoDisplayWnd(cell);
    Settle();
    EXPECT_FALSE(cell->isVisible());
    EXPECT_EQ(QueryXWindow(cell->winId()), XWINDOW_UNMAPPED);
    QWidget plain(&window);
    cleanVideoDisplayWnd(&plain);
    EXPECT_EQ(plain.internalWinId(), 0u);
    cleanVideoDisplayWnd(nullptr);
}

} // namespace
