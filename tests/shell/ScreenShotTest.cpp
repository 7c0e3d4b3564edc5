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

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

namespace {

int Colours(const QImage& image, const QRect& area)
{
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return colours.size();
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
    QTest::qWait(300);
    const QImage main = window->grab().toImage();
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
    QTest::qWait(300);
    const QImage floating = popup->grab().toImage();
    ASSERT_TRUE(floating.save(ShotPath("floating_view.png")));
    EXPECT_GT(Colours(floating, QRect(0, 0, floating.width(), 55)), 20) << "the title strip";
    const QColor inside(floating.pixel(floating.width() / 2, floating.height() / 2));
    EXPECT_EQ(QColor(Qt::black), inside) << "the view's black top widget fills the window";
}
