// Glimmer: the start-up screen the client starts and drives line by line over its standard
// input. It shows the last line, and ends on the line "quit" or when the input ends (the
// client is gone).
#include "CGlimmerWindow.h"
#include "CLineReader.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char* argv[])
{
    // The client waits for this program's end before it shows its main window, so "quit" and
    // the end of the input end it at once, on the reading thread, however far its own start
    // has come: nothing here needs tearing down.
    CLineReader reader(STDIN_FILENO);
    QObject::connect(&reader, &CLineReader::lineRead, [](const QString& line) {
        if (line == QLatin1String(CGlimmerWindow::QUIT_LINE))
            _exit(0);
    });
    QObject::connect(&reader, &CLineReader::finished, [] { _exit(0); });
    reader.start();

    // The screen draws nothing through OpenGL, and loading the X server's GL integration took
    // more than half of its start-up, which the client's start-up waits for.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    CGlimmerWindow window;
    QObject::connect(&reader, &CLineReader::lineRead, &window, &CGlimmerWindow::showLine);
    window.showLine(reader.lastLine());
    window.show();
    return app.exec();
}
