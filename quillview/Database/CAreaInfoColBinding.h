// Receives one T_VIEW_AREA_INFO row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CAreaInfoItem.h"

using CAreaInfoColBinding = CColumnBinding<CAreaInfoItem>;
