#include "ObelDVR.h"

#include <atomic>

namespace {
std::atomic<bool> g_started(false);
}

bool NET_DEV_DVRSDK_Initial(unsigned short)
{
    g_started = true;
    return true;
}

void NET_DEV_DVRSDK_Quit()
{
    g_started = false;
}

bool NET_DEV_DVRSDK_IsStarted()
{
    return g_started;
}
