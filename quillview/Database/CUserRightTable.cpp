#include "CUserRightTable.h"

#include "CUserRightColBinding.h"

CSqlText CUserRightTable::SelectText(const CUserRightItem& filter) const
{
    return CSqlText("SELECT * FROM T_USER_RIGHT_INFO ") + filter.GetMaskConditonString();
}

int CUserRightTable::QueryRecord(const CUserRightItem& filter, std::list<CUserRightItem>& rows)
{
    return QueryRows<CUserRightColBinding>(SelectText(filter), rows);
}

bool CUserRightTable::DeleteRecord(const CUserRightItem& filter)
{
    return DeleteRows("DELETE FROM T_USER_RIGHT_INFO ", filter);
}

bool CUserRightTable::ModifyRecord(CUserRightItem& item)
{
    return ModifyByKey("UPDATE T_USER_RIGHT_INFO ", item, item.m_dwMask,
                       static_cast<tuint32>(CUserRightItem::MASK_KEY));
}

bool CUserRightTable::ModifyRecord(const CUserRightItem& key, const CUserRightItem& item)
{
    return ModifyWhere("UPDATE T_USER_RIGHT_INFO ", key, item);
}

bool CUserRightTable::AddRecord(const CUserRightItem& item)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_USER_RIGHT_INFO (USER_ID, NODE_ID, LOWBIT_RIGHT, HIGHBIT_RIGHT) "
               "VALUES (?, ?, ?, ?)",
               {CSqlText::Number(item.m_dwUserID), CSqlText::Number(item.m_dwNodeID),
                CSqlText::Number(item.m_ullRight & 0xFFFFFFFFu),
                CSqlText::Number(item.m_ullRight >> 32)});
    return ExecuteSQL(sql) != 0;
}

bool CUserRightTable::AddRecord(std::list<CUserRightItem>& items)
{
    return AddEach(items, [this](const CUserRightItem& item) { AddRecord(item); });
}
