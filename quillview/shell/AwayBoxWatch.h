// Follows a modal box of the program (a wait box, a message box) as it shows and maps, for a user
// who may be at another program: the toolkit handles a map's notice after the native filters,
// and asks then for the box's activation. Made by PageActivation::LeaveOtherProgramsKeyboard, one
// per box, a child of the box.
//
// Threads: the GUI thread only.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class QWidget;
struct xcb_connection_t;

class AwayBoxWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    // On the program's own connection to the X server.
    AwayBoxWatch(QWidget* box, xcb_connection_t* c);
    ~AwayBoxWatch() override;

    // Before the box maps. The toolkit asks for the keyboard as it maps a modal box, and a
    // window manager may give it then (openbox takes every request for a window's activation as
    // the user's): a box that takes the keyboard, shown while another program has it, takes none
    // until the user comes back to the program.
    void Prepare();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    bool TakesKeyboard() const;
    // The box takes no keyboard while the user is away (its window's input hint says so to a
    // window manager; the toolkit ignores requests for its activation), and takes it again once
    // the user is back.
    void SetAway(bool away);
    // The window manager's request for the user's attention (_NET_WM_STATE_DEMANDS_ATTENTION),
    // added or taken back.
    void AskForAttention(bool ask);
    // Whether the event shows the user back at the program: a click or a key on one of its
    // windows, or the X input focus come to one of them (where the toolkit hands it on to the
    // modal box); seen before the toolkit handles it.
    bool Back(std::uint8_t type, const void* event) const;
    // Once the toolkit has handled the map (and sent its request for the keyboard).
    void Mapped(std::uint32_t other);
    void SetFocus(std::uint32_t window);

    QWidget* m_pBox;
    xcb_connection_t* m_pConnection;
    const std::uint8_t m_XInputOpcode; // 0 without the extension
    bool m_bAway;            // shown while another program had the keyboard, the user not back yet
    bool m_bAttentionAsked;  // of the window manager, while away
};
