// Another program beside the one under test: one window with a text field of its own, on the
// display of $DISPLAY. Reports on standard output, a line each:
//   window <id>       once the window is mapped
//   focus in|out <d>  as the window gains or loses the X input focus (d: the event's detail)
//   armed             once it has read a text to type
//   text <field>      after each key that typed into the field
//   x-error <e> <r>   an X error (its code and the request's)
// and takes commands on standard input, a line each:
//   click-focus       from now on a click on the window gives it the X input focus (its own
//                     focus call, as a toolkit does where no window manager gives it)
//   type <text>       types the text (letters and digits) through the X server as soon as the
//                     window has had the X input focus, all keys sent at once: a user typing the
//                     moment the click has given the window the keyboard; then "typed"
// It ends when its standard input ends.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <sys/select.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Report(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// An X error ends no probe: it is reported, and the test says what went wrong.
int ReportError(Display*, XErrorEvent* error)
{
    Report("x-error " + std::to_string(error->error_code) + " " + std::to_string(error->request_code));
    return 0;
}

void TypeText(Display* display, const std::string& text)
{
    for (char c : text) {
        const char name[2] = {c, 0};
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
        if (code == 0)
            continue;
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XFlush(display);
}

} // namespace

int main(int argc, char** argv)
{
    // The window's place and size: x y width height.
    const int x = argc > 4 ? std::atoi(argv[1]) : 0;
    const int y = argc > 4 ? std::atoi(argv[2]) : 0;
    const unsigned int width = argc > 4 ? static_cast<unsigned int>(std::atoi(argv[3])) : 200;
    const unsigned int height = argc > 4 ? static_cast<unsigned int>(std::atoi(argv[4])) : 80;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    XSetErrorHandler(ReportError);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, width, height,
                                              0, 0, WhitePixel(display, DefaultScreen(display)));
    XStoreName(display, window, "other program");
    // Where it asked to be: a window manager keeps it off the program's pages.
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | USSize;
    size->x = x;
    size->y = y;
    size->width = static_cast<int>(width);
    size->height = static_cast<int>(height);
    XSetWMNormalHints(display, window, size);
    XFree(size);
    XWMHints* hints = XAllocWMHints();
    hints->flags = InputHint;
    hints->input = True;
    XSetWMHints(display, window, hints);
    XFree(hints);
    XSelectInput(display, window, KeyPressMask | ButtonPressMask | FocusChangeMask | StructureNotifyMask);
    XMapRaised(display, window);
    XFlush(display);

    bool clickFocus = false;
    bool focused = false;
    bool focusCame = false; // since the text to type was given: a focus taken away again counts
    std::string toType;
    std::string field;
    std::string input;
    const int xfd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            switch (event.type) {
            case MapNotify:
                Report("window " + std::to_string(window));
                break;
            case ButtonPress:
                if (clickFocus)
                    XSetInputFocus(display, window, RevertToParent, event.xbutton.time);
                break;
            case FocusIn:
            case FocusOut:
                // The window's own focus, not that of a pointer passing over it.
                if (event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyVirtual
                    || event.xfocus.detail == NotifyNonlinearVirtual)
                    break;
                focused = event.type == FocusIn;
                focusCame = focusCame || focused;
                Report(std::string(focused ? "focus in " : "focus out ") + std::to_string(event.xfocus.detail));
                break;
            case KeyPress: {
                char typed[16];
                KeySym sym = 0;
                const int n = XLookupString(&event.xkey, typed, sizeof(typed), &sym, nullptr);
                if (n > 0 && typed[0] >= ' ' && typed[0] < 127) {
                    field.append(typed, static_cast<size_t>(n));
                    Report("text " + field);
                }
                break;
            }
            default:
                break;
            }
        }
        if (focusCame && !toType.empty()) {
            TypeText(display, toType);
            toType.clear();
            Report("typed");
        }

        // Events the typing's requests brought in wait in the library's queue, not on the socket.
        if (XPending(display))
            continue;
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(xfd, &fds);
        FD_SET(STDIN_FILENO, &fds);
        if (select(xfd > STDIN_FILENO ? xfd + 1 : STDIN_FILENO + 1, &fds, nullptr, nullptr, nullptr) < 0)
            continue;
        if (FD_ISSET(STDIN_FILENO, &fds)) {
            char buffer[256];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            input.append(buffer, static_cast<size_t>(n));
            size_t end;
            while ((end = input.find('\n')) != std::string::npos) {
                const std::string line = input.substr(0, end);
                input.erase(0, end + 1);
                if (line == "click-focus")
                    clickFocus = true;
                else if (line.compare(0, 5, "type ") == 0) {
                    toType = line.substr(5);
                    focusCame = focused;
                    Report("armed");
                }
            }
        }
    }
    XCloseDisplay(display);
    return 0;
}
