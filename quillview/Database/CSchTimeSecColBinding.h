// Receives one T_SCHEDULE_INFO row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CSchTimeSecItem.h"

using CSchTimeSecColBinding = CColumnBinding<CSchTimeSecItem>;
