// Gives a page's window the keyboard when the page is shown, unless the user has given it to
// another program: a page shown at a save's end, once the user has clicked another program (or
// that program took the keyboard itself), leaves the keyboard there, and so do a box and a
// floating window that show meanwhile.
//
// Threads: the GUI thread only.
#pragma once

#include <cstdint>

class QWidget;

class PageActivation
{
public:
    // Activates the page's window where it is not the active window already (asking again
    // would ask the window manager again, and take the keyboard back from a program that took
    // it meanwhile), and where the keyboard is not another program's.
    static void Activate(QWidget* page);
    // Whether another program's window holds the X input focus; false off X, and where the
    // focus is nobody's (none, the root, or the window manager's own window, where a manager
    // leaves it for no client).
    static bool AnotherProgramHasKeyboard();
    // That other program's window (its X id); 0 where the keyboard is the program's or nobody's.
    static std::uint32_t OtherProgramsFocus();
    // The toolkit asks for the keyboard for every modal window once it hears of its map,
    // whatever the window's input hint, and a window manager takes that for the user's request:
    // a modal box (a wait box, a message box that opens late) shown while another program has the
    // keyboard leaves it there and leaves the client under that program (AwayBoxWatch). A box that
    // takes the keyboard asks the window manager for the user's attention instead, and has the
    // keyboard once the user is back (a click or a key on a window of the program, the window
    // manager's activation). Called before the box maps (at its construction, or as it shows); a
    // second call changes nothing.
    static void LeaveOtherProgramsKeyboard(QWidget* box);
    // Just before a window that takes no part in a modal run shows (a floating window the program
    // brings up, such as the alarm preview's pop-up): while another program has the keyboard, the
    // window maps without asking the window manager for it (its _NET_WM_USER_TIME 0, the desktop's
    // mark of a window mapped without the user's action); a click on it, or the manager's
    // activation, gives it the keyboard. Otherwise it maps as the toolkit maps it.
    static void BeforeShow(QWidget* window);
};
