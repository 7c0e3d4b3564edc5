#include "CMDUServersTable.h"

#include "CMDUServersColBinding.h"

CSqlText CMDUServersTable::SelectText(const CMDUServersItem& filter) const
{
    return CSqlText("SELECT * FROM T_DISPATCH_SERVERS   ") + filter.GetMaskConditonString();
}

int CMDUServersTable::QueryRecord(const CMDUServersItem& filter, std::list<CMDUServersItem>& rows)
{
    return QueryRows<CMDUServersColBinding>(SelectText(filter), rows);
}

bool CMDUServersTable::DeleteRecord(const CMDUServersItem& filter)
{
    return DeleteRows("DELETE  FROM T_DISPATCH_SERVERS ", filter);
}

bool CMDUServersTable::ModifyRecord(CMDUServersItem& row)
{
    return ModifyByKey("UPDATE  T_DISPATCH_SERVERS  ", row, row.m_dwMask,
                       static_cast<tuint32>(CMDUServersItem::MASK_KEY));
}

bool CMDUServersTable::AddRecord(const CMDUServersItem& row)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_DISPATCH_SERVERS (NODE_ID, NODE_NAME, USER_PWD, \t\t\t\t\t  "
               "NODE_TYPE, USER_NAME, NODE_IP, NODE_PORT, RESERVED) \t\t\t\t\t  "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
               {CSqlText::Number(row.m_dwNodeID), CSqlText::Text(row.m_strNodeName),
                CSqlText::Text(row.m_strPassword), CSqlText::Number(row.m_usNodeType),
                CSqlText::Text(row.m_strUserName), CSqlText::Text(row.m_strNodeIP),
                CSqlText::Number(row.m_usNodePort), CSqlText::Number(row.m_dwReserved)});
    return ExecuteSQL(sql) != 0;
}
