/*
 * Passes channel items to the CTableBase helpers, which do the statement work; the item's mask
 * picks the columns that take part.
 */
#include "CDeviceChlsTable.h"

#include "CDeviceChlsColBinding.h"

CSqlText CDeviceChlsTable::SelectText(const CDeviceChlsItem& filter) const
{
    return SelectOf(filter);
}

int CDeviceChlsTable::QueryRecord(const CDeviceChlsItem& filter, std::list<CDeviceChlsItem>& rows)
{
    return QueryRows<CDeviceChlsColBinding>(SelectText(filter), rows);
}

bool CDeviceChlsTable::DeleteRecord(const CDeviceChlsItem& filter)
{
    return DeleteRows(filter);
}

bool CDeviceChlsTable::ModifyRecord(CDeviceChlsItem& row)
{
    // The row's mask chooses the columns to write, and MASK_KEY makes NODE_ID the search column.
    return ModifyByKey(row, row.m_dwMask, static_cast<tuint32>(CDeviceChlsItem::MASK_KEY));
}

bool CDeviceChlsTable::AddRecord(const CDeviceChlsItem& row)
{
    return InsertRow(row);
}

bool CDeviceChlsTable::AddRecord(std::list<CDeviceChlsItem>& rows)
{
    // The const argument selects the single-row overload, so this does not call itself.
    return AddEach(rows, [this](const CDeviceChlsItem& row) { AddRecord(row); });
}
