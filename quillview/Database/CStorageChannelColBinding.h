// Receives one T_STORAGE_CHANNEL row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CStorageChannelItem.h"

using CStorageChannelColBinding = CColumnBinding<CStorageChannelItem>;
