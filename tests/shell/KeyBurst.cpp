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

KeyBurst& KeyBurst::Key(const char* name)
{
    const unsigned int code = Code(name);
    m_Steps.push_back({Step::Down, code, 0, 0});
    m_Steps.push_back({Step::Up, code, 0, 0});
    return *this;
}

KeyBurst& KeyBurst::With(const char* modifier, const char* name)
{
    const unsigned int held = Code(modifier);
    m_Steps.push_back({Step::Down, held, 0, 0});
    Key(name);
    m_Steps.push_back({Step::Up, held, 0, 0});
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
    m_Steps.push_back({Step::Motion, 0, x, y});
    m_Steps.push_back({Step::ButtonDown, 0, 0, 0});
    m_Steps.push_back({Step::ButtonUp, 0, 0, 0});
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
            XTestFakeKeyEvent(display, s.code, s.kind == Step::Down, CurrentTime);
            break;
        case Step::Motion:
            XTestFakeMotionEvent(display, DefaultScreen(display), s.x, s.y, CurrentTime);
            break;
        case Step::ButtonDown:
        case Step::ButtonUp:
            XTestFakeButtonEvent(display, Button1, s.kind == Step::ButtonDown, CurrentTime);
            break;
        }
    }
    m_Steps.clear();
    XSync(display, False);
}
