// The main window with four tabs and a floating view, drawn on the test's X display and saved
// for a look (tests/shell_screens in the build tree); a check catches blank or unskinned windows.
#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"

#include "shell/CFrameTabCtrl.h"
#include "shell/CViewElement.h"
#include "shell/CViewTopWidget.h"
#include "shell/CViewUIManagerBase.h"
#include "app/MainWindow.h"
#include "shell/PopupDialog.h"
#include "XDriver.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CVideoDisplayWndManager.h"
#include "widgets/VideoToolbar.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QVariantMap>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

int Colours(const QImage& image, const QRect& area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
}

// Fills the cell's window with red past the toolkit, as a player draws its picture, and counts
// the pixels of it that the screen does not show.
long CoveredPixels(XDriver& x, QWidget* cell)
{
    x.Fill(static_cast<unsigned long>(cell->winId()), 0xFF0000);
    const QImage shown = screenImage(cell);
    long covered = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int px = 0; px < shown.width(); ++px)
            covered += (shown.pixel(px, y) & 0xFFFFFF) != 0xFF0000;
    return covered;
}

QString ShotPath(const char* name)
{
    const QString dir = QStringLiteral(QV_TEST_BINARY_DIR "/tests/shell_screens");
    QDir().mkpath(dir);
    return QDir(dir).filePath(QString::fromLatin1(name));
}

} // namespace

TEST(Screens, TheMainWindowWithFourTabsAndAFloatingView)
{
    StartedClient client;
    MainWindow* window = client.window();
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    const unsigned int log = views->GetViewContentByType(CViewElement::VIEW_TYPE_LOG)->m_dwViewID;
    window->OnClosePage(log);
    ASSERT_EQ(4, window->tabCtrl()->Count());
    window->move(0, 0);
    window->resize(1280, 800);
    waitFor([&] { return window->isVisible(); });
    // Drawn once the window has laid itself out at its size: taken again until then.
    QImage main;
    waitFor([&] {
        main = window->grab().toImage();
        return Colours(main, QRect(0, 0, main.width(), 55)) > 20 &&
               Colours(main, QRect(0, main.height() - 35, main.width(), 30)) > 10;
    });
    ASSERT_TRUE(main.save(ShotPath("main_window_four_tabs.png")));
    EXPECT_GT(Colours(main, QRect(0, 0, main.width(), 55)), 20) << "the tab strip is drawn";
    EXPECT_GT(Colours(main, QRect(0, main.height() - 35, main.width(), 30)), 10)
        << "the status bar is drawn";

    const unsigned int live = views->GetViewContentByType(CViewElement::VIEW_TYPE_LIVE)->m_dwViewID;
    views->SwitchViewMode(live, CViewElement::VIEW_MODE_FLOATING);
    views->SetItemPosition(live, QPoint(300, 200), QSize(1024, 768));
    views->ShowView(live);
    QWidget* popup = views->GetViewContentByID(live)->m_pViewUI->GetViewTopWnd()->window();
    ASSERT_NE(nullptr, qobject_cast<PopupDialog*>(popup));
    QImage floating;
    waitFor([&] {
        floating = popup->grab().toImage();
        return Colours(floating, QRect(0, 0, floating.width(), 55)) > 20 &&
               QColor(floating.pixel(floating.width() / 2, floating.height() / 2)) == QColor(Qt::black);
    });
    ASSERT_TRUE(floating.save(ShotPath("floating_view.png")));
    EXPECT_GT(Colours(floating, QRect(0, 0, floating.width(), 55)), 20) << "the title strip";
    const QColor inside(floating.pixel(floating.width() / 2, floating.height() / 2));
    EXPECT_EQ(QColor(Qt::black), inside) << "the view's black top widget fills the window";
}

