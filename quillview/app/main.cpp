// The client program: one instance per user; the global look; the main window's start-up steps
// around the start-up screen; the event loop; the tear-down (and, when asked, the restart).
#include "CAppEntry.h"
#include "shell/CQuitSignals.h"
#include "MainWindow.h"
#include "shell/QtSingleApplication.h"
#include "shell/Vyre_StartupScreen.h"

#include "Lexa.h"

#include <QSessionManager>

#include <unistd.h>

namespace {

// A quit the system asked for ends within this many seconds, even when a step of the quit road
// hangs (SIGALRM's default action ends the process).
const unsigned int QUIT_LIMIT_S = 10;

} // namespace

int main(int argc, char** argv)
{
    CAppEntry::PrepareProcess();
    QCoreApplication::setApplicationName(QString::fromLatin1(CAppEntry::APP_NAME));
    QtSingleApplication app(QString::fromLatin1(CAppEntry::APP_NAME), argc, argv);
    if (app.isRunning()) {
        // The box wears the program's skin.
        CAppEntry::ApplyGlobalSetup(app);
        return CAppEntry::RefuseSecondInstance(app.guard());
    }

    CAppEntry::ApplyGlobalSetup(app);
    CAppEntry::RegisterMetaTypes();
    CAppEntry::QuietDebugLines();
    // From here a quit signal waits for the event loop (a dialog's too) instead of ending the
    // process at once.
    CQuitSignals quitSignals;

    int exitCode = 0;
    MainWindow* window = new MainWindow;
    auto quitAsked = [window] {
        ::alarm(QUIT_LIMIT_S);
        window->QuitWithoutQuestions();
    };
    QObject::connect(&quitSignals, &CQuitSignals::quitRequested, window, quitAsked);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, window,
                     [quitAsked](QSessionManager&) { quitAsked(); });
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
    ::alarm(0);
    return exitCode;
}
