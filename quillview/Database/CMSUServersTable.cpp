#include "CMSUServersTable.h"

#include "CMSUServersColBinding.h"

CSqlText CMSUServersTable::SelectText(const CMSUServersItem& filter) const
{
    return CSqlText("SELECT * FROM T_STORAGE_SERVERS   ") + filter.GetMaskConditonString();
}

int CMSUServersTable::QueryRecord(const CMSUServersItem& filter, std::list<CMSUServersItem>& rows)
{
    return QueryRows<CMSUServersColBinding>(SelectText(filter), rows);
}

bool CMSUServersTable::DeleteRecord(const CMSUServersItem& filter)
{
    return DeleteRows("DELETE  FROM T_STORAGE_SERVERS ", filter);
}

bool CMSUServersTable::ModifyRecord(CMSUServersItem& row)
{
    return ModifyByKey("UPDATE  T_STORAGE_SERVERS  ", row, row.m_dwMask,
                       static_cast<tuint32>(CMSUServersItem::MASK_KEY));
}

bool CMSUServersTable::AddRecord(const CMSUServersItem& row)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_STORAGE_SERVERS (STROAGE_ID, STROAGE_NAME, USER_PWD, \t\t\t\t\t  "
               "PB_DISP_SERV_ID, AUTHENTICATION_NODE_ID) \t\t\t\t\t  VALUES (?, ?, ?, ?, ?)",
               {CSqlText::Number(row.m_dwStorageID), CSqlText::Text(row.m_strName),
                CSqlText::Text(row.m_strPassword), CSqlText::Number(row.m_dwPbDispServID),
                CSqlText::Number(row.m_dwAuthNodeID)});
    return ExecuteSQL(sql) != 0;
}
