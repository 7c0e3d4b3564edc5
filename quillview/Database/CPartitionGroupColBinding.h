// Receives one T_PARTITION_GROUP_INFO row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CPartitionGroupItem.h"

using CPartitionGroupColBinding = CColumnBinding<CPartitionGroupItem>;
