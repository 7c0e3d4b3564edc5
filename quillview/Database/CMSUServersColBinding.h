// Receives one T_STORAGE_SERVERS row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CMSUServersItem.h"

using CMSUServersColBinding = CColumnBinding<CMSUServersItem>;
