/*
 * Queries, adds, changes and deletes storage server rows through the table base, with an item as
 * filter or as row.
 */
#include "CMSUServersTable.h"

#include "CMSUServersColBinding.h"

CSqlText CMSUServersTable::SelectText(const CMSUServersItem& filter) const
{
    return SelectOf(filter);
}

int CMSUServersTable::QueryRecord(const CMSUServersItem& filter, std::list<CMSUServersItem>& rows)
{
    return QueryRows<CMSUServersColBinding>(SelectText(filter), rows);
}

bool CMSUServersTable::DeleteRecord(const CMSUServersItem& filter)
{
    // A new item has MASK_ALL, so narrow the mask first to delete by id alone.
    return DeleteRows(filter);
}

bool CMSUServersTable::ModifyRecord(CMSUServersItem& row)
{
    return ModifyByKey(row, row.m_dwMask, static_cast<tuint32>(CMSUServersItem::MASK_KEY));
}

bool CMSUServersTable::AddRecord(const CMSUServersItem& row)
{
    return InsertRow(row);
}
