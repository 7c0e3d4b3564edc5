// Receives one T_VERSION_INFO row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CUlmoSysInfoItem.h"

using CUlmoSysInfoColBinding = CColumnBinding<CUlmoSysInfoItem>;
