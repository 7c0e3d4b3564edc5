// The program's start: the process-wide look, codecs, plug-in path and type names, and the
// answer to a second start. main() runs these in order (see main.cpp).
#pragma once

#include <QString>

class QApplication;
class CSingleInstanceGuard;

class CAppEntry
{
public:
    static const char* const APP_NAME;

    // The integer type names that queued signals and variants carry, and the pointer types the
    // view windows' queued signals carry.
    static void RegisterMetaTypes();
};
