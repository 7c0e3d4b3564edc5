/*
 * Passes queries and changes on the partition groups to CTableBase and reads rows back through
 * CPartitionGroupColBinding.
 */
#include "CPartitionGroupTable.h"

#include "CPartitionGroupColBinding.h"

CSqlText CPartitionGroupTable::SelectText(const CPartitionGroupItem& filter) const
{
    return SelectOf(filter);
}

int CPartitionGroupTable::QueryRecord(const CPartitionGroupItem& condition,
                                      std::list<CPartitionGroupItem>& rows)
{
    return QueryRows<CPartitionGroupColBinding>(SelectText(condition), rows);
}

bool CPartitionGroupTable::DeleteRecord(const CPartitionGroupItem& condition)
{
    return DeleteRows(condition);
}

bool CPartitionGroupTable::ModifyRecord(const CPartitionGroupItem& condition,
                                        const CPartitionGroupItem& newValues)
{
    return ModifyWhere(condition, newValues);
}

bool CPartitionGroupTable::AddRecord(const CPartitionGroupItem* items, int count)
{
    // A null items pointer adds nothing. The result of InsertRow is dropped, so a caller learns of
    // a failed insert from the connection's failure count or, inside a transaction, from the
    // rollback at its end.
    for (int i = 0; items && i < count; ++i)
        InsertRow(items[i]);
    return true;
}
