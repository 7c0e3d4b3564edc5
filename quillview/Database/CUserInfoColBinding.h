// Receives one T_USER_INFO row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CUserInfoItem.h"

using CUserInfoColBinding = CColumnBinding<CUserInfoItem>;
