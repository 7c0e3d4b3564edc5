#include "WaitBoxKeyKeeper.h"

#include "WaitingDlg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

typedef QWindowSystemInterfacePrivate::WindowSystemEvent WindowSystemEvent;
typedef QWindowSystemInterfacePrivate::KeyEvent KeyEvent;

class WaitBoxKeyKeeper::Handler : public QWindowSystemEventHandler
{
public:
    explicit Handler(WaitBoxKeyKeeper& keeper) : m_Keeper(keeper) {}
    bool sendEvent(WindowSystemEvent* event) override;

private:
    // Where a key typed with no wait box up goes: a key aimed at a gone box goes to the window
    // it was shown over, one aimed at a window that the modal window with the keyboard blocks
    // goes to that one; false for one that goes nowhere (one that presses a button).
    static bool Aim(KeyEvent& event);
    // Whether the key is the dialog given the typing's: if so, it goes to it, waits for it, or,
    // a key that presses a button typed before any typing for it, goes nowhere.
    bool ForTypist(KeyEvent& event, QWindow* target);
    static Key KeyOf(const KeyEvent& event);
    // The key, one that presses a button, goes nowhere: so do the presses of its modifiers still
    // kept, and their releases to come (a lone Alt press and release would start the keyboard
    // mode of the window's menu bar).
    void DropModifiersOf(const KeyEvent& event);
    // Whether the key is the release of a modifier pressed with a key that went nowhere.
    bool DroppedModifierRelease(const KeyEvent& event);
    // Notes whether the key, given to the dialog given the typing, types into it.
    void NoteTypistKey(const KeyEvent& event);

    WaitBoxKeyKeeper& m_Keeper;
};

namespace {

QPointer<WaitBoxKeyKeeper>& TheKeeper()
{
    static QPointer<WaitBoxKeyKeeper> keeper;
    return keeper;
}

// The window's parent, else the window it was shown over.
QWindow* Up(const QWindow* window)
{
    return window->parent() ? window->parent() : window->transientParent();
}

// The modifier a modifier key holds down; none for any other key.
Qt::KeyboardModifier ModifierOf(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return Qt::MetaModifier;
    default:
        return Qt::NoModifier;
    }
}

} // namespace

void WaitBoxKeyKeeper::Install()
{
    Instance();
}

WaitBoxKeyKeeper* WaitBoxKeyKeeper::Instance()
{
    QPointer<WaitBoxKeyKeeper>& keeper = TheKeeper();
    if (!keeper && qApp)
        keeper = new WaitBoxKeyKeeper(qApp);
    return keeper;
}

void WaitBoxKeyKeeper::SendTypingTo(QWidget* dialog)
{
    WaitBoxKeyKeeper* keeper = Instance();
    if (!keeper)
        return;
    keeper->m_pTypist = dialog;
    keeper->m_bTypistTyped = false;
    // Its show hands it the keys that waited for it; its deletion drops them.
    dialog->installEventFilter(keeper);
    connect(dialog, &QObject::destroyed, keeper, &WaitBoxKeyKeeper::QueueHandOver);
}

QWidget* WaitBoxKeyKeeper::TakingTypist() const
{
    QWidget* typist = m_pTypist;
    return typist && typist->isVisible() && typist->windowHandle()
                   && QApplication::activeModalWidget() == typist
               ? typist
               : nullptr;
}

WaitBoxKeyKeeper::WaitBoxKeyKeeper(QObject* parent)
    : QObject(parent), m_pHandler(new Handler(*this)), m_bTypistTyped(false),
      m_bHandOverQueued(false)
{
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(m_pHandler.get());
}

WaitBoxKeyKeeper::~WaitBoxKeyKeeper()
{
    QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(m_pHandler.get());
}

WaitingDlg* WaitBoxKeyKeeper::ShownBox()
{
    auto* box = qobject_cast<WaitingDlg*>(QApplication::activeModalWidget());
    return box && box->isVisible() && box->windowHandle() ? box : nullptr;
}

WaitingDlg* WaitBoxKeyKeeper::BoxOf(const QWindow* window)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return qobject_cast<WaitingDlg*>(widget);
    return nullptr;
}

QWidget* WaitBoxKeyKeeper::ShownOver(const WaitingDlg* box)
{
    QWidget* parent = box->parentWidget();
    return parent ? parent->window() : nullptr;
}

bool WaitBoxKeyKeeper::Blocked(QWindow* window)
{
    // The toolkit's rule: a modal window blocks no window of its own (itself, its children and
    // the windows shown over it); an application-modal one blocks every other window, a
    // window-modal one the windows of its line (those it was shown over, and theirs).
    QWindow* modal = QGuiApplication::modalWindow();
    if (!modal || !window || window == modal
        || modal->isAncestorOf(window, QWindow::IncludeTransients))
        return false;
    if (modal->modality() == Qt::ApplicationModal)
        return true;
    for (QWindow* m = modal; m; m = Up(m))
        for (QWindow* w = window; w; w = Up(w))
            if (m == w)
                return true;
    return false;
}

