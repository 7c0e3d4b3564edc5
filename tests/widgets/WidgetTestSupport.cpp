/*
 * Gives the widget tests one shared application, waits, synthetic input, picture and screen
 * comparisons, and a log of Qt's messages. The application is built on the first call of
 * widgetTestApp and handed out again after that. MessageLog works through two file-wide pointers,
 * because a Qt message handler is a plain function with no object of its own. The screen checks
 * build on each other: greenOutside and shownOnScreen both read their pixels through screenImage.
 */
#include "WidgetTestSupport.h"

#include "BoxAnswerer.h"

#include "widgets/SkinStyleSheet.h"

#include <Lexa.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

namespace {

// Null while no log lives; collect then drops the message.
QStringList* g_messages = nullptr;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (g_messages)
        g_messages->append(message);
}

} // namespace

MessageLog::MessageLog()
{
    // The list exists before the handler is installed, so the first message already finds it.
    g_messages = new QStringList;
    g_previous = qInstallMessageHandler(collect);
}

MessageLog::~MessageLog()
{
    // The handler goes back first; a message arriving after the delete would otherwise be appended
    // to a freed list.
    qInstallMessageHandler(g_previous);
    delete g_messages;
    g_messages = nullptr;
}

QStringList MessageLog::messages() const
{
    return g_messages ? *g_messages : QStringList();
}

QStringList MessageLog::styleProblems() const
{
    QStringList problems;
    for (const QString& m : messages()) {
        // One match is enough, so a message such as "Could not parse application stylesheet" is
        // listed once.
        if (m.contains(QLatin1String("style"), Qt::CaseInsensitive) ||
            m.contains(QLatin1String("parse"), Qt::CaseInsensitive) ||
            m.contains(QLatin1String("pixmap"), Qt::CaseInsensitive) ||
            m.contains(QLatin1String("Could not"), Qt::CaseInsensitive))
            problems << m;
    }
    return problems;
}

QApplication* widgetTestApp()
{
    // QApplication keeps a reference to argc and the argv pointers as long as it lives, so they
    // must be static.
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        QFont font(QStringLiteral("Lucida Grande"));
        font.setPixelSize(13);
        QApplication::setFont(font);
        LANGUAGE_SRC_Initial(QV_APP_DIR, 1033);
        SkinStyleSheet::apply(a);
        return a;
    }();
    return app;
}

bool waitFor(const std::function<bool()>& done)
{
    // The bound is only against hanging: a loaded machine running the sanitizers takes seconds
    // where an idle one takes milliseconds.
    return WaitGuarded(done, 60000);
}

void whenModalShown(const std::function<void(QWidget*)>& act)
{
    BoxAnswerer::ForThisTest(nullptr, act);
}

void typeKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

void sendMouse(QWidget* widget, int type, const QPoint& local, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(QEvent::Type(type), QPointF(local), QPointF(widget->mapToGlobal(local)), button,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

bool itemShowsPicture(QTreeWidgetItem* item, const char* path)
{
    const QImage expected(QString::fromLatin1(path));
    const QIcon icon = item->icon(0);
    // Images of different formats do not compare equal, hence the conversion on both sides.
    return !icon.isNull()
        && icon.pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32)
               == expected.convertToFormat(QImage::Format_ARGB32);
}

QImage screenImage(QWidget* widget)
{
    // Window 0 means the whole screen, so the widget's corner is needed in global coordinates.
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

int greenOutside(QWidget* widget, const QRect& keep)
{
    const QImage image = screenImage(widget);
    int green = 0;
    // The mask drops the alpha byte: 0xFF00FF00 becomes 0x00FF00.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            green += (image.pixel(x, y) & 0xFFFFFF) == 0x00FF00 && !keep.contains(x, y);
    return green;
}

bool shownOnScreen(QWidget* window)
{
    const QImage own = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage screen = screenImage(window);
    if (own.isNull() || screen.size() != own.size())
        return false;
    long same = 0;
    for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
            same += own.pixel(x, y) == screen.pixel(x, y);
    // In whole numbers: a window of 100 by 50 pixels needs 4500 equal ones out of 5000.
    return same * 10 >= 9L * own.width() * own.height();
}
