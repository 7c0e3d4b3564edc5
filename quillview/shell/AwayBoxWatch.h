// Follows a modal box of the program (a wait box, a message box) shown while the user is at
// another program, the one with the keyboard: the box shows over the client and leaves the client
// where it stands, under that program. Made by PageActivation::LeaveOtherProgramsKeyboard, one per
// box, a child of the box.
//
// The toolkit asks the window manager to activate a modal box once it hears of its map, and a
// manager takes that for the user's request (openbox raises the client over the program with the
// keyboard, and gives the box what focus its input hint allows). While the user is away the
// toolkit does not hear of the box's map: the watch holds the notice back from it, tells it the
// box's place meanwhile (WindowPlaceKeeper), draws the box's picture (the toolkit draws only into a
// window it knows mapped), and hands the notice over once the user is back, when
// the toolkit asks for the activation it would have asked for. A box that takes the keyboard takes
// none meanwhile (its input hint says so) and asks the window manager for the user's attention
// instead. The user is back with a click or a key on a window of the program, the X input focus
// come to one of them, or the window manager's offer of the keyboard to the box (WM_TAKE_FOCUS)
// made after it has mapped the box: the user's choice through its window switcher, a task bar or
// a pager. The box then has the keyboard at once, and the request for attention is taken back.
// A box that takes the keyboard, shown while the program has it, takes it as before.
//
// Threads: the GUI thread only.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>

class QTimer;
class QWidget;
struct xcb_connection_t;

class AwayBoxWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    // On the program's own connection to the X server.
    AwayBoxWatch(QWidget* box, xcb_connection_t* c);
    ~AwayBoxWatch() override;

    // As the box shows, before it maps: the user is away while another program has the
    // keyboard. Does nothing for a box not shown yet.
    void Prepare();

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    bool TakesKeyboard() const;
    // Away: a box that takes the keyboard takes none. Back: it takes it again, the request for
    // attention is taken back, and the toolkit hears of a map held meanwhile.
    void SetAway(bool away);
    // The box's map held from the toolkit: its place told, and for a box that takes the keyboard
    // the user's attention asked and a question sent after the map.
    void HoldMap();
    // The held notice, sent to the box itself: the toolkit hears of it behind the event that
    // brought the user back.
    void HandOverMap();
    // The notice handed over at once, behind a change of a property of the box's: the toolkit
    // takes the time of that change, the server's present one, for its own, and its request for
    // the box's activation carries it. Its own time is that of the last event it read, which a
    // window manager may take for stale: metacity now and then (about one run in four) refused
    // the request of a box that opened while the program had the keyboard, just after a wait box
    // went, and the box stayed without the keyboard.
    void HandOverMapBehindTheTime();
    // The window manager's request for the user's attention (_NET_WM_STATE_DEMANDS_ATTENTION),
    // added or taken back.
    void AskForAttention(bool ask);
    // A question to the window manager that it answers in turn, after what it did as it mapped
    // the box: the frame extents of an unmapped window (_NET_REQUEST_FRAME_EXTENTS), asked and
    // answered on the toolkit's connection, whose events carry the manager's messages to the box.
    void AskWindowManagerAfterMap();
    // Whether the event shows the user back at the program: a click or a key on one of its
    // windows, or the X input focus come to one of them (where the toolkit hands it on to the
    // modal box); seen before the toolkit handles it.
    bool Back(std::uint8_t type, const void* event) const;
    // Whether the event is a window manager's offer of the keyboard to the box made after the
    // manager answered the question (not the offer a manager makes as it maps a box), and its time.
    bool OfferedFocus(std::uint8_t type, const void* event, std::uint32_t& time) const;
    // The X input focus on the box at the time of the manager's offer (the toolkit passes an
    // offer on only to a modal box that blocks the window offered the keyboard).
    void TakeOfferedFocus(std::uint32_t time);
    // While the toolkit has not heard of the map it draws nothing into the box: the box's picture,
    // drawn by the watch, is the window's background meanwhile, and goes once the notice is handed
    // over.
    void ShowPicture();
    void DropPicture();
    std::uint32_t BoxWindow() const;

    QWidget* m_pBox;
    xcb_connection_t* m_pConnection;
    xcb_connection_t* m_pToolkit;      // the toolkit's connection; null when it names none
    const std::uint8_t m_XInputOpcode; // 0 without the extension
    const std::uint32_t m_WmState;
    const std::uint32_t m_DemandsAttention;
    const std::uint32_t m_Protocols;
    const std::uint32_t m_TakeFocus;
    const std::uint32_t m_FrameExtents;
    const std::uint32_t m_ServerTime;  // the property changed for the server's present time
    bool m_bAway;            // shown while another program had the keyboard, the user not back yet
    bool m_bAttentionAsked;  // of the window manager, while away
    bool m_bMapHeld;         // the toolkit has not heard of the box's map yet
    bool m_bAnswered;        // the window manager has answered the question sent after the map
    std::uint32_t m_Probe;   // the unmapped window of that question; 0 before the first
    std::uint32_t m_Picture; // the held box's picture, a pixmap; 0 when none
    QTimer* m_pRedraw;       // redraws the picture while the map is held
};
