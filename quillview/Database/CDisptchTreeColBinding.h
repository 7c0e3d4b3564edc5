// Receives one T_DISPTCH_TREE row by column position (the item's column list).
#pragma once

#include "CColumnBinding.h"
#include "CDisptchTreeItem.h"

using CDisptchTreeColBinding = CColumnBinding<CDisptchTreeItem>;
