// Receives one T_SCHEDULE_NAME row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CSchNameItem.h"

using CSchNameColBinding = CColumnBinding<CSchNameItem>;
