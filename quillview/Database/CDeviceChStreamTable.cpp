/*
 * Turns items into statements on the stream table, mostly through the CTableBase helpers;
 * ModifyRecord puts its own UPDATE together.
 */
#include "CDeviceChStreamTable.h"

#include "CDeviceChStreamColBinding.h"

#include <QDebug>

CSqlText CDeviceChStreamTable::SelectText(const CDeviceChStreamItem& filter) const
{
    return SelectOf(filter);
}

int CDeviceChStreamTable::QueryRecord(const CDeviceChStreamItem& filter,
                                      std::list<CDeviceChStreamItem>& rows)
{
    return QueryRows<CDeviceChStreamColBinding>(SelectText(filter), rows);
}

bool CDeviceChStreamTable::DeleteRecord(const CDeviceChStreamItem& filter)
{
    return DeleteRows(filter);
}

bool CDeviceChStreamTable::ModifyRecord(CDeviceChStreamItem& row)
{
    // Has to be built before the mask is narrowed: with mask 0x3 the SET text is made for
    // CHANNEL_ID and STREAMINFO, while the WHERE text below is made for 0x1 alone.
    const CSqlText set = row.GetMaskUpdateString();
    row.m_dwMask = CDeviceChStreamItem::MASK_KEY;
    // With nothing to set no statement is run, but the row's mask has already become the key mask.
    if (set.IsEmpty())
        return false;
    const CSqlText sql =
        CDeviceChStreamItem::Columns().Head("UPDATE ") + set + row.GetMaskConditonString();
    if (ExecuteSQL(sql))
        return true;
    qDebug() << sql.GetText();
    return false;
}

bool CDeviceChStreamTable::AddRecord(const CDeviceChStreamItem& row)
{
    return InsertRow(row);
}

bool CDeviceChStreamTable::AddRecord(std::list<CDeviceChStreamItem>& rows)
{
    return AddEach(rows, [this](const CDeviceChStreamItem& row) { AddRecord(row); });
}
