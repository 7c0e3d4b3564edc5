#include "ObelTarn.h"

#include <atomic>

namespace {
std::atomic<bool> g_started(false);
}

bool NET_DEV_TARNSDK_Initial(unsigned short)
{
    g_started = true;
    return true;
}

void NET_DEV_TARNSDK_Quit()
{
    g_started = false;
}

bool NET_DEV_TARNSDK_IsStarted()
{
    return g_started;
}
