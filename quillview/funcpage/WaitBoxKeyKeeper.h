// Keeps the keys typed while a wait box is up and hands them, in the order typed, to the window
// the box was shown over once it has gone: keys typed at once after a page's OK land in the
// field of the page that the save leads to (the Add a Device form back from the area page).
//
// The box is modal, and the toolkit drops every key it would deliver to a window the box blocks:
// keys typed with the OK, already on their way to the page's window as the box opens, and all
// keys typed while it is up, since the box takes no keyboard (the keyboard stays with the window
// it covers, or with the program the user gave it to). The keeper sees each key of the window
// system before the toolkit delivers it:
// - while a wait box is the active modal window, a key that presses a button
//   (WaitingDlg::TakesKey) goes to the box, whether aimed at the box or at the window it was
//   shown over, and is never kept (a Return typed twice presses no OK on the page that follows);
//   another key for the box goes to it and is kept when the box does not take it; another key
//   for the window it was shown over is kept. A key for another window the box blocks (a
//   floating panel) goes nowhere, as the toolkit would have it;
// - once the box has gone, and what hid it has run (the save's end shows the next page), the kept
//   keys go to the window it was shown over, each while that window is shown, no modal box
//   blocks it and its keyboard is in a field that takes typing; else the key is dropped, as
//   before (a Space typed during the wait clicks no button of the next page). Keys that come
//   meanwhile wait behind them;
// - a key that the window system still aims at a gone box goes to the window it was shown
//   over, but for a key that presses a button, which goes nowhere;
// - a key that the window system aims at a window that the active modal window blocks, once the
//   toolkit has given that modal window the keyboard, goes to it: a window manager may pass the
//   keyboard through the blocked window on its way to the box (a click on the window under a box
//   that opened without the keyboard). A key typed before the box has the keyboard (a Return
//   typed twice) still goes nowhere;
// - a key that presses a button and goes nowhere takes its modifiers with it: their presses still
//   kept go, and so do their releases (a lone Alt press and release starts the keyboard mode of
//   the window's menu bar, which then takes the keys typed next).
// A dialog may take the typing of its time (SendTypingTo): while it is the active modal window,
// keys for the windows it blocks, or for a window already gone, go to it. Typing that follows
// the question that opened it, before the window manager has given it the keyboard, lands in
// its field: keys aimed at a gone window are held for the dialog until it shows, and keys for
// the windows that are up (the question) go to them meanwhile. A key that presses a button, so
// handed on before the dialog has been given any typing, was typed for the question (Return
// twice) and goes nowhere; after typing, it is the dialog's (the Return after the password).
// Installed once for the process by the main window as it is made, the first wait box, or the
// first dialog given the typing.
//
// The keys are seen through the toolkit's window-system event handler, a private interface: the
// toolkit drops a key for a blocked window before any public hook sees it. The rest is public:
// which window is blocked is read off the modal window, and kept keys are handed on as new keys
// of the window system, delivered at once.
//
// Threads: the GUI thread only (the toolkit hands the window system's events to it there).
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <memory>

class QWidget;
class QWindow;
class WaitingDlg;

class WaitBoxKeyKeeper : public QObject
{
public:
    static void Install();
    // Keys for the windows the dialog blocks, or for a gone window, go to the dialog while it is
    // the active modal window; until it is shown, those for a gone window wait for it. A key that
    // presses a button goes so only after typing. One dialog at a time, the last one given.
    static void SendTypingTo(QWidget* dialog);
    ~WaitBoxKeyKeeper() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window-system event handler, which sees the keys (the source).
    class Handler;

    enum class For
    {
        Covered, // typed while a box was up: for the window the box was shown over
        Typist,  // for the dialog given the typing
        Own,     // typed after a box went, behind the keys kept: for the window typed into
    };

    struct Key
    {
        For kept;
        QPointer<QWidget> to;     // the window covered, or the dialog given the typing
        QPointer<QWindow> window; // the window typed into
        ulong timestamp;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        bool repeat;
        ushort count;
    };

    explicit WaitBoxKeyKeeper(QObject* parent);
    static WaitBoxKeyKeeper* Instance();
    // Keeps the key for the window the box was shown over, the box watched until it goes.
    void Keep(Key key, WaitingDlg* box);
    void Keep(Key key, For kept);
    // The dialog given the typing while it is the active modal window; null for none.
    QWidget* TakingTypist() const;
    void QueueHandOver();
    void HandOver();
    // Whether the key waits for the dialog given the typing to come up; the keys for any other
    // window go on meanwhile.
    static bool WaitsForTypist(const Key& key);
    // Whether kept keys are to go before one that comes now.
    bool KeysGoFirst() const;
    // The wait box that is the active modal window; null for none.
    static WaitingDlg* ShownBox();
    // The wait box of the window, shown or not; null for none.
    static WaitingDlg* BoxOf(const QWindow* window);
    // The window the box was shown over; null for none.
    static QWidget* ShownOver(const WaitingDlg* box);
    // Whether the modal window shown last blocks the window.
    static bool Blocked(QWindow* window);
    // Whether keys may go to the window: shown, and blocked by no modal box.
    static bool Open(QWidget* window);
    // Whether the window's keyboard is in a field that takes typing.
    static bool TakesTyping(const QWidget* window);

    std::unique_ptr<Handler> m_pHandler;
    QVector<Key> m_Kept;
    QPointer<QWidget> m_pTypist;
    bool m_bTypistTyped;                    // the last key pressed for it typed a character
    Qt::KeyboardModifiers m_DroppedModifiers; // pressed with a key that went nowhere
    bool m_bHandOverQueued;
};