// A view in full screen shows whole on the screen, nothing of its window's frame over it,
// floating (an alarm preview that popped up) and tabbed (the main window). Fixed: once the
// players had given the cells windows of their own, the frame's pieces had become windows too,
// stacked over the view: dark boxes over the top of the first windows' video.
TEST(Screens, NothingOfTheFrameCoversAFullScreenView)
{
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    StartedClient client;
    MainWindow* window = client.window();
    window->move(0, 0);
    window->resize(1280, 800);
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    const struct
    {
        unsigned int kind;
        bool floating;
    } cases[] = {{CViewElement::VIEW_TYPE_ALARM_PREVIEW, true},
                 {CViewElement::VIEW_TYPE_DEVSYN_PLAYBACK, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.floating ? " floating" : " tabbed"));
        CViewElement* element = views->GetViewContentByType(c.kind);
        ASSERT_NE(nullptr, element);
        const unsigned int view = element->m_dwViewID;
        if (c.floating) {
            views->SwitchViewMode(view, CViewElement::VIEW_MODE_FLOATING);
            views->SetItemPosition(view, QPoint(100, 100), QSize(1024, 768));
            views->ShowView(view);
        }
        CFunPageShortcutManager::GetInstance()->ExecuteShortcut(view);
        CVideoDisplayWndManager* grid = VideoGridOf(element);
        ASSERT_NE(nullptr, grid);
        // A player asks its cell for the window it draws into.
        const int cells = std::min(grid->GetRegionCellCount(), 4);
        for (int cell = 0; cell < cells; ++cell)
            grid->GetWnd(cell);
        QWidget* holder = element->m_pViewUI->GetViewTopWnd()->window();
        views->FullScreenView(view);
        ASSERT_TRUE(waitFor([&] { return holder->isVisible() && views->GetViewContentByID(view)->IsFullScreen(); }));
        // The pictures arrive once the window system shows the cells and the toolkit's own
        // drawing of them has reached it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(holder, 30000));
        QCoreApplication::processEvents();
        QGuiApplication::sync();
        for (int cell = 0; cell < cells; ++cell) {
            SCOPED_TRACE(cell);
            EXPECT_EQ(0, CoveredPixels(x, grid->GetCellWidget(cell))) << "pixels of the picture covered";
        }
        views->ShowView(view);
        if (c.floating) {
            views->SwitchViewMode(view, CViewElement::VIEW_MODE_TABBED);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A view saved in full screen comes back so at the start with its windows whole on the screen,
// and leaving full screen brings its pane's tool bar back: live and synchronised playback (as
// the saved views name their kinds). Fixed: the live pane's tool bar, never placed, stood as a
// small dark box over the top left corner of the first window.
class RestoredFullScreen : public testing::TestWithParam<const char*>
{
};

TEST_P(RestoredFullScreen, ShowsTheViewsWindowsWhole)
{
    XDriver x;
    ASSERT_TRUE(x.IsOpen()) << "needs the test run's X display";
    TempAppDir app;
    MainWindow* window = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        StartWithAViewSavedInFullScreen(app, QString::fromLatin1(GetParam()), window));
    CMonitorViewManager* views = CMonitorViewManager::GetInstance();
    CViewElement* element = views->GetViewContentByID(4401);
    ASSERT_NE(nullptr, element);
    ASSERT_TRUE(element->IsFullScreen());
    CVideoDisplayWndManager* grid = VideoGridOf(element);
    ASSERT_NE(nullptr, grid);
    const int cells = std::min(grid->GetRegionCellCount(), 4);
    for (int cell = 0; cell < cells; ++cell)
        grid->GetWnd(cell);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    QCoreApplication::processEvents();
    QGuiApplication::sync();
    for (int cell = 0; cell < cells; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(0, CoveredPixels(x, grid->GetCellWidget(cell))) << "pixels of the picture covered";
    }
    views->ShowView(4401);
    QCoreApplication::processEvents();
    const QList<VideoToolbar*> bars = element->m_pViewUI->GetViewTopWnd()->findChildren<VideoToolbar*>();
    EXPECT_FALSE(bars.isEmpty());
    for (VideoToolbar* bar : bars)
        EXPECT_TRUE(bar->isVisible()) << "the tool bar is back outside full screen";
    delete window;
    RestoreTestLanguage();
}

INSTANTIATE_TEST_SUITE_P(Screens, RestoredFullScreen, testing::Values("1", "3"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] == '1' ? "Live" : "SynchronisedPlayback");
                         });
