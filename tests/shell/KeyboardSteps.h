// Typing into a field through the X server as a user does, for the tests that read where keys
// go: on the test's X display, with or without a window manager.
#pragma once

#include <string>

class QLineEdit;
class XDriver;

// Waits until the window manager, if any, has handled every window the program mapped or
// withdrew, and the field's window has the keyboard for both the X server and the toolkit; then
// clicks the middle of the field, waits for the click to put the cursor there (a window manager
// may hold a click while keys go straight on), presses End and types the text. Returns the step
// that failed, with where the keyboard is then, or an empty text.
std::string TypeIntoField(XDriver& x, QLineEdit* edit, const char* text);
