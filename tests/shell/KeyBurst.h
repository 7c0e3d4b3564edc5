// Keys and clicks sent through the X server in one burst, as a fast user gives them: queued
// with the XTest extension back to back and flushed once, so that the program under test reads
// them all before it has handled the first (kept apart from the test sources, as XDriver).
#pragma once

#include <string>
#include <vector>

class KeyBurst
{
public:
    KeyBurst();
    ~KeyBurst();
    KeyBurst(const KeyBurst&) = delete;
    KeyBurst& operator=(const KeyBurst&) = delete;

    // A key by its name ("Return", "BackSpace"), pressed and released.
    KeyBurst& Key(const char* name);
    // A key pressed and released while the modifier ("Shift_L", "Control_L") is held.
    KeyBurst& With(const char* modifier, const char* name);
    // Letters (capitals with Shift), digits and blanks.
    KeyBurst& Text(const std::string& text);
    // The left button clicked at the place on the screen.
    KeyBurst& Click(int x, int y);
    // The next key or click comes that many milliseconds after the one before, as a person
    // types: the server holds it back (the burst is still sent at once).
    KeyBurst& Pause(unsigned int milliseconds);
    // Sends what was queued and returns once the server has handled it; the burst is empty again.
    void Send();

private:
    struct Step
    {
        enum Kind { Down, Up, Motion, ButtonDown, ButtonUp } kind;
        unsigned int code;
        int x;
        int y;
        unsigned long delay; // milliseconds after the step before
    };
    unsigned int Code(const char* name) const;
    void Add(Step::Kind kind, unsigned int code = 0, int x = 0, int y = 0);

    void* m_pDisplay;
    std::vector<Step> m_Steps;
    unsigned long m_Pause = 0; // for the next step
};
