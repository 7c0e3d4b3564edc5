// Drives another process's windows on the test's X display, as a user at the keyboard would, or
// takes the window manager's part on a display without one (kept apart from the test sources:
// Xlib's macros clash with GoogleTest's names).
#pragma once

#include <QRect>

#include <map>
#include <string>
#include <vector>

struct XTopWindow
{
    unsigned long id;
    std::string title;
    int width;
    int height;
    bool viewable;
};

class XDriver
{
public:
    XDriver();
    ~XDriver();
    bool IsOpen() const { return m_pDisplay != nullptr; }

    // The viewable top-level windows of the process (by _NET_WM_PID).
    std::vector<XTopWindow> WindowsOf(long pid);
    // Gives the window the keyboard focus.
    void Focus(unsigned long window);
    // Brings the window above the others, the keyboard left where it is.
    void Raise(unsigned long window);
    // Sets the X input focus as another program may: on a window, the root, the pointer's root
    // (1) or none (0), without raising anything.
    void SetInputFocus(unsigned long window);
    unsigned long Root();
    // A small window of the driver's own, another program's for the one under test: made and
    // mapped at the first call, kept until the driver goes (a window manager shows it once it
    // has framed it: Viewable).
    unsigned long OwnWindow();
    // The window that has the X input focus (0 for none, 1 for the pointer's root).
    unsigned long KeyboardFocus();
    // Types the text (letters, digits, blanks) and presses keys by name ("Tab", "Return").
    void Type(const std::string& text);
    void Press(const char* keyName);
    // Moves the pointer to the place on the screen and clicks the left button there; the right
    // one (for a context menu).
    void Click(int x, int y);
    void RightClick(int x, int y);
    // The click's two halves: the left button pressed there, and released where the pointer is.
    void ButtonDown(int x, int y);
    void ButtonUp();
    // Asks the window to close, as its close button would.
    void Close(unsigned long window);
    // Asks the window manager to activate the window, as a task bar or a pager does (and as
    // xdotool's windowactivate does): a request from the user, without a time.
    void Activate(unsigned long window);
    // Fills the window with one colour (0xRRGGBB, a 24-bit screen) past the toolkit, as a
    // video player draws into its cell's window; done when it returns.
    void Fill(unsigned long window, unsigned long rgb);

    // Whether a window manager manages the screen (its check window is named on the root).
    bool HasWindowManager();
    // The window manager's name (_NET_WM_NAME of its check window); empty without one.
    std::string WindowManagerName();
    // A question to the window manager (the frame extents of a window of the driver's own) that
    // it answers in turn, after what was sent to it before: once WindowManagerAnswered, the
    // manager has handled every window the program mapped or withdrew until the question. Without
    // a manager there is nothing to wait for.
    void AskWindowManager();
    bool WindowManagerAnswered();
    // The names of the window's _NET_WM_STATE atoms, as the window manager keeps them.
    std::vector<std::string> NetWmState(unsigned long window);
    // The place and size on the screen of the window manager's frame round the window (the
    // window's own where it has no frame): its ancestor just below the root.
    QRect FrameOf(unsigned long window);
    // The place and size on the screen of the window itself, inside any frame.
    QRect PlaceOf(unsigned long window);
    // Whether the window is mapped with all its ancestors.
    bool Viewable(unsigned long window);
    // Whether the server stacks the window (its frame, where a window manager framed it) above
    // the other one: the order of the root's children, bottom first.
    bool StackedAbove(unsigned long window, unsigned long other);
    // Iconifies the window and restores it as a task bar may, the keyboard left where it is: under
    // a window manager through its requests (a change to the iconic state; the hidden state taken
    // away); without one in the manager's place (unmapped and marked iconic; marked normal and
    // mapped again).
    void Iconify(unsigned long window);
    void Restore(unsigned long window);

    // The part of a window manager, on a display without one (false where one runs): each window
    // that asks to be mapped is framed in two steps, as openbox frames it. First the window takes
    // the place it asked for and goes into a frame made at the screen's origin; PlaceFrame then
    // moves the frame to that place and maps both. The window sees no move of its own in the
    // second step, so a client that reads its window's place from the server between the steps
    // reads the origin. What a window asks while it is not mapped waits for its mapping.
    bool BecomeWindowManager();
    struct FirstStep
    {
        unsigned long window;
        bool configured; // the window took the place or size it had asked for
    };
    // Serves what was asked of the manager since the last call: a framed window's frame takes the
    // place asked for, and the window hears of it; a window that asks to be mapped takes its first
    // step; a framed window that goes is given back to the root where it stood. Returns the first
    // steps taken.
    std::vector<FirstStep> ServeWindowManagement();
    // The second step of a window that took the first (nothing for any other).
    void PlaceFrame(unsigned long window);

private:
    struct Frame
    {
        unsigned long frame;
        int x;
        int y;
        bool placed;
    };
    // A configure request of a window that is not mapped: the fields asked for.
    struct Asked
    {
        unsigned long mask;
        int x;
        int y;
        int width;
        int height;
    };

    void GiveBack(unsigned long window);

    void* m_pDisplay;
    unsigned long m_Probe;
    unsigned long m_Own;
    std::map<unsigned long, Frame> m_Frames; // by the window framed
    std::map<unsigned long, Asked> m_Asked;
};
