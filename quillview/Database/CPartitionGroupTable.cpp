#include "CPartitionGroupTable.h"

#include "CPartitionGroupColBinding.h"

CSqlText CPartitionGroupTable::SelectText(const CPartitionGroupItem& filter) const
{
    return CSqlText("SELECT * FROM  T_PARTITION_GROUP_INFO  ") + filter.GetMaskConditonString();
}

int CPartitionGroupTable::QueryRecord(const CPartitionGroupItem& condition,
                                      std::list<CPartitionGroupItem>& rows)
{
    return QueryRows<CPartitionGroupColBinding>(SelectText(condition), rows);
}

bool CPartitionGroupTable::DeleteRecord(const CPartitionGroupItem& condition)
{
    return DeleteRows("DELETE  FROM T_PARTITION_GROUP_INFO ", condition);
}

bool CPartitionGroupTable::ModifyRecord(const CPartitionGroupItem& condition,
                                        const CPartitionGroupItem& newValues)
{
    return ModifyWhere("UPDATE   T_PARTITION_GROUP_INFO ", condition, newValues);
}

bool CPartitionGroupTable::AddRecord(const CPartitionGroupItem* items, int count)
{
    for (int i = 0; items && i < count; ++i) {
        CSqlText sql;
        sql.Append("INSERT INTO T_PARTITION_GROUP_INFO (STROAGE_ID, GROUP_ID, PARTITION_GUID, "
                   "DEFAULT_GROUP) \t\t\t\t\t\t  VALUES (?, ?, ?, ?)",
                   {CSqlText::Number(items[i].m_dwStorageID),
                    CSqlText::Number(items[i].m_dwGroupID), CSqlText::Text(items[i].GetGUIDText()),
                    CSqlText::Number(items[i].m_byGroupKind)});
        ExecuteSQL(sql);
    }
    return true;
}
