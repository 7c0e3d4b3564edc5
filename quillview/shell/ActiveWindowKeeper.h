// Keeps the keyboard with the window the user works in when a short-lived window of the program
// goes: a wait box, a message box, any modal box shown and hidden again, however quickly.
//
// On X11 the toolkit asks for a shown modal window's activation once the server has mapped it,
// and takes its own _NET_ACTIVE_WINDOW request, which comes back to it through the root window,
// as the window's focus-in. A box hidden again before those answers came (a device that answers
// at once) was still taken as the window with the keyboard: the X input focus stayed on the main
// window, no focus event came to correct it, and keys went to the hidden box. Without a window
// manager, the X input focus falls back to the root window when the box that held it goes, and
// the program lost the keyboard altogether. The keeper, installed once for the process:
// - drops an activation that comes for a window already hidden;
// - when the window with the keyboard is hidden, and when the keyboard still ends on a hidden
//   window or leaves the program because the window that held it went, gives it back: to the
//   program's window that holds the X input focus, or, where the focus is nobody's or still the
//   gone window's, to the window the gone one was shown over (its transient parent, else the
//   last main window that had the keyboard and is still shown: shown over no other, and not a
//   tool window). A box shown without a window under it is such a window while it is up; the
//   one before it has the keyboard back once it goes. A focus held by another program's window
//   is left alone.
// - hands the X input focus of a box that goes, before the toolkit asks the server to unmap it,
//   to the window the box was shown over where that is still shown (for a box shown over none,
//   the last main window still shown: openbox gave the keyboard to another program's window). Left to the focus the box
//   took along, a window manager picks a window of its own choice: openbox never a tool window
//   (the backup panel under its folder box), so the main window had the keyboard while the tool
//   window stayed open, and the keeper took that for where the keyboard belonged. Where another
//   window of the program has the keyboard all the same when a box that went with it is hidden
//   or unmapped, the window the box was shown over takes it.
// A box may hold the X input focus for a moment the toolkit never sees and take it along as it
// goes. So each box that goes while the program has the keyboard (a window that could take the
// keyboard: not a tool tip, menu, pop-up or native child) is followed until the server has
// unmapped it; then, where the focus is nobody's, the keyboard comes back. Once that moment has
// passed, a focus that the user or another program moves anywhere, PointerRoot, None and the
// root included, is theirs.
//
// Threads: the GUI thread only.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

#include <QVector>

#include <cstdint>

class QWindow;

class ActiveWindowKeeper : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // Once per process, after the application object; on the X platform only (elsewhere, and on
    // later calls, nothing).
    static void Install();

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ActiveWindowKeeper(QObject* parent, std::uint32_t activeWindowAtom);
    void FocusWindowChanged(QWindow* window);
    // A box of the program goes (its Hide, before the unmap is sent).
    void Going(QWindow* window);
    // A box's visibility changes (before the toolkit asks the server to map or unmap it): one
    // that goes with the X input focus gives it to the window it was shown over (for one shown
    // over none, the last main window still shown).
    void VisibleChanged(bool visible);
    // Queued after a box went and after the server reported an unmap of one: the boxes the
    // server has unmapped are done with; where one of them left the keyboard with nobody, or
    // on a window that is gone, the keyboard comes back.
    void Settle();
    void QueueSettle();
    // Queued after a focus change that left the keyboard on a hidden window or nowhere.
    void GiveBack();
    // The keyboard back after `gone` (hidden, or null when deleted) had it: to the program's
    // window that holds the X input focus, else, where the focus is nobody's or still the gone
    // window's, to the window it was shown over; never from another program's window. `over`,
    // where given, is the window a box that went with the keyboard was shown over: while it is
    // shown, the keyboard goes to it also from another window of the program.
    void Restore(QWindow* gone, QWindow* over);
    // The window the gone one was shown over (its transient parent, or the next one down that
    // is still shown); null for none.
    static QWindow* ShownOver(QWindow* gone);
    // Where the toolkit should see the keyboard: the window it was shown over, else the last
    // main window that had it and is still shown; null when there is none.
    QWindow* WorkWindow(QWindow* gone) const;
    // The window, one shown over no other and not a tool window, has the keyboard.
    void NoteMainFocus(QWindow* window);

    const std::uint32_t m_ActiveWindowAtom;
    QPointer<QWindow> m_pFocus;      // the window that last had the keyboard
    // Those of them shown over no other and not tool windows, the latest last.
    QVector<QPointer<QWindow>> m_MainFocus;
    struct GoingWindow
    {
        std::uint32_t id;
        QPointer<QWindow> window;
        QPointer<QWindow> over;      // shown over, for a box that went with the keyboard
    };
    QVector<GoingWindow> m_Going;    // boxes hidden that the server may not have unmapped yet
    bool m_bGiveBackQueued;
    bool m_bSettleQueued;
};
