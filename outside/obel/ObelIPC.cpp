/*
 * Starting registers the control commands for one device type, then raises an atomic flag that
 * quitting clears and the query reads.
 */
#include "ObelIPC.h"

#include "CObelControlCommands.h"

#include <atomic>

namespace {
// Device types of this family.
const unsigned int kDeviceTypes[] = {259};
std::atomic<bool> g_started(false);
}

bool NET_DEV_IPCSDK_Initial()
{
    CObelControlCommands::Register(kDeviceTypes, 1);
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
