// The program's start: the process-wide look, codecs, plug-in path and type names, the answer
// to a second start, and the start of the next instance on a restart. main() runs these in
// order (main.cpp).
#pragma once

#include <QString>

class QApplication;
class CSingleInstanceGuard;

class CAppEntry
{
public:
    static const char* const APP_NAME;

    // First thing in main, before the application object: the allocator's arenas capped, the
    // main heap's reserve on huge pages, Qt's own OpenGL integration off (video is drawn through
    // GLX on the cells' own X windows; QT_XCB_GL_INTEGRATION still chooses), and a write to a
    // closed socket or pipe failing with an error instead of ending the process.
    static void PrepareProcess();
    // The skin style sheet, "Lucida Grande" at 13 pixels, quitting with the last window, UTF-8
    // for the locale, the Windows widget style under the style sheet, and the "plugins"
    // directory beside the application directory.
    static void ApplyGlobalSetup(QApplication& app);
    // The integer type names that queued signals and variants carry, and the pointer types the
    // view windows' queued signals carry.
    static void RegisterMetaTypes();
    // A release build writes no debug lines to standard error (warnings still go there);
    // QT_LOGGING_RULES can turn them on again.
    static void QuietDebugLines();
    // Opens the language texts of the session: Chinese (2052) under the "zh_CN" locale, else
    // English (1033). Returns the language id.
    static unsigned int InitialLanguage();
    // A second start: the "already running" box (the program's own skinned box, in the
    // session's language), then the program's name to the running instance. 0 when it was
    // delivered, 1 when not.
    static int RefuseSecondInstance(CSingleInstanceGuard& guard);
    // Lets go of the guard, then starts the program (no arguments) as a new process.
    static bool Restart(CSingleInstanceGuard& guard, const QString& program);
};
