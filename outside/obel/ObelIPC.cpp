#include "ObelIPC.h"

#include <atomic>

namespace {
std::atomic<bool> g_started(false);
}

bool NET_DEV_IPCSDK_Initial()
{
    g_started = true;
    return true;
}

void NET_DEV_IPCSDK_Quit()
{
    g_started = false;
}

bool NET_DEV_IPCSDK_IsStarted()
{
    return g_started;
}
