/*
 * Runs the statements on the rights table through the helpers of CTableBase, with the items' masks
 * choosing the columns.
 */
#include "CUserRightTable.h"

#include "CUserRightColBinding.h"

CSqlText CUserRightTable::SelectText(const CUserRightItem& filter) const
{
    return SelectOf(filter);
}

int CUserRightTable::QueryRecord(const CUserRightItem& filter, std::list<CUserRightItem>& rows)
{
    return QueryRows<CUserRightColBinding>(SelectText(filter), rows);
}

bool CUserRightTable::DeleteRecord(const CUserRightItem& filter)
{
    return DeleteRows(filter);
}

bool CUserRightTable::ModifyRecord(CUserRightItem& item)
{
    // The key is USER_ID and NODE_ID together (0x3); either one alone would also reach the user's
    // other nodes or the node's other users.
    return ModifyByKey(item, item.m_dwMask, static_cast<tuint32>(CUserRightItem::MASK_KEY));
}

bool CUserRightTable::ModifyRecord(const CUserRightItem& key, const CUserRightItem& item)
{
    // The key's mask picks the rows and the item's mask the columns to assign.
    return ModifyWhere(key, item);
}

bool CUserRightTable::AddRecord(const CUserRightItem& item)
{
    return InsertRow(item);
}

bool CUserRightTable::AddRecord(std::list<CUserRightItem>& items)
{
    return AddEach(items, [this](const CUserRightItem& item) { AddRecord(item); });
}
