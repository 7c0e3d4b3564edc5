/*
 * Starting ignores its port argument, registers the control commands for one device type and
 * raises the flag that quitting clears again.
 */
#include "ObelTarn.h"

#include "CObelControlCommands.h"

#include <atomic>

namespace {
// Device types of this family.
const unsigned int kDeviceTypes[] = {265};
std::atomic<bool> g_started(false);
}

bool NET_DEV_TARNSDK_Initial(unsigned short)
{
    CObelControlCommands::Register(kDeviceTypes, 1);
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
