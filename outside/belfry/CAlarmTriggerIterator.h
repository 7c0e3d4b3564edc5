// Snapshot of the rules of one alarm source, taken when the iterator is made, in the order the
// rules arrived: all rules of the source node and alarm type, those that also match trigger
// kind, or those that match trigger kind, trigger node and parameter. The nodes it hands out stay valid until it is
// destroyed, however the store changes meanwhile. Read it on one thread.
#pragma once

#include "belfry_global.h"

#include "AlarmTriggerDefine.h"
#include "CTriggerNode.h"

#include <cstddef>
#include <vector>

class BELFRY_API CAlarmTriggerIterator
{
public:
    CAlarmTriggerIterator(unsigned int nodeID, ULMO_ALARM_TYPE alarmType);
    CAlarmTriggerIterator(unsigned int nodeID, ULMO_ALARM_TYPE alarmType,
                          ZORM_DEFINE::ALARM_TRIGGER_TYPE triggerType);
    CAlarmTriggerIterator(unsigned int nodeID, ULMO_ALARM_TYPE alarmType,
                          ZORM_DEFINE::ALARM_TRIGGER_TYPE triggerType, unsigned int triggerNodeID,
                          unsigned int para);
    virtual ~CAlarmTriggerIterator();
    CAlarmTriggerIterator(const CAlarmTriggerIterator&) = delete;
    CAlarmTriggerIterator& operator=(const CAlarmTriggerIterator&) = delete;

    // True while a rule is left.
    bool HasNext() const;
    // The next rule, then advances; null at the end.
    CTriggerNode* GetNext();

private:
    std::vector<CTriggerNode> m_Rules;
    size_t m_Cursor;
};
