// The skin gallery: every skinned control in every look, for a person to look at and for the
// screenshot test.
//
//   gallery [--page <name>] [--shot <dir>] [--unskinned]
// With --shot, each page is shown in turn and saved as <dir>/<page>.png as the X server shows
// it, the screen with the notice pop-up as <dir>/screen.png; then the program ends.
// --unskinned leaves the style sheet out, to compare with the plain toolkit.
#include "GalleryWindow.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/SkinStyleSheet.h"

#include <Lexa.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// Lets the window reach the X server and be drawn.
void settle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs the event loop until every shown window of the program, native children too, is on the
// screen, however long a loaded machine's X server takes to map them; false after two minutes.
bool waitExposed()
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        bool all = true;
        for (QWindow* w : QGuiApplication::allWindows())
            all = all && (!w->isVisible() || w->isExposed());
        if (all)
            return true;
        if (clock.elapsed() > 120000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

int takeShots(GalleryWindow& window, const QString& dir)
{
    if (!QDir().mkpath(dir))
        return 1;
    QScreen* screen = QGuiApplication::primaryScreen();
    for (const QString& page : window.pageNames()) {
        window.showPage(page);
        if (!waitExposed())
            return 1;
        window.repaint();
        settle(300);
        const QPixmap shot = screen->grabWindow(window.winId());
        if (!shot.save(dir + QStringLiteral("/") + page + QStringLiteral(".png")))
            return 1;
    }
    // The notice pop-up rises at the bottom right of the screen; it is shot once it has risen
    // and the X server has shown it, however long a loaded machine takes for that.
    window.showPage(QStringLiteral("dialogs"));
    AlertMessageBox::setTiming(600000, 50);
    AlertMessageBox::message(QStringLiteral("Snapshot saved to the capture folder."));
    AlertMessageBox::message(QStringLiteral("Playback request failed: the device is offline."));
    AlertMessageBox* box = AlertMessageBox::instance();
    QElapsedTimer clock;
    clock.start();
    while (box->isAnimating() || box->height() != AlertMessageBox::Height ||
           !box->windowHandle() || !box->windowHandle()->isExposed()) {
        if (clock.elapsed() > 120000)
            return 1;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Drawn and sent now: the screen is read after it on the same connection.
    box->repaint();
    settle(300);
    if (!screen->grabWindow(0).save(dir + QStringLiteral("/screen.png")))
        return 1;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QFont font(QStringLiteral("Lucida Grande"));
    font.setPixelSize(13);
    QApplication::setFont(font);
    LANGUAGE_SRC_Initial(QApplication::applicationDirPath().toUtf8().constData(), 1033);

    QString page, shotDir;
    bool skinned = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--unskinned"))
            skinned = false;
        else if (args.at(i) == QLatin1String("--page") && i + 1 < args.size())
            page = args.at(++i);
        else if (args.at(i) == QLatin1String("--shot") && i + 1 < args.size())
            shotDir = args.at(++i);
    }
    if (skinned && !SkinStyleSheet::apply(&app)) {
        std::fprintf(stderr, "gallery: the skin style sheet did not load\n");
        return 1;
    }

    GalleryWindow window;
    window.move(0, 0);
    if (!page.isEmpty() && !window.showPage(page)) {
        std::fprintf(stderr, "gallery: no page %s (%s)\n", qPrintable(page),
                     qPrintable(window.pageNames().join(QStringLiteral(", "))));
        return 2;
    }
    window.show();
    if (!shotDir.isEmpty()) {
        const int rc = takeShots(window, shotDir);
        LANGUAGE_SRC_Quit();
        return rc;
    }
    const int rc = app.exec();
    LANGUAGE_SRC_Quit();
    return rc;
}
