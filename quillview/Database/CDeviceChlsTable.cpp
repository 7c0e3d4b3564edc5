#include "CDeviceChlsTable.h"

#include "CDeviceChlsColBinding.h"

CSqlText CDeviceChlsTable::SelectText(const CDeviceChlsItem& filter) const
{
    return CSqlText("SELECT * FROM T_DEVICE_CHLS_INFO  ") + filter.GetMaskConditonString();
}

int CDeviceChlsTable::QueryRecord(const CDeviceChlsItem& filter, std::list<CDeviceChlsItem>& rows)
{
    return QueryRows<CDeviceChlsColBinding>(SelectText(filter), rows);
}

bool CDeviceChlsTable::DeleteRecord(const CDeviceChlsItem& filter)
{
    return DeleteRows("DELETE  FROM  T_DEVICE_CHLS_INFO ", filter);
}

bool CDeviceChlsTable::ModifyRecord(CDeviceChlsItem& row)
{
    return ModifyByKey("UPDATE  T_DEVICE_CHLS_INFO ", row, row.m_dwMask,
                       static_cast<tuint32>(CDeviceChlsItem::MASK_KEY));
}

bool CDeviceChlsTable::AddRecord(const CDeviceChlsItem& row)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_DEVICE_CHLS_INFO (NODE_ID, CHL_NUMBER, NODE_PARENT_ID, Stream_Count, "
               "CHANNEL_NAME, Main_Stream, First_Sub_Stream, Rec_Stream, Mobile_Stream) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {CSqlText::Number(row.m_dwNodeID), CSqlText::Number(row.m_usChlNumber),
                CSqlText::Number(row.m_dwParentID), CSqlText::Number(row.m_byStreamCount),
                CSqlText::Text(row.m_strChannelName), CSqlText::Number(row.m_byMainStream),
                CSqlText::Number(row.m_byFirstSubStream), CSqlText::Number(row.m_byRecStream),
                CSqlText::Number(row.m_byMobileStream)});
    return ExecuteSQL(sql) != 0;
}

bool CDeviceChlsTable::AddRecord(std::list<CDeviceChlsItem>& rows)
{
    return AddEach(rows, [this](const CDeviceChlsItem& row) { AddRecord(row); });
}
