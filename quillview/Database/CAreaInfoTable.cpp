/*
 * Runs the SQL for areas: each call passes its filter or row to a CTableBase helper, which works
 * from the item's mask and column list.
 */
#include "CAreaInfoTable.h"

#include "CAreaInfoColBinding.h"

CSqlText CAreaInfoTable::SelectText(const CAreaInfoItem& filter) const
{
    return SelectOf(filter);
}

int CAreaInfoTable::QueryRecord(const CAreaInfoItem& filter, std::list<CAreaInfoItem>& rows)
{
    return QueryRows<CAreaInfoColBinding>(SelectText(filter), rows);
}

bool CAreaInfoTable::DeleteRecord(const CAreaInfoItem& filter)
{
    return DeleteRows(filter);
}

bool CAreaInfoTable::ModifyRecord(CAreaInfoItem& row)
{
    // The row's mask is handed over for changing, so a caller that reuses the row must set it
    // again.
    return ModifyByKey(row, row.m_dwMask, static_cast<tuint32>(CAreaInfoItem::MASK_KEY));
}

bool CAreaInfoTable::ModifyRecord(const CAreaInfoItem& key, const CAreaInfoItem& values)
{
    return ModifyWhere(key, values);
}

bool CAreaInfoTable::AddRecord(const CAreaInfoItem& row)
{
    return InsertRow(row);
}

bool CAreaInfoTable::AddRecord(std::list<CAreaInfoItem>& rows)
{
    return AddEach(rows, [this](const CAreaInfoItem& row) { AddRecord(row); });
}
