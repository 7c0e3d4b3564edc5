/*
 * Passes device items to the CTableBase helpers, with the item's mask picking the columns that
 * take part.
 */
#include "CDeviceNodeTable.h"

#include "CDeviceNodeColBinding.h"

CSqlText CDeviceNodeTable::SelectText(const CDeviceNodeItem& filter) const
{
    // QueryRecord and QueryEach both take their statement from here, so a change affects the two
    // alike.
    return SelectOf(filter);
}

int CDeviceNodeTable::QueryRecord(const CDeviceNodeItem& filter, std::list<CDeviceNodeItem>& rows)
{
    return QueryRows<CDeviceNodeColBinding>(SelectText(filter), rows);
}

bool CDeviceNodeTable::DeleteRecord(const CDeviceNodeItem& filter)
{
    return DeleteRows(filter);
}

bool CDeviceNodeTable::ModifyRecord(CDeviceNodeItem& row)
{
    return ModifyByKey(row, row.m_dwMask, static_cast<tuint32>(CDeviceNodeItem::MASK_KEY));
}

bool CDeviceNodeTable::AddRecord(const CDeviceNodeItem& row)
{
    return InsertRow(row);
}

bool CDeviceNodeTable::AddRecord(std::list<CDeviceNodeItem>& rows)
{
    // The const argument picks the single-row overload; the lambda itself returns nothing to
    // AddEach.
    return AddEach(rows, [this](const CDeviceNodeItem& row) { AddRecord(row); });
}
