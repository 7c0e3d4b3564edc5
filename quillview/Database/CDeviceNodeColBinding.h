// Receives one T_DEVICE_NODE row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CDeviceNodeItem.h"

using CDeviceNodeColBinding = CColumnBinding<CDeviceNodeItem>;
