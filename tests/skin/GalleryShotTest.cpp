// Screenshots of the gallery on a real X display (the Xvfb of the test run): every page must
// show a skinned window, neither blank nor drawn by the plain toolkit, and the notice pop-up
// must rise at the bottom right of the screen. Colour counts and region colours, not pixels.
#include "SkinTestSupport.h"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Census
{
    int colors = 0;
    double window = 0;   // near the window colour rgb(20,25,30)
    double light = 0;    // light grey and white, the plain toolkit's faces and fields
    long accent = 0;     // the skin's blue
    long red = 0;
    long white = 0;      // text on dark plates
};

Census census(const QImage& source, const QRect& area = QRect())
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const QRect r = area.isNull() ? image.rect() : area;
    Census c;
    QSet<QRgb> colors;
    long window = 0, light = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            colors.insert(p);
            const int red = qRed(p), green = qGreen(p), blue = qBlue(p);
            if (qAbs(red - 20) < 6 && qAbs(green - 25) < 6 && qAbs(blue - 30) < 6)
                ++window;
            if (red > 200 && green > 200 && blue > 200)
                ++light;
            if (red > 235 && green > 235 && blue > 235)
                ++c.white;
            if (qAbs(red - 43) < 30 && qAbs(green - 140) < 35 && qAbs(blue - 214) < 35)
                ++c.accent;
            if (red > 170 && green < 110 && blue < 100)
                ++c.red;
        }
    }
    const double n = double(r.width()) * r.height();
    c.colors = colors.size();
    c.window = window / n;
    c.light = light / n;
    return c;
}

// Runs the gallery on the X display and returns the folder of its screenshots.
bool takeShots(const QString& dir, bool skinned, QString* problem)
{
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (env.value(QStringLiteral("DISPLAY")).isEmpty()) {
        *problem = QStringLiteral("no X display: run the tests under xvfb-run");
        return false;
    }
    QProcessEnvironment childEnv = env;
    childEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The video page draws with Mesa's llvmpipe, whose generated code allocates what the GL
    // library keeps to the end. The sanitizer's quick unwinder stops in that code, which belongs
    // to no library, so the leak check's suppression of the GL library could not match it.
    QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
        sanitizer += QLatin1Char(':');
    childEnv.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + QStringLiteral("fast_unwind_on_malloc=0"));
    QProcess gallery;
    gallery.setProcessEnvironment(childEnv);
    gallery.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args = {QStringLiteral("--shot"), dir};
    if (!skinned)
        args << QStringLiteral("--unskinned");
    gallery.start(QStringLiteral(QV_APP_DIR "/gallery"), args);
    if (!gallery.waitForFinished(180000) || gallery.exitStatus() != QProcess::NormalExit ||
        gallery.exitCode() != 0) {
        *problem = QStringLiteral("gallery failed: ") + QString::fromLocal8Bit(gallery.readAll());
        return false;
    }
    return true;
}

// The checks of a page that is drawn in the skin.
QStringList skinProblems(const QString& page, const QImage& shot)
{
    QStringList problems;
    const Census c = census(shot);
    if (c.colors < 500)
        problems << QStringLiteral("%1: blank or nearly so (%2 colours)").arg(page).arg(c.colors);
    if (c.window < 0.5 || c.window > 0.98)
        problems << QStringLiteral("%1: window colour covers %2 of it").arg(page).arg(c.window);
    if (page != QLatin1String("skin") && c.light >= 0.01)
        problems << QStringLiteral("%1: light toolkit faces cover %2 of it").arg(page).arg(c.light);
    struct Expect
    {
        const char* page;
        long accent;
        long red;
    };
    // Pressed buttons and checked boxes, selected rows, the error icon, the close-all mark.
    const Expect expects[] = {{"controls", 200, 0}, {"lists", 3000, 0}, {"dialogs", 1000, 300},
                              {"video", 200, 100}, {"skin", 3000, 1000}};
    for (const Expect& e : expects) {
        if (page != QLatin1String(e.page))
            continue;
        if (c.accent < e.accent)
            problems << QStringLiteral("%1: %2 accent pixels").arg(page).arg(c.accent);
        if (c.red < e.red)
            problems << QStringLiteral("%1: %2 red pixels").arg(page).arg(c.red);
    }
    return problems;
}

const char* const kPages[] = {"controls", "lists", "dialogs", "video", "skin"};

} // namespace

TEST(GalleryShots, EveryPageIsSkinnedAndTheNoticePopUpRises)
{
    widgetTestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString problem;
    ASSERT_TRUE(takeShots(dir.path(), true, &problem)) << problem.toStdString();

    for (const char* page : kPages) {
        SCOPED_TRACE(page);
        const QImage shot(dir.filePath(QLatin1String(page) + QStringLiteral(".png")));
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(QSize(1900, 1040), shot.size());
        const QStringList problems = skinProblems(QLatin1String(page), shot);
        EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    }

    // The pop-up, 300 x 200 at the bottom right of the 1920 x 1080 screen: a dark plate with
    // the two notices in white.
    const QImage screen(dir.filePath(QStringLiteral("screen.png")));
    ASSERT_EQ(QSize(1920, 1080), screen.size());
    const QRect popup(1920 - 300, 1080 - 200, 300, 200);
    const Census alert = census(screen, popup);
    EXPECT_GT(alert.white, 200) << "notice text";
    EXPECT_GT(alert.colors, 100) << "frame, title and text";
    EXPECT_LT(meanColor(screen, popup.adjusted(4, 60, -4, -4)).lightness(), 90) << "dark plate";
    const Census title = census(screen, QRect(popup.left(), popup.top(), 300, 20));
    EXPECT_GT(title.colors, 20) << "the title band is drawn";
}

TEST(GalleryShots, TheChecksRejectThePlainToolkit)
{
    // The same pages without the style sheet must fail the checks above, or the checks would
    // not catch an unskinned window.
    widgetTestApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString problem;
    ASSERT_TRUE(takeShots(dir.path(), false, &problem)) << problem.toStdString();
    for (const char* page : {"controls", "lists"}) {
        SCOPED_TRACE(page);
        const QImage shot(dir.filePath(QLatin1String(page) + QStringLiteral(".png")));
        ASSERT_FALSE(shot.isNull());
        EXPECT_FALSE(skinProblems(QLatin1String(page), shot).isEmpty());
    }
}
