// Head of one configuration block and the block operations. Blocks travel between the program,
// the libraries, the outside managers and the export file, so the layout is fixed: packed to
// 4 bytes, little endian, 36 bytes.
#pragma once

#include "BaseTypes.h"

#include <cstddef>

namespace CONFIGPACK_STRUCT
{

enum OPERATOR_TYPE
{
    OPERATOR_ADD = 2,     // also used for full listings
    OPERATOR_DELETE = 3,
    OPERATOR_MODIFY = 4,
};

#pragma pack(push, 4)
typedef struct _ncfg_item_head
{
    tuint64 itemID;        // data item id; the pack indexes blocks by its low 32 bits
    tuint16 num;           // number of records in the payload
    tuint16 operatorType;  // OPERATOR_TYPE, stored in 16 bits
    tuint64 subLen;        // size of one record
    tuint64 len;           // payload length = num * subLen
    tuint64 destination;   // node the block is addressed to; 0 = none
} NCFG_ITEM_HEAD;
#pragma pack(pop)

static_assert(sizeof(NCFG_ITEM_HEAD) == 36, "block head is 36 bytes");
static_assert(offsetof(NCFG_ITEM_HEAD, itemID) == 0, "itemID at 0");
static_assert(offsetof(NCFG_ITEM_HEAD, num) == 8, "num at 8");
static_assert(offsetof(NCFG_ITEM_HEAD, operatorType) == 10, "operatorType at 10");
static_assert(offsetof(NCFG_ITEM_HEAD, subLen) == 12, "subLen at 12");
static_assert(offsetof(NCFG_ITEM_HEAD, len) == 20, "len at 20");
static_assert(offsetof(NCFG_ITEM_HEAD, destination) == 28, "destination at 28");

} // namespace CONFIGPACK_STRUCT
