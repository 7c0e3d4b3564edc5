// Receives one T_USER_RIGHT_INFO row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CUserRightItem.h"

using CUserRightColBinding = CColumnBinding<CUserRightItem>;
