// System helpers: per-thread last error, sleep, reserved memory, GUIDs, processor and memory load.
#pragma once

#include "BaseTypes.h"

#include <ctime>

#define MEM_COMMIT 0x1000
#define MEM_RESERVE 0x2000

class CSysHelper
{
public:
    static void SetLastError(unsigned long code);
    static long GetLastError();

    // Sleeps the whole time, resuming after signals.
    static void Sleep(unsigned long ms);
    // The call Sleep makes, nanosleep unless a test puts its own (null restores it).
    typedef int (*NanoSleep)(const timespec* request, timespec* remaining);
    static void SetNanoSleep(NanoSleep fn);
    static int getpagesize();

    // Reserve and commit emulated on anonymous read-write mappings.
    static void* VirtualAlloc(void* address, unsigned long size, unsigned long allocationType,
                              unsigned long protect);
    static bool VirtualFree(void* address, unsigned long size, unsigned long freeType);

    static bool CreateGUID(GUID& guid);
    // Writes "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" and returns 39, or 0 (buffer untouched)
    // when capacity is 38 or less.
    static int StringFromGUID(const GUID& guid, char* text, int capacity);
    // The null GUID for any text not of that form.
    static GUID GetGuidFromString(const char* text);

    static int GetCPUCount();
    static double ParseMemValue(const char* text);
    static int GetMemoryUsageRate();
    static int GetCPUUsageRate();

    // Test hook: the files the load figures are read from (default /proc/stat, /proc/meminfo).
    static void SetProcFiles(const char* statPath, const char* meminfoPath);
};
