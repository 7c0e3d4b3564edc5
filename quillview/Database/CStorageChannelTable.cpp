/*
 * Reads, adds and removes T_STORAGE_CHANNEL rows through the CTableBase helpers.
 */
#include "CStorageChannelTable.h"

#include "CStorageChannelColBinding.h"

CSqlText CStorageChannelTable::SelectText(const CStorageChannelItem& filter) const
{
    return SelectOf(filter);
}

int CStorageChannelTable::QueryRecord(const CStorageChannelItem& filter,
                                      std::list<CStorageChannelItem>& rows)
{
    return QueryRows<CStorageChannelColBinding>(SelectText(filter), rows);
}

bool CStorageChannelTable::DeleteRecord(const CStorageChannelItem& filter)
{
    return DeleteRows(filter);
}

bool CStorageChannelTable::ModifyRecord(CStorageChannelItem& row)
{
    // The item's SET text is always empty, so ModifyWhere returns false before it builds an
    // UPDATE. To change a row, delete it and add the new one.
    return ModifyWhere(row, row);
}

bool CStorageChannelTable::AddRecord(const CStorageChannelItem& row)
{
    return InsertRow(row);
}
