#include "CDeviceChStreamTable.h"

#include "CDeviceChStreamColBinding.h"

#include <QDebug>

CSqlText CDeviceChStreamTable::SelectText(const CDeviceChStreamItem& filter) const
{
    return CSqlText("SELECT * FROM T_CHL_STREAM_INFO  ") + filter.GetMaskConditonString();
}

int CDeviceChStreamTable::QueryRecord(const CDeviceChStreamItem& filter,
                                      std::list<CDeviceChStreamItem>& rows)
{
    return QueryRows<CDeviceChStreamColBinding>(SelectText(filter), rows);
}

bool CDeviceChStreamTable::DeleteRecord(const CDeviceChStreamItem& filter)
{
    return DeleteRows("DELETE  FROM  T_CHL_STREAM_INFO ", filter);
}

bool CDeviceChStreamTable::ModifyRecord(CDeviceChStreamItem& row)
{
    const CSqlText set = row.GetMaskUpdateString();
    row.m_dwMask = CDeviceChStreamItem::MASK_KEY;
    if (set.IsEmpty())
        return false;
    const CSqlText sql = CSqlText("UPDATE  T_CHL_STREAM_INFO ") + set + row.GetMaskConditonString();
    if (ExecuteSQL(sql))
        return true;
    qDebug() << sql.GetText();
    return false;
}

bool CDeviceChStreamTable::AddRecord(const CDeviceChStreamItem& row)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_CHL_STREAM_INFO (CHANNEL_ID, STREAMINFO) VALUES (?, ?)",
               {CSqlText::Number(row.m_dwChannelID), CSqlText::Text(row.m_strStreamInfo)});
    return ExecuteSQL(sql) != 0;
}

bool CDeviceChStreamTable::AddRecord(std::list<CDeviceChStreamItem>& rows)
{
    return AddEach(rows, [this](const CDeviceChStreamItem& row) { AddRecord(row); });
}
