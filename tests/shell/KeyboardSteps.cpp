/*
 * Drives fields and pages as a user would and reports where the keyboard ends up. Steps that can
 * fail return a text, empty on success, and focus failures add KeyboardHolder() to show who had
 * the keys. Clicks on fields and typed keys go through the X server, while Cancel is clicked
 * through QTest. The X server and the toolkit learn of focus changes at different times, so the
 * focus checks ask both.
 */
#include "KeyboardSteps.h"

#include "ShellTestSupport.h"
#include "WidgetTestSupport.h"
#include "XDriver.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/WaitingDlg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

// Counts the mouse presses a widget is given while it lives (a double-click's second too).
class PressCounter : public QObject
{
public:
    // The widget is also the parent, so a counter on the stack must go before its widget does.
    explicit PressCounter(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt delivers the second press of a quick pair as a double-click instead of a press, so
        // counting presses alone would miss a click that follows another closely.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            ++presses;
        // False passes the event on, so the widget still reacts to the click that was counted.
        return false;
    }
};

// A visible button of that name on the page round the widget.
QWidget* PageButton(QWidget* inside, const char* name)
{
    // Climbs one parent at a time, so the nearest ancestor with a visible match wins over the same
    // name further out in the window.
    for (QWidget* w = inside; w; w = w->parentWidget())
        for (QWidget* button : w->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (button->isVisible())
                return button;
    return nullptr;
}

// Waits until the toolkit says that no window of the program has the keyboard after `move`, and
// lets the events that follow run. Returns what `move` found wrong, or that the program never
// saw the keyboard go, or an empty text.
std::string KeyboardLeavesAfter(const std::function<std::string()>& move)
{
    // Latched: once the keyboard has gone, a later return does not clear it, so callers must check
    // afterwards who has it.
    bool lost = false;
    // Connected before the move, because a move that waits can run the event loop and the loss may
    // be signalled inside it.
    const QMetaObject::Connection seen = QObject::connect(
        qApp, &QGuiApplication::focusWindowChanged, [&](QWindow* now) { lost = lost || !now; });
    std::string failed = move();
    if (failed.empty() && !waitFor([&] { return lost; }))
        failed = "the program never saw the keyboard go; " + KeyboardHolder();
    // The slot refers to a local variable, so it is cut off before either return.
    QObject::disconnect(seen);
    if (!failed.empty())
        return failed;
    // A give-back is queued by the focus change: it has run after these.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return std::string();
}

} // namespace

bool IsReadyPage(QWidget* window)
{
    // A window with no wait box at all counts as ready too, which is why ShownReady also wants the
    // widget visible.
    for (WaitingDlg* box : window->findChildren<WaitingDlg*>())
        if (box->isVisible())
            return false;
    return true;
}

QLineEdit* ReadyField(QWidget* window, const char* name)
{
    return ShownReady<QLineEdit>(window, name);
}

void ClickOn(XDriver& x, QWidget* widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    x.Click(at.x(), at.y());
}

std::string TypeIntoField(XDriver& x, QLineEdit* edit, const char* text)
{
    x.AskWindowManager();
    if (!waitFor([&] { return x.WindowManagerAnswered(); }))
        return "the window manager did not answer";
    QWidget* window = edit->window();
    // Keys sent before both sides agree could go to another window or be dropped.
    if (!waitFor([&] {
            return x.KeyboardFocus() == static_cast<unsigned long>(window->winId())
                   && QGuiApplication::focusWindow() == window->windowHandle();
        }))
        return "the keyboard did not come back; " + KeyboardHolder();
    // Focus alone would prove nothing when the field already had it; the counted press shows that
    // this click arrived, so it cannot land later and move the cursor between keys.
    PressCounter clicked(edit);
    ClickOn(x, edit);
    if (!waitFor([&] { return clicked.presses > 0 && edit->hasFocus(); }))
        return "the click gave the field no keyboard focus; " + KeyboardHolder();
    // Two clicks in a row on the field select its text: End leaves the cursor after it.
    x.Press("End");
    // Returns once the keys are sent, not when the field has them; the caller waits for the text.
    x.Type(text);
    return std::string();
}

