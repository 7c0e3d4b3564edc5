// Receives one T_DEVICE_CHLS_INFO row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CDeviceChlsItem.h"

using CDeviceChlsColBinding = CColumnBinding<CDeviceChlsItem>;
