// The client program: one instance per user; the global look; the main window's start-up steps
// around the start-up screen; the event loop; the tear-down (and, when asked, the restart).
#include "CAppEntry.h"
#include "MainWindow.h"
#include "shell/QtSingleApplication.h"
#include "shell/Vyre_StartupScreen.h"

#include "Lexa.h"

#include <csignal>

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QString::fromLatin1(CAppEntry::APP_NAME));
    // A write to a closed socket or pipe fails with an error instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);
    QtSingleApplication app(QString::fromLatin1(CAppEntry::APP_NAME), argc, argv);
    if (app.isRunning())
        return CAppEntry::RefuseSecondInstance(app.guard());

    CAppEntry::ApplyGlobalSetup(app);
    CAppEntry::RegisterMetaTypes();

    int exitCode = 0;
    MainWindow* window = new MainWindow;
    if (window->Initial()) {
        Vyre_StartupScreen::startStartup(LANGUAGE_SRC_GetResourceString("IDCS_LOGIN_THE_SYSTEM"));
        window->Ready();
        const bool started = window->Start();
        if (started)
            window->ShowHistoryView();
        Vyre_StartupScreen::endStartup();
        if (started) {
            window->show();
            exitCode = app.exec();
        } else {
            window->ReportStartFailure();
            exitCode = 1;
        }
    }
    delete window;
    return exitCode;
}
