// Receives one T_DISPATCH_SERVERS row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CMDUServersItem.h"

using CMDUServersColBinding = CColumnBinding<CMDUServersItem>;
