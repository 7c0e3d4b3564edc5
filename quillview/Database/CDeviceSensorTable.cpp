/*
 * Runs the statements of the alarm input table through the table base. Each call hands over an
 * item whose mask tells which columns count.
 */
#include "CDeviceSensorTable.h"

#include "CDeviceSensorColBinding.h"

CSqlText CDeviceSensorTable::SelectText(const CDeviceSensorItem& filter) const
{
    return SelectOf(filter);
}

int CDeviceSensorTable::QueryRecord(const CDeviceSensorItem& filter,
                                    std::list<CDeviceSensorItem>& rows)
{
    return QueryRows<CDeviceSensorColBinding>(SelectText(filter), rows);
}

bool CDeviceSensorTable::DeleteRecord(const CDeviceSensorItem& filter)
{
    return DeleteRows(filter);
}

bool CDeviceSensorTable::ModifyRecord(CDeviceSensorItem& row)
{
    return ModifyByKey(row, row.m_dwMask, static_cast<tuint32>(CDeviceSensorItem::MASK_KEY));
}

bool CDeviceSensorTable::AddRecord(const CDeviceSensorItem& row)
{
    return InsertRow(row);
}

bool CDeviceSensorTable::AddRecord(std::list<CDeviceSensorItem>& rows)
{
    // The lambda's argument is a single item, so the call picks the one-row overload and does not
    // recurse.
    return AddEach(rows, [this](const CDeviceSensorItem& row) { AddRecord(row); });
}
