// Keeps the keys typed while a wait box is up and hands them, in the order typed, to the window
// the box was shown over once it has gone: keys typed at once after a page's OK land in the
// field of the page that the save leads to (the Add a Device form back from the area page).
//
// The box is modal, and the toolkit drops every key it would deliver to a window the box blocks:
// keys typed with the OK, already on their way to the page's window as the box opens, and those
// typed before the box has the keyboard (a window manager activates it a round trip later). The
// box itself takes only its own keys (WaitingDlg::IsOwnKey). The keeper sees each key of the
// window system before the toolkit delivers it:
// - while a wait box is the active modal window, a key for the box goes to it, and is kept when
//   the box does not take it; a key for a window the box blocks is kept, unless it is one of the
//   box's own keys, which goes nowhere as before (a Return typed twice presses no OK on the page
//   that follows);
// - once the box has gone, and what hid it has run (the save's end shows the next page), the kept
//   keys go to the window it was shown over, each while that window is shown, no other modal box
//   blocks it and its keyboard is in a field that takes typing; else the key is dropped, as
//   before (a Space typed during the wait clicks no button of the next page). Keys that come
//   meanwhile wait behind them;
// - a key that the window system still aims at the gone box (the keyboard is on its way back)
//   goes to the window it was shown over.
// Installed once for the process by the first wait box.
//
// Threads: the GUI thread only (the toolkit hands the window system's events to it there).
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <qpa/qwindowsysteminterface_p.h>

class QWidget;
class QWindow;
class WaitingDlg;

class WaitBoxKeyKeeper : public QObject, public QWindowSystemEventHandler
{
public:
    static void Install();
    ~WaitBoxKeyKeeper() override;

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Key
    {
        bool waited;              // typed while a box was up
        QPointer<QWidget> over;   // then: the window the box was shown over
        QPointer<QWindow> window; // else: the window it was typed into
        ulong timestamp;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 nativeScanCode;
        quint32 nativeVirtualKey;
        quint32 nativeModifiers;
        QString text;
        bool repeat;
        ushort count;
    };

    explicit WaitBoxKeyKeeper(QObject* parent);
    // Keeps the key for the window the box was shown over, the box watched until it goes; with
    // no box, one typed after, for its own window.
    void Keep(const QWindowSystemInterfacePrivate::KeyEvent& event, WaitingDlg* box);
    // Where a key typed with no wait box up goes: a key aimed at a gone box goes to the window
    // it was shown over.
    static void Aim(QWindowSystemInterfacePrivate::KeyEvent& event);
    void QueueHandOver();
    void HandOver();
    // The wait box that is the active modal window; null for none.
    static WaitingDlg* ShownBox();
    // The wait box of the window, shown or not; null for none.
    static WaitingDlg* BoxOf(const QWindow* window);
    // The window the box was shown over; null for none.
    static QWidget* ShownOver(const WaitingDlg* box);
    // Whether keys may go to the window: shown, and blocked by no modal box.
    static bool Open(QWidget* window);
    // Whether the window's keyboard is in a field that takes typing.
    static bool TakesTyping(const QWidget* window);

    QVector<Key> m_Kept;
    bool m_bHandOverQueued;
};
