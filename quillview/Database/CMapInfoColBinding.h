// Receives one T_MAP_INFO row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CMapInfoItem.h"

using CMapInfoColBinding = CColumnBinding<CMapInfoItem>;
