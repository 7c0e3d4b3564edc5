/*
 * Turns keys, text and clicks into a list of steps, then replays the list through XTest on a
 * display connection of its own. The queuing methods send no input: they only append steps, and
 * each returns the object so that calls chain. Send walks the list in order, empties it and waits
 * for the server.
 */
#include "KeyBurst.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace {

Display* Dpy(void* display) { return static_cast<Display*>(display); }

} // namespace

KeyBurst::KeyBurst() : m_pDisplay(XOpenDisplay(nullptr)) {}

KeyBurst::~KeyBurst()
{
    if (m_pDisplay)
        XCloseDisplay(Dpy(m_pDisplay));
}

unsigned int KeyBurst::Code(const char* name) const
{
    return XKeysymToKeycode(Dpy(m_pDisplay), XStringToKeysym(name));
}

// The pending pause goes to this step alone: after Pause(200), a Key's press carries 200 and its
// release 0.
void KeyBurst::Add(Step::Kind kind, unsigned int code, int x, int y)
{
    m_Steps.push_back({kind, code, x, y, m_Pause});
    m_Pause = 0;
}

KeyBurst& KeyBurst::Key(const char* name)
{
    const unsigned int code = Code(name);
    Add(Step::Down, code);
    Add(Step::Up, code);
    return *this;
}

// Four steps, the modifier outermost: its release must come last, or the key would arrive
// unmodified.
KeyBurst& KeyBurst::With(const char* modifier, const char* name)
{
    const unsigned int held = Code(modifier);
    Add(Step::Down, held);
    Key(name);
    Add(Step::Up, held);
    return *this;
}

KeyBurst& KeyBurst::Text(const std::string& text)
{
    for (char c : text) {
        const char name[2] = {c, 0};
        if (c >= 'A' && c <= 'Z')
            With("Shift_L", name); // the key's keysym is the capital's, its plain level the small
        else
            Key(c == ' ' ? "space" : name);
    }
    return *this;
}

KeyBurst& KeyBurst::Click(int x, int y)
{
    // The motion comes first because button events carry no position and land wherever the pointer
    // is.
    Add(Step::Motion, 0, x, y);
    Add(Step::ButtonDown);
    Add(Step::ButtonUp);
    return *this;
}

KeyBurst& KeyBurst::Pause(unsigned int milliseconds)
{
    // Pauses in a row add up: 100 then 50 delays the next step by 150.
    m_Pause += milliseconds;
    return *this;
}

void KeyBurst::Send()
{
    Display* display = Dpy(m_pDisplay);
    if (!display)
        return;
    for (const Step& s : m_Steps) {
        switch (s.kind) {
        case Step::Down:
        case Step::Up:
            XTestFakeKeyEvent(display, s.code, s.kind == Step::Down, s.delay);
            break;
        case Step::Motion:
            XTestFakeMotionEvent(display, DefaultScreen(display), s.x, s.y, s.delay);
            break;
        case Step::ButtonDown:
        case Step::ButtonUp:
            XTestFakeButtonEvent(display, Button1, s.kind == Step::ButtonDown, s.delay);
            break;
        }
    }
    m_Steps.clear();
    m_Pause = 0;
    // Flushes the requests and waits for the server's reply, so the call lasts at least as long as
    // the queued delays.
    XSync(display, False);
}
