// Receives one T_CHL_STREAM_INFO row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CDeviceChStreamItem.h"

using CDeviceChStreamColBinding = CColumnBinding<CDeviceChStreamItem>;
