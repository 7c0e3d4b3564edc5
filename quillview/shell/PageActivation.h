// Gives a page's window the keyboard when the page is shown, unless the user has given it to
// another program: a page shown at a save's end, once the user has clicked another program (or
// that program took the keyboard itself), leaves the keyboard there. A box shown meanwhile gives
// back what the toolkit took for it as it showed it.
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
    // The toolkit asks the X server for the keyboard for every modal window it maps, whatever
    // the window's input hint (without a window manager the server gives it at once, also when
    // the user gave it to another program a moment before): for the box, the X input focus goes
    // back to the other program's window that held it then. A box that takes the keyboard (a
    // message box that opens late) maps without asking a window manager for it, and asks for the
    // user's attention instead; once the user comes back to the program (a click on the window it
    // blocks, or a window manager's focus), the toolkit hands it the keyboard. Called before the
    // box maps (at its construction, or as it shows); a second call changes nothing.
    static void LeaveOtherProgramsKeyboard(QWidget* box);
};
