// T_ALARM_TRIGGER: the trigger rules of every alarm server, told apart by ADU_NODE_ID.
#pragma once

#include "CAlarmTrigColBinding.h"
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
    // The select of the filter's rows.
    CSqlText SelectText(const CAlarmTrigItem& filter) const;
    // Hands each row of the filter, as read into its column binding, to each; returns how
    // many. Nothing is kept.
    template <class Each>
    int QueryEach(const CAlarmTrigItem& filter, Each each)
    {
        return ReadRows<CAlarmTrigColBinding>(SelectText(filter), each);
    }
    bool DeleteRecord(const CAlarmTrigItem& filter);
    bool ModifyRecord(const CAlarmTrigItem& key, const CAlarmTrigItem& item);
    // Finds the rule by INDEX_ID, ADU_NODE_ID, NODE_ID, ALARM_TYPE and TRIGGER_TYPE.
    bool ModifyRecord(const CAlarmTrigItem& item);
    bool AddRecord(const CAlarmTrigItem& item);
};
