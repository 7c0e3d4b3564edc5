// Gives a page's window the keyboard when the page is shown, unless the user has given it to
// another program: a page shown at a save's end, once the user has clicked another program (or
// that program took the keyboard itself), leaves the keyboard there. A box that takes no keyboard
// gives back what the toolkit took for it as it showed it.
//
// Threads: the GUI thread only.
#pragma once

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
    // The toolkit asks the X server for the keyboard for every modal window it maps, whatever
    // the window's input hint (without a window manager the server gives it at once, also when
    // the user gave it to another program a moment before): for the box, which takes no
    // keyboard, the X input focus goes back to the other program's window that held it then.
    static void LeaveOtherProgramsKeyboard(QWidget* box);
};
