// Typing into a field through the X server as a user does, for the tests that read where keys
// go: on the test's X display, with or without a window manager.
#pragma once

#include "WidgetTestSupport.h"

#include <QLineEdit>
#include <QWidget>

#include <string>

class XDriver;

// Whether the window shows no wait box (a page opened in it is ready to use).
bool IsReadyPage(QWidget* window);

// A shown and enabled widget of that type and name in the window, once it shows no wait box;
// null before.
template <class T> T* ShownReady(QWidget* window, const char* name)
{
    if (!IsReadyPage(window))
        return nullptr;
    for (T* w : window->findChildren<T*>(QString::fromLatin1(name)))
        if (w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

// Waits until a shown and enabled widget of that type and name is in the window (ShownReady);
// null when none comes.
template <class T> T* WaitForShown(QWidget* window, const char* name)
{
    T* found = nullptr;
    waitFor([&] { return (found = ShownReady<T>(window, name)) != nullptr; });
    return found;
}

// Opens the function page of the command for the node.
void OpenPage(unsigned int command, unsigned int node);

// Leaves the page round the widget with its Cancel button; whether the widget went.
bool LeavePage(QWidget* inside);

// The widget with the keyboard, by its object name (its class where it has none).
std::string FocusName();

// The field of that name, as ShownReady.
QLineEdit* ReadyField(QWidget* window, const char* name);

// Clicks the middle of the widget through the X server.
void ClickOn(XDriver& x, QWidget* widget);

// Waits until the window manager, if any, has handled every window the program mapped or
// withdrew, and the field's window has the keyboard for both the X server and the toolkit; then
// clicks the middle of the field, waits for the click to put the cursor there (a window manager
// may hold a click while keys go straight on), presses End and types the text. Returns the step
// that failed, with where the keyboard is then, or an empty text.
std::string TypeIntoField(XDriver& x, QLineEdit* edit, const char* text);

// Whether the window has the keyboard for the X server and for the toolkit.
bool HasKeyboard(XDriver& x, QWidget* window);

// Opens the function page of the command for the node in the window, waits until its wait box
// has gone and the field of that name shows, types the text into it (as TypeIntoField), checks
// that the field reads what it held and the text, and leaves the page with its Cancel button.
// Returns the step that failed, or an empty text.
std::string TypeIntoPageField(XDriver& x, QWidget* window, unsigned int command, unsigned int node,
                              const char* field, const char* text);

// Sets the X input focus where another program or the user may (XDriver::SetInputFocus), waits
// until the toolkit says that no window of the program has the keyboard, and lets the events
// that follow run: whatever the program does about the loss, it has done then. Returns what is
// wrong when the focus is no longer where it was put or a window of the program has the
// keyboard again, or an empty text.
std::string MoveFocusAway(XDriver& x, unsigned long focus);

// The user takes the keyboard to another program's window after the program had it: under a
// window manager a click on the middle of that window, raised first; without one, where a click
// moves no focus, the other program takes the focus itself (MoveFocusAway). Waits as
// MoveFocusAway does, and until the window manager has handled the click; returns what is wrong
// when the keyboard is not the other window's then or the program has it again, or an empty text.
std::string ClickAway(XDriver& x, unsigned long other);
