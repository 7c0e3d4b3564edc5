#include "KeyboardSteps.h"

#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"
#include "XDriver.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QWindow>

namespace {

// Counts the mouse presses a widget is given while it lives (a double-click's second too).
class PressCounter : public QObject
{
public:
    explicit PressCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            ++presses;
        return false;
    }
};

} // namespace

std::string TypeIntoField(XDriver& x, QLineEdit* edit, const char* text)
{
    x.AskWindowManager();
    if (!waitFor([&] { return x.WindowManagerAnswered(); }))
        return "the window manager did not answer";
    QWidget* window = edit->window();
    if (!waitFor([&] {
            return x.KeyboardFocus() == static_cast<unsigned long>(window->winId())
                   && QGuiApplication::focusWindow() == window->windowHandle();
        }))
        return "the keyboard did not come back; " + KeyboardHolder();
    const QPoint at = edit->mapToGlobal(edit->rect().center());
    PressCounter clicked(edit);
    x.Click(at.x(), at.y());
    if (!waitFor([&] { return clicked.presses > 0 && edit->hasFocus(); }))
        return "the click gave the field no keyboard focus; " + KeyboardHolder();
    // Two clicks in a row on the field select its text: End leaves the cursor after it.
    x.Press("End");
    x.Type(text);
    return std::string();
}
