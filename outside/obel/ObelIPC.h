// IP camera family library: start and stop calls for the device SDK, and the clock class.
#pragma once

#include "obel_global.h"

extern "C" {
OBEL_IPC_API bool NET_DEV_IPCSDK_Initial();
OBEL_IPC_API void NET_DEV_IPCSDK_Quit();
OBEL_IPC_API bool NET_DEV_IPCSDK_IsStarted();
}
