// Keeps the toolkit's idea of where the program's windows stand on the screen in line with the X
// server once a window manager has framed them.
//
// A manager such as openbox frames a window in steps: it puts the window into a frame made at the
// screen's origin, then moves the frame to the window's place, then maps both. The window keeps
// its place inside the frame, so nothing tells it of the frame's move. The toolkit reads the
// window's place from the server when it handles the window's own configure event; where that
// falls between the manager's steps (a start busy on the GUI thread), it holds the origin as the
// window's place for good, and what it places over the window (a message box, a wait box) or
// moves by it (a drag by the title bar) goes to the screen's top left. The manager has placed the
// window by the time it maps it: the keeper then asks the server where the window is and, where
// the toolkit holds another place at the same size, tells the toolkit the server's place in the
// configure event a manager sends when it moves a window. Installed once for the process.
//
// Threads: the GUI thread only.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWindow;

class WindowPlaceKeeper : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    // Once per process, after the application object; on the X platform only (elsewhere, and on
    // later calls, nothing).
    static void Install();
    // Tells the toolkit the window's place now, as the keeper does when it sees the window's map:
    // for a window whose map is held from the toolkit for a while.
    static void TellPlace(const QWindow* window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

private:
    explicit WindowPlaceKeeper(QObject* parent);
};