bool WaitBoxKeyKeeper::Open(QWidget* window)
{
    return window && window->isVisible() && window->windowHandle()
           && !Blocked(window->windowHandle());
}

bool WaitBoxKeyKeeper::TakesTyping(const QWidget* window)
{
    const QWidget* focus = window->focusWidget();
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus)
           || qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus);
}

bool WaitBoxKeyKeeper::Handler::sendEvent(WindowSystemEvent* event)
{
    if (event->type != QWindowSystemInterfacePrivate::Key)
        return QWindowSystemEventHandler::sendEvent(event);
    auto* key = static_cast<KeyEvent*>(event);
    if (key->keyType != QEvent::KeyPress && key->keyType != QEvent::KeyRelease)
        return QWindowSystemEventHandler::sendEvent(event);
    if (DroppedModifierRelease(*key))
        return true;
    QWindow* target = key->window ? key->window.data() : QGuiApplication::focusWindow();

    if (WaitingDlg* box = ShownBox()) {
        const bool buttonKey = WaitingDlg::TakesKey(key->key, key->modifiers);
        QWidget* over = ShownOver(box);
        const bool forOver = target && over && target == over->windowHandle();
        // The box takes no keyboard: its keys come aimed at the window it covers.
        if (target == box->windowHandle() || (buttonKey && forOver)) {
            key->window = box->windowHandle();
            QWindowSystemEventHandler::sendEvent(event);
            if (buttonKey)
                DropModifiersOf(*key);
            else if (!event->eventAccepted)
                m_Keeper.Keep(KeyOf(*key), box);
            return true;
        }
        // A window the box does not block (a pop-up of its own) takes its keys.
        if (!target || !Blocked(target))
            return QWindowSystemEventHandler::sendEvent(event);
        // Only what was typed into the window it covers is that window's; a key typed into
        // another window the box blocks (a floating panel) is not the page's.
        if (forOver)
            m_Keeper.Keep(KeyOf(*key), box);
        return true;
    }
    if (ForTypist(*key, target))
        return true;
    if (!Aim(*key)) {
        DropModifiersOf(*key);
        return true;
    }
    // Behind the keys kept, which go first.
    if (m_Keeper.KeysGoFirst()) {
        m_Keeper.Keep(KeyOf(*key), For::Own);
        m_Keeper.QueueHandOver();
        return true;
    }
    return QWindowSystemEventHandler::sendEvent(event);
}

bool WaitBoxKeyKeeper::Handler::ForTypist(KeyEvent& event, QWindow* target)
{
    QWidget* typist = m_Keeper.m_pTypist;
    if (!typist)
        return false;
    const bool gone = !target || !target->isVisible();
    // A key that presses a button, typed before any typing for the dialog, was typed for the
    // question that went (Return twice): it presses nothing in the dialog. Once the dialog has
    // been given typing, such a key ends it (the Return after the password).
    const bool buttonKey = WaitingDlg::TakesKey(event.key, event.modifiers);
    if (QWidget* taking = m_Keeper.TakingTypist()) {
        QWindow* window = taking->windowHandle();
        if (target == window) {
            NoteTypistKey(event);
            return false;
        }
        if (!(gone || Blocked(target)))
            return false;
        if (buttonKey && !m_Keeper.m_bTypistTyped) {
            DropModifiersOf(event);
            return true;
        }
        NoteTypistKey(event);
        if (m_Keeper.KeysGoFirst()) {
            m_Keeper.Keep(KeyOf(event), For::Typist);
            m_Keeper.QueueHandOver();
            return true;
        }
        event.window = window;
        QWindowSystemEventHandler::sendEvent(&event);
        return true;
    }
    // Typed after the question that leads to the dialog went, before the dialog is up.
    if (typist->isVisible() || !gone)
        return false;
    if (buttonKey && !m_Keeper.m_bTypistTyped) {
        DropModifiersOf(event);
        return true;
    }
    NoteTypistKey(event);
    m_Keeper.Keep(KeyOf(event), For::Typist);
    return true;
}

bool WaitBoxKeyKeeper::Handler::Aim(KeyEvent& event)
{
    QWindow* target = event.window;
    if (!target)
        return true;
    if (target->isVisible()) {
        // A window manager may pass the keyboard through a window that the active modal window
        // blocks on its way to that one (a click on the window under a box that opened without
        // the keyboard): the toolkit, which has given the modal window the keyboard already,
        // would drop a key typed meanwhile.
        QWindow* focus = QGuiApplication::focusWindow();
        if (focus && focus == QGuiApplication::modalWindow() && Blocked(target))
            event.window = focus;
        return true;
    }
    WaitingDlg* gone = BoxOf(target);
    if (!gone)
        return true;
    // The box's own key, handled after the box went, is not the page's.
    if (WaitingDlg::TakesKey(event.key, event.modifiers))
        return false;
    if (QWidget* over = ShownOver(gone))
        if (Open(over))
            event.window = over->windowHandle();
    return true;
}

