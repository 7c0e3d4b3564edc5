#include "CUlmoSysInfoTable.h"

#include "CUlmoSysInfoColBinding.h"

int CUlmoSysInfoTable::QueryRecord(const CUlmoSysInfoItem& filter,
                                   std::list<CUlmoSysInfoItem>& rows)
{
    return QueryRows<CUlmoSysInfoColBinding>(
        CSqlText("SELECT * FROM T_VERSION_INFO   ") + filter.GetMaskConditonString(), rows);
}

bool CUlmoSysInfoTable::DeleteRecord(const CUlmoSysInfoItem& filter)
{
    return DeleteRows("DELETE  FROM T_VERSION_INFO ", filter);
}

bool CUlmoSysInfoTable::ModifyRecord(CUlmoSysInfoItem& row)
{
    return ModifyWhere("UPDATE T_VERSION_INFO ", row, row);
}

bool CUlmoSysInfoTable::ModifyRecord(const CUlmoSysInfoItem& key, const CUlmoSysInfoItem& values)
{
    return ModifyWhere("UPDATE T_VERSION_INFO ", key, values);
}

bool CUlmoSysInfoTable::AddRecord(const CUlmoSysInfoItem& row)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_VERSION_INFO (HIGH_VERSION, LOW_VERSION, DATABASE_DATE, DESCRIPTION, "
               "IDENTIFICATION)                       VALUES (?, ?, ?, ?, ?)",
               {CSqlText::Number(row.m_dwHighVersion), CSqlText::Number(row.m_dwLowVersion),
                CSqlText::Text(row.m_strDatabaseDate), CSqlText::Text(row.m_strDescription),
                CSqlText::Text(row.m_strIdentification)});
    return ExecuteSQL(sql) != 0;
}
