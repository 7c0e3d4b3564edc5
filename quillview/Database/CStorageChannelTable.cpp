#include "CStorageChannelTable.h"

#include "CStorageChannelColBinding.h"

CSqlText CStorageChannelTable::SelectText(const CStorageChannelItem& filter) const
{
    return CSqlText("SELECT * FROM T_STORAGE_CHANNEL ") + filter.GetMaskConditonString();
}

int CStorageChannelTable::QueryRecord(const CStorageChannelItem& filter,
                                      std::list<CStorageChannelItem>& rows)
{
    return QueryRows<CStorageChannelColBinding>(SelectText(filter), rows);
}

bool CStorageChannelTable::DeleteRecord(const CStorageChannelItem& filter)
{
    return DeleteRows("DELETE  FROM T_STORAGE_CHANNEL ", filter);
}

bool CStorageChannelTable::ModifyRecord(CStorageChannelItem& row)
{
    return ModifyWhere("UPDATE T_STORAGE_CHANNEL ", row, row);
}

bool CStorageChannelTable::AddRecord(const CStorageChannelItem& row)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_STORAGE_CHANNEL (CHANNEL_ID, STORAGE_ID, PARTITION_ID) \t\t\t\t\t  "
               "VALUES (?, ?, ?)",
               {CSqlText::Number(row.m_dwChannelID), CSqlText::Number(row.m_dwStorageID),
                CSqlText::Number(row.m_dwPartitionID)});
    return ExecuteSQL(sql) != 0;
}
