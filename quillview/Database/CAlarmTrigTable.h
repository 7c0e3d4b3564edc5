// T_ALARM_TRIGGER: the trigger rules of every alarm server, told apart by ADU_NODE_ID.
#pragma once

#include "CAlarmTrigItem.h"
#include "CTableBase.h"

class CAlarmTrigTable : public CTableBase
{
public:
    explicit CAlarmTrigTable(CSQLiteConnect& connect) : CTableBase(connect) {}

    // All alarm servers share one table: the name is T_ALARM_TRIGGER whatever the id.
    void SetTableName(unsigned int alarmServerID);
    const char* GetTableName() const { return "T_ALARM_TRIGGER"; }

    int QueryRecord(const CAlarmTrigItem& filter, std::list<CAlarmTrigItem>& rows);
    bool DeleteRecord(const CAlarmTrigItem& filter);
    bool ModifyRecord(const CAlarmTrigItem& key, const CAlarmTrigItem& item);
    // Finds the rule by INDEX_ID, ADU_NODE_ID, NODE_ID, ALARM_TYPE and TRIGGER_TYPE.
    bool ModifyRecord(const CAlarmTrigItem& item);
    bool AddRecord(const CAlarmTrigItem& item);
};
