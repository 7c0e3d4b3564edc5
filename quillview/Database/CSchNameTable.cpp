#include "CSchNameTable.h"

#include "CSchNameColBinding.h"

CSqlText CSchNameTable::SelectText(const CSchNameItem& filter) const
{
    return CSqlText("SELECT * FROM T_SCHEDULE_NAME ") + filter.GetMaskConditonString();
}

int CSchNameTable::QueryRecord(const CSchNameItem& filter, std::list<CSchNameItem>& rows)
{
    return QueryRows<CSchNameColBinding>(SelectText(filter), rows);
}

bool CSchNameTable::DeleteRecord(const CSchNameItem& filter)
{
    return DeleteRows("DELETE FROM T_SCHEDULE_NAME ", filter);
}

bool CSchNameTable::ModifyRecord(const CSchNameItem& key, const CSchNameItem& item)
{
    return ModifyWhere("UPDATE T_SCHEDULE_NAME ", key, item);
}

bool CSchNameTable::AddRecord(const CSchNameItem& item)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_SCHEDULE_NAME (ITEM_ID, SCH_NAME) VALUES (?, ?)",
               {CSqlText::Number(item.m_dwItemID), CSqlText::Text(item.m_strSchName)});
    return ExecuteSQL(sql) != 0;
}

bool CSchNameTable::AddRecord(std::list<CSchNameItem>& items)
{
    return AddEach(items, [this](const CSchNameItem& item) { AddRecord(item); });
}
