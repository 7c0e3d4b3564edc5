#include "CAlarmTrigTable.h"

#include "CAlarmTrigColBinding.h"

void CAlarmTrigTable::SetTableName(unsigned int) {}

CSqlText CAlarmTrigTable::SelectText(const CAlarmTrigItem& filter) const
{
    return CSqlText("SELECT * FROM T_ALARM_TRIGGER ") + filter.GetMaskConditonString();
}

int CAlarmTrigTable::QueryRecord(const CAlarmTrigItem& filter, std::list<CAlarmTrigItem>& rows)
{
    return QueryRows<CAlarmTrigColBinding>(SelectText(filter), rows);
}

bool CAlarmTrigTable::DeleteRecord(const CAlarmTrigItem& filter)
{
    return DeleteRows("DELETE FROM T_ALARM_TRIGGER ", filter);
}

bool CAlarmTrigTable::ModifyRecord(const CAlarmTrigItem& key, const CAlarmTrigItem& item)
{
    return ModifyWhere("UPDATE T_ALARM_TRIGGER ", key, item);
}

bool CAlarmTrigTable::ModifyRecord(const CAlarmTrigItem& item)
{
    CAlarmTrigItem key = item;
    key.m_dwMask = CAlarmTrigItem::MASK_KEY;
    return ModifyRecord(key, item);
}

bool CAlarmTrigTable::AddRecord(const CAlarmTrigItem& item)
{
    CSqlText sql;
    sql.Append("INSERT INTO T_ALARM_TRIGGER (INDEX_ID, ADU_NODE_ID, NODE_ID, ALARM_TYPE, "
               "TRIGGER_TYPE, TRIGGER_INFO_1, TRIGGER_INFO_2) VALUES (?, ?, ?, ?, ?, ?, ?)",
               {CSqlText::Number(item.m_dwIndexID), CSqlText::Number(item.m_dwAduNodeID),
                CSqlText::Number(item.m_dwNodeID), CSqlText::Number(item.m_byAlarmType),
                CSqlText::Number(item.m_dwTriggerType), CSqlText::Number(item.m_dwTriggerInfo1),
                CSqlText::Number(item.m_dwTriggerInfo2)});
    return ExecuteSQL(sql) != 0;
}
