/*
 * Runs the select, insert, update and delete statements for trigger rules by handing filters and
 * rows to the helpers of CTableBase.
 */
#include "CAlarmTrigTable.h"

#include "CAlarmTrigColBinding.h"

void CAlarmTrigTable::SetTableName(unsigned int) {}

CSqlText CAlarmTrigTable::SelectText(const CAlarmTrigItem& filter) const
{
    return SelectOf(filter);
}

int CAlarmTrigTable::QueryRecord(const CAlarmTrigItem& filter, std::list<CAlarmTrigItem>& rows)
{
    return QueryRows<CAlarmTrigColBinding>(SelectText(filter), rows);
}

bool CAlarmTrigTable::DeleteRecord(const CAlarmTrigItem& filter)
{
    return DeleteRows(filter);
}

bool CAlarmTrigTable::ModifyRecord(const CAlarmTrigItem& key, const CAlarmTrigItem& item)
{
    return ModifyWhere(key, item);
}

bool CAlarmTrigTable::ModifyRecord(const CAlarmTrigItem& item)
{
    // Only the mask of the copy changes, so the search uses the five key columns while item's own
    // mask still chooses what is written.
    CAlarmTrigItem key = item;
    key.m_dwMask = CAlarmTrigItem::MASK_KEY;
    return ModifyRecord(key, item);
}

bool CAlarmTrigTable::AddRecord(const CAlarmTrigItem& item)
{
    return InsertRow(item);
}