bool HasKeyboard(XDriver& x, QWidget* window)
{
    return x.KeyboardFocus() == static_cast<unsigned long>(window->winId())
           && QGuiApplication::focusWindow() == window->windowHandle();
}

std::string TypeIntoPageField(XDriver& x, QWidget* window, unsigned int command, unsigned int node,
                              const char* field, const char* text)
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(command, node, _tagFunc_Page_Jump_Param());
    QLineEdit* edit = nullptr;
    if (!waitFor([&] { return (edit = ReadyField(window, field)) != nullptr; }))
        return "the page did not show its field";
    // Read before typing, with the new text at the end: a field holding "80" and given "1" must
    // come to read "801".
    const QString expected = edit->text() + QString::fromLatin1(text);
    const std::string failed = TypeIntoField(x, edit, text);
    if (!failed.empty())
        return failed;
    if (!waitFor([&] { return edit->text() == expected; }))
        return "the field reads \"" + edit->text().toStdString() + "\", not \"" + expected.toStdString()
               + "\"; " + KeyboardHolder();
    QWidget* cancel = PageButton(edit, "cancelButton");
    if (!cancel)
        return "the page has no Cancel button";
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The field is read after the click, so this relies on Cancel hiding the page and not deleting
    // it at once.
    if (!waitFor([&] { return !edit->isVisible(); }))
        return "Cancel did not leave the page";
    return std::string();
}

std::string MoveFocusAway(XDriver& x, unsigned long focus)
{
    const std::string failed = KeyboardLeavesAfter([&] {
        x.SetInputFocus(focus);
        return std::string();
    });
    if (!failed.empty())
        return failed;
    // Compared as a plain number, so 0 (none) and 1 (the pointer's root) are checked just like a
    // window's id.
    if (x.KeyboardFocus() != focus)
        return "the program took the keyboard back; " + KeyboardHolder();
    if (QGuiApplication::focusWindow())
        return "a window of the program has the keyboard again; " + KeyboardHolder();
    return std::string();
}

std::string ClickAway(XDriver& x, unsigned long other)
{
    if (!x.HasWindowManager())
        return MoveFocusAway(x, other);
    const std::string failed = KeyboardLeavesAfter([&] {
        // Raised before the click lands: the manager handles requests in turn.
        x.Raise(other);
        x.AskWindowManager();
        if (!waitFor([&] { return x.WindowManagerAnswered(); }))
            return std::string("the window manager did not answer");
        // Read only after the manager has answered, so the frame is the one in place after the
        // raise.
        const QRect frame = x.FrameOf(other);
        x.Click(frame.center().x(), frame.center().y());
        return std::string();
    });
    if (!failed.empty())
        return failed;
    // Asked again because the click itself passes through the manager; checking sooner could read
    // the focus from before it.
    x.AskWindowManager();
    if (!waitFor([&] { return x.WindowManagerAnswered(); }))
        return "the window manager did not answer";
    QCoreApplication::processEvents();
    if (x.KeyboardFocus() != other)
        return "the keyboard is not the other program's; " + KeyboardHolder();
    if (QGuiApplication::focusWindow())
        return "a window of the program has the keyboard again; " + KeyboardHolder();
    return std::string();
}

void OpenPage(unsigned int command, unsigned int node)
{
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(command, node, _tagFunc_Page_Jump_Param());
}

bool LeavePage(QWidget* inside)
{
    QWidget* page = inside->parentWidget();
    // Unlike PageButton, this takes the first ancestor holding such a button even if the button is
    // hidden.
    while (page && !page->findChild<QPushButton*>(QStringLiteral("cancelButton")))
        page = page->parentWidget();
    if (!page)
        return false;
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
    return waitFor([&] { return !inside->isVisible(); });
}

std::string FocusName()
{
    // Null when no widget of this program has the focus, even if another program has the keyboard.
    const QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return "nothing";
    return focus->objectName().isEmpty() ? std::string(focus->metaObject()->className())
                                         : focus->objectName().toStdString();
}
