// The function page with the look of the skinned dialogs: a frameless tool window that its
// title bar drags and its close button closes.
#include "WidgetTestSupport.h"

#include "funcpage/CustomLayerDialog.h"
#include "widgets/QluButton.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Makes closeButton reachable from the test, which has to click the page's real button.
class LayerPage : public CustomLayerDialog
{
public:
    using CustomLayerDialog::closeButton;
};

} // namespace

TEST(CustomLayerDialog, AFramelessToolWindowMovedByItsTitleBar)
{
    // Comes first because Qt needs an application object before a widget is built.
    widgetTestApp();
    LayerPage page;
    EXPECT_TRUE(page.windowFlags() & Qt::FramelessWindowHint);
    // Compares the whole masked type, since Qt::Tool shares bits with other window types and a
    // single-bit test would accept those too.
    EXPECT_EQ(Qt::Tool, page.windowFlags() & Qt::WindowType_Mask);
    EXPECT_EQ(QSize(420, 150), page.minimumSize());
    page.setTitle(QStringLiteral("Backup"));
    EXPECT_EQ(QStringLiteral("Backup"), page.title());
    page.resize(500, 300);
    page.move(100, 100);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, 30000));

    // Read back after the window is exposed, so the checks do not depend on it landing exactly at
    // 100, 100.
    const QPoint start = page.pos();
    sendMouse(&page, QEvent::MouseButtonPress, QPoint(200, 60), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&page, QEvent::MouseMove, QPoint(230, 80), Qt::NoButton, Qt::LeftButton);
    sendMouse(&page, QEvent::MouseButtonRelease, QPoint(230, 80), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(start, page.pos()) << "a press below the title bar drags nothing";
    // The same movement as before, started at y 10 instead of 60: from (200, 10) to (230, 30)
    // moves the window by (30, 20).
    sendMouse(&page, QEvent::MouseButtonPress, QPoint(200, 10), Qt::LeftButton, Qt::LeftButton);
    sendMouse(&page, QEvent::MouseMove, QPoint(230, 30), Qt::NoButton, Qt::LeftButton);
    sendMouse(&page, QEvent::MouseButtonRelease, QPoint(230, 30), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(start + QPoint(30, 20), page.pos());

    QTest::mouseClick(page.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(page.isVisible());
}
