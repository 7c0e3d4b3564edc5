// Receives one T_DEVICE_SENSOR_INFO row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CDeviceSensorItem.h"

using CDeviceSensorColBinding = CColumnBinding<CDeviceSensorItem>;
