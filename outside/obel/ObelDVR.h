// Recorder family library: started and stopped by the device SDK; no other service here.
#pragma once

#include "obel_global.h"

extern "C" {
OBEL_DVR_API bool NET_DEV_DVRSDK_Initial(unsigned short port);
OBEL_DVR_API void NET_DEV_DVRSDK_Quit();
// True between Initial and Quit.
OBEL_DVR_API bool NET_DEV_DVRSDK_IsStarted();
}