WaitBoxKeyKeeper::Key WaitBoxKeyKeeper::Handler::KeyOf(const KeyEvent& event)
{
    return {For::Own,        nullptr,       event.window, event.timestamp, event.keyType,
            event.key,       event.modifiers, event.unicode, event.repeat,  event.repeatCount};
}

void WaitBoxKeyKeeper::Keep(Key key, WaitingDlg* box)
{
    key.kept = For::Covered;
    key.to = ShownOver(box);
    box->installEventFilter(this);
    connect(box, &QObject::destroyed, this, &WaitBoxKeyKeeper::QueueHandOver,
            Qt::UniqueConnection);
    m_Kept.append(key);
}

void WaitBoxKeyKeeper::Keep(Key key, For kept)
{
    key.kept = kept;
    if (kept == For::Typist)
        key.to = m_pTypist;
    m_Kept.append(key);
}

bool WaitBoxKeyKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        watched->removeEventFilter(this);
        QueueHandOver();
    } else if (event->type() == QEvent::Show && watched == m_pTypist) {
        QueueHandOver();
    }
    return false;
}

void WaitBoxKeyKeeper::QueueHandOver()
{
    if (m_bHandOverQueued)
        return;
    m_bHandOverQueued = true;
    // Posted: it runs once what hid the box (a save's end, which shows the next page) has run.
    QMetaObject::invokeMethod(this, &WaitBoxKeyKeeper::HandOver, Qt::QueuedConnection);
}

void WaitBoxKeyKeeper::HandOver()
{
    m_bHandOverQueued = false;
    // From the first key that may go each time: a key handed over may run a loop of its own,
    // in which keys are kept and handed over.
    for (;;) {
        // Another wait box came up: the keys wait for that one to go.
        if (WaitingDlg* box = ShownBox()) {
            box->installEventFilter(this);
            return;
        }
        int first = 0;
        while (first < m_Kept.size() && WaitsForTypist(m_Kept.at(first)))
            ++first;
        if (first == m_Kept.size())
            return;
        const Key k = m_Kept.takeAt(first);
        QWindow* window = k.window;
        if (k.kept == For::Covered) {
            if (!Open(k.to) || !TakesTyping(k.to))
                continue;
            window = k.to->windowHandle();
        } else if (k.kept == For::Typist) {
            if (!k.to || k.to != TakingTypist())
                continue;
            window = k.to->windowHandle();
        }
        if (!window)
            continue;
        // Delivered at once, so never seen here again.
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
            window, k.timestamp, k.type, k.key, k.modifiers, k.text, k.repeat, k.count);
    }
}

bool WaitBoxKeyKeeper::WaitsForTypist(const Key& key)
{
    return key.kept == For::Typist && key.to && !key.to->isVisible();
}

bool WaitBoxKeyKeeper::KeysGoFirst() const
{
    for (const Key& k : m_Kept)
        if (!WaitsForTypist(k))
            return true;
    return false;
}

void WaitBoxKeyKeeper::Handler::NoteTypistKey(const KeyEvent& event)
{
    if (event.keyType != QEvent::KeyPress)
        return;
    if (WaitingDlg::TakesKey(event.key, event.modifiers))
        m_Keeper.m_bTypistTyped = false;
    else if (!event.unicode.isEmpty() && event.unicode.at(0).isPrint())
        m_Keeper.m_bTypistTyped = true;
}

void WaitBoxKeyKeeper::Handler::DropModifiersOf(const KeyEvent& event)
{
    if (event.keyType != QEvent::KeyPress)
        return;
    for (const Qt::KeyboardModifier modifier :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        if (!(event.modifiers & modifier))
            continue;
        m_Keeper.m_DroppedModifiers |= modifier;
        // The press still kept goes too: the last one of the modifier's keys, unless released.
        for (int i = m_Keeper.m_Kept.size() - 1; i >= 0; --i) {
            const Key& k = m_Keeper.m_Kept.at(i);
            if (ModifierOf(k.key) != modifier)
                continue;
            if (k.type == QEvent::KeyPress)
                m_Keeper.m_Kept.removeAt(i);
            break;
        }
    }
}

bool WaitBoxKeyKeeper::Handler::DroppedModifierRelease(const KeyEvent& event)
{
    const Qt::KeyboardModifier modifier = ModifierOf(event.key);
    if (!(m_Keeper.m_DroppedModifiers & modifier))
        return false;
    // A new press of it is paired with its own release.
    m_Keeper.m_DroppedModifiers &= ~modifier;
    return event.keyType == QEvent::KeyRelease;
}
