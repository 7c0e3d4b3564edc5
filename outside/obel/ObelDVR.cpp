/*
 * Starting registers the control commands for five device types before the started flag is raised;
 * quitting clears the flag and nothing else.
 */
#include "ObelDVR.h"

#include "CObelControlCommands.h"

#include <atomic>

namespace {
// Device types of this family.
const unsigned int kDeviceTypes[] = {258, 260, 261, 262, 263};
std::atomic<bool> g_started(false);
}

bool NET_DEV_DVRSDK_Initial(unsigned short)
{
    CObelControlCommands::Register(kDeviceTypes, 5);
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
