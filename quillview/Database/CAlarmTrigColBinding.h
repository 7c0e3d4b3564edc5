// Receives one T_ALARM_TRIGGER row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CAlarmTrigItem.h"

using CAlarmTrigColBinding = CColumnBinding<CAlarmTrigItem>;
