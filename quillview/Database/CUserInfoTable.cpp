/*
 * Runs the statements on the user table through the helpers of CTableBase. QueryRecord() and
 * QueryEach() both take their statement from SelectText(), so the same filter selects the same
 * rows in either.
 */
#include "CUserInfoTable.h"

#include "CUserInfoColBinding.h"

CSqlText CUserInfoTable::SelectText(const CUserInfoItem& filter) const
{
    return SelectOf(filter);
}

int CUserInfoTable::QueryRecord(const CUserInfoItem& filter, std::list<CUserInfoItem>& rows)
{
    return QueryRows<CUserInfoColBinding>(SelectText(filter), rows);
}

bool CUserInfoTable::DeleteRecord(const CUserInfoItem& filter)
{
    return DeleteRows(filter);
}

bool CUserInfoTable::ModifyRecord(CUserInfoItem& item)
{
    // The key mask replaces the item's own, so a caller that reuses the item has to set m_dwMask
    // again.
    return ModifyByKey(item, item.m_dwMask, static_cast<tuint32>(CUserInfoItem::MASK_KEY));
}

bool CUserInfoTable::ModifyRecord(const CUserInfoItem& key, const CUserInfoItem& item)
{
    return ModifyWhere(key, item);
}

bool CUserInfoTable::AddRecord(const CUserInfoItem& item)
{
    return InsertRow(item);
}

bool CUserInfoTable::AddRecord(std::list<CUserInfoItem>& items)
{
    // Uses the single-row overload as the step, so a listed item is written just as a single one
    // is.
    return AddEach(items, [this](const CUserInfoItem& item) { AddRecord(item); });
}
