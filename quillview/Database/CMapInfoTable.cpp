#include "CMapInfoTable.h"

#include "CMapInfoColBinding.h"

CSqlText CMapInfoTable::SelectText(const CMapInfoItem& filter) const
{
    return CSqlText("SELECT * FROM  T_MAP_INFO ") + filter.GetMaskConditonString();
}

int CMapInfoTable::QueryRecord(const CMapInfoItem& filter, std::list<CMapInfoItem>& rows)
{
    return QueryRows<CMapInfoColBinding>(SelectText(filter), rows);
}

bool CMapInfoTable::DeleteRecord(const CMapInfoItem& filter)
{
    return DeleteRows("DELETE  FROM T_MAP_INFO ", filter);
}

bool CMapInfoTable::AddRecord(const CMapInfoItem& row)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_MAP_INFO (NODE_ID, VIRTUAL_ID, AUTHENTICATION_SERVER_ID) "
               "VALUES (?, ?, ?)",
               {CSqlText::Number(row.m_dwNodeID), CSqlText::Number(row.m_dwVirtualID),
                CSqlText::Number(row.m_dwAuthServerID)});
    return ExecuteSQL(sql) != 0;
}
