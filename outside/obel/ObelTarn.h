// Network recorder family library: started and stopped by the device SDK; no other service.
#pragma once

#include "obel_global.h"

extern "C" {
OBEL_TARN_API bool NET_DEV_TARNSDK_Initial(unsigned short port);
OBEL_TARN_API void NET_DEV_TARNSDK_Quit();
OBEL_TARN_API bool NET_DEV_TARNSDK_IsStarted();
}
