#include "WaitBoxKeyKeeper.h"

#include "WaitingDlg.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

#include <private/qguiapplication_p.h>

typedef QWindowSystemInterfacePrivate::WindowSystemEvent WindowSystemEvent;
typedef QWindowSystemInterfacePrivate::KeyEvent KeyEvent;

void WaitBoxKeyKeeper::Install()
{
    static QPointer<WaitBoxKeyKeeper> keeper;
    if (keeper || !qApp)
        return;
    keeper = new WaitBoxKeyKeeper(qApp);
}

WaitBoxKeyKeeper::WaitBoxKeyKeeper(QObject* parent) : QObject(parent), m_bHandOverQueued(false)
{
    QWindowSystemInterfacePrivate::installWindowSystemEventHandler(this);
}

WaitBoxKeyKeeper::~WaitBoxKeyKeeper()
{
    QWindowSystemInterfacePrivate::removeWindowSystemEventhandler(this);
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

bool WaitBoxKeyKeeper::Open(QWidget* window)
{
    return window && window->isVisible() && window->windowHandle()
           && !QGuiApplicationPrivate::instance()->isWindowBlocked(window->windowHandle());
}

bool WaitBoxKeyKeeper::TakesTyping(const QWidget* window)
{
    const QWidget* focus = window->focusWidget();
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus)
           || qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus);
}

bool WaitBoxKeyKeeper::sendEvent(WindowSystemEvent* event)
{
    if (event->type != QWindowSystemInterfacePrivate::Key)
        return QWindowSystemEventHandler::sendEvent(event);
    auto* key = static_cast<KeyEvent*>(event);
    if (key->keyType != QEvent::KeyPress && key->keyType != QEvent::KeyRelease)
        return QWindowSystemEventHandler::sendEvent(event);
    QWindow* target = key->window ? key->window.data() : QGuiApplication::focusWindow();

    if (WaitingDlg* box = ShownBox()) {
        if (target == box->windowHandle()) {
            QWindowSystemEventHandler::sendEvent(event);
            if (!event->eventAccepted && !WaitingDlg::IsOwnKey(key->key, key->modifiers))
                Keep(*key, box);
            return true;
        }
        // A window the box does not block (a pop-up of its own) takes its keys.
        if (!target || !QGuiApplicationPrivate::instance()->isWindowBlocked(target))
            return QWindowSystemEventHandler::sendEvent(event);
        if (!WaitingDlg::IsOwnKey(key->key, key->modifiers))
            Keep(*key, box);
        return true;
    }
    Aim(*key);
    // Behind the keys kept, which go first.
    if (!m_Kept.isEmpty()) {
        Keep(*key, nullptr);
        QueueHandOver();
        return true;
    }
    return QWindowSystemEventHandler::sendEvent(event);
}

void WaitBoxKeyKeeper::Aim(KeyEvent& event)
{
    QWindow* target = event.window;
    if (!target || target->isVisible())
        return;
    if (WaitingDlg* gone = BoxOf(target))
        if (QWidget* over = ShownOver(gone))
            if (Open(over))
                event.window = over->windowHandle();
}

void WaitBoxKeyKeeper::Keep(const KeyEvent& event, WaitingDlg* box)
{
    QWidget* over = nullptr;
    if (box) {
        over = ShownOver(box);
        box->installEventFilter(this);
        connect(box, &QObject::destroyed, this, &WaitBoxKeyKeeper::QueueHandOver,
                Qt::UniqueConnection);
    }
    m_Kept.append({box != nullptr, over, box ? nullptr : event.window.data(), event.timestamp,
                   event.keyType, event.key, event.modifiers, event.nativeScanCode,
                   event.nativeVirtualKey, event.nativeModifiers, event.unicode, event.repeat,
                   event.repeatCount});
}

bool WaitBoxKeyKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Hide) {
        watched->removeEventFilter(this);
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
    while (!m_Kept.isEmpty()) {
        // Another wait box came up: the keys wait for that one to go.
        if (WaitingDlg* box = ShownBox()) {
            box->installEventFilter(this);
            return;
        }
        const Key k = m_Kept.takeFirst();
        QWindow* window = k.window;
        if (k.waited) {
            if (!Open(k.over) || !TakesTyping(k.over))
                continue;
            window = k.over->windowHandle();
        }
        KeyEvent event(window, k.timestamp, k.type, k.key, k.modifiers, k.nativeScanCode,
                       k.nativeVirtualKey, k.nativeModifiers, k.text, k.repeat, k.count);
        QWindowSystemEventHandler::sendEvent(&event);
    }
}
