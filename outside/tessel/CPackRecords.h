// Appending records to a caller's pack: one block per call, with the item id, the operation
// and no destination (the database and the stores take the blocks as they come).
#pragma once

#include "CConfigPack.h"

#include <list>

namespace CPackRecords
{

template <class Record>
void Append(CConfigPack& pack, unsigned long itemID, CONFIGPACK_STRUCT::OPERATOR_TYPE operation,
            const std::list<Record>& records)
{
    pack.AddListItemInfo(records, itemID, operation, 0);
}

template <class Record>
void Append(CConfigPack& pack, unsigned long itemID, CONFIGPACK_STRUCT::OPERATOR_TYPE operation,
            const Record& record)
{
    Append(pack, itemID, operation, std::list<Record>(1, record));
}

} // namespace CPackRecords
