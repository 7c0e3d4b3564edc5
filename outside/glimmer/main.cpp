// Glimmer: the start-up screen the client starts and drives line by line over its standard
// input. It shows the last line, and ends on the line "quit" or when the input ends (the
// client is gone).
#include "CGlimmerWindow.h"
#include "CLineReader.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char* argv[])
{
    // The screen draws nothing through OpenGL, and loading the X server's GL integration took
    // more than half of its start-up, which the client's start-up waits for.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    CGlimmerWindow window;
    CLineReader reader(STDIN_FILENO);
    QObject::connect(&reader, &CLineReader::lineRead, &window, &CGlimmerWindow::showLine);
    QObject::connect(&window, &CGlimmerWindow::quitRequested, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    QObject::connect(&reader, &CLineReader::finished, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    return app.exec();
}
