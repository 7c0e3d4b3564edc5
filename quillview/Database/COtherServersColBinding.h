// Receives one T_OTHER_SERVERS row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "COtherServersItem.h"

using COtherServersColBinding = CColumnBinding<COtherServersItem>;
