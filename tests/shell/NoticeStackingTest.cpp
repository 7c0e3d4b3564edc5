// The notice pop-up read back from the X server: a notice that opens again after a window was
// made over its corner shows above that window, not behind it.
#include "WidgetTestSupport.h"

#include "widgets/AlertMessageBox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The share of the screen rectangle in the colour.
double ShareOf(const QRect& area, QRgb colour)
{
    const QImage image = QGuiApplication::primaryScreen()
                             ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    int same = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            same += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    return same / double(std::max(1, image.width() * image.height()));
}

} // namespace

TEST(NoticeStacking, ANoticeOpensAboveAWindowMadeSinceTheLastOne)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "needs the test run's X display";
    widgetTestApp();
    ASSERT_EQ(QStringLiteral("xcb"), QGuiApplication::platformName());
    AlertMessageBox::setTiming(600000, 1);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect box(screen.right() + 1 - AlertMessageBox::Width,
                    screen.bottom() + 1 - AlertMessageBox::Height, AlertMessageBox::Width,
                    AlertMessageBox::Height);
    const auto opened = [&] {
        AlertMessageBox* notice = AlertMessageBox::instance();
        return notice && !notice->isAnimating() && notice->geometry() == box;
    };

    AlertMessageBox::message(QStringLiteral("first"));
    ASSERT_TRUE(waitFor(opened));
    AlertMessageBox* notice = AlertMessageBox::instance();
    notice->slot_close();

    // A window made after the pop-up, over the corner where it opens, in a colour the skin's
    // pop-up has nowhere.
    const QColor cover(255, 0, 255);
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, cover);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setGeometry(box.adjusted(-100, -100, 0, 0));
    window.show();
    ASSERT_TRUE(waitFor([&] { return ShareOf(box, cover.rgb()) > 0.9; })) << "the window never showed";

    AlertMessageBox::message(QStringLiteral("second"));
    ASSERT_TRUE(waitFor(opened));
    EXPECT_TRUE(waitFor([&] { return ShareOf(box, cover.rgb()) < 0.1; }))
        << "the notice opened behind the window made after it";
    notice->slot_close();
}
