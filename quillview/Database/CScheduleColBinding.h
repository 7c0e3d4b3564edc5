// Receives one T_RECORD_SCHEDULE_INFO row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CScheduleItem.h"

using CScheduleColBinding = CColumnBinding<CScheduleItem>;
