/*
 * Queries and changes the transfer server rows through the table base; the item passed in supplies
 * both the values and the column mask.
 */
#include "CMDUServersTable.h"

#include "CMDUServersColBinding.h"

CSqlText CMDUServersTable::SelectText(const CMDUServersItem& filter) const
{
    return SelectOf(filter);
}

int CMDUServersTable::QueryRecord(const CMDUServersItem& filter, std::list<CMDUServersItem>& rows)
{
    return QueryRows<CMDUServersColBinding>(SelectText(filter), rows);
}

bool CMDUServersTable::DeleteRecord(const CMDUServersItem& filter)
{
    return DeleteRows(filter);
}

bool CMDUServersTable::ModifyRecord(CMDUServersItem& row)
{
    // Since the mask ends as the key mask, a caller must set it again before another change with
    // the same row.
    return ModifyByKey(row, row.m_dwMask, static_cast<tuint32>(CMDUServersItem::MASK_KEY));
}

bool CMDUServersTable::AddRecord(const CMDUServersItem& row)
{
    return InsertRow(row);
}
