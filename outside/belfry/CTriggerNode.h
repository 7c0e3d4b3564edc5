// One alarm linkage rule as the trigger store keeps it: an alarm source (node and alarm type)
// bound to an action (trigger kind, trigger node, parameter). The getters read the stored
// record, whose ids are kept in 32 bits. A node built by a caller from a record is the caller's
// to delete; a node handed out by the store or an iterator is only lent.
#pragma once

#include "belfry_global.h"

#include "DatabaseRecords.h"

class BELFRY_API CTriggerNode
{
public:
    explicit CTriggerNode(const CONFIGPACK_STRUCT::_alarm_trigger_info& info);
    ~CTriggerNode();

    // The alarm source node.
    unsigned int GetNodeID() const;
    // ULMO_ALARM_TYPE: 1 motion, 2 sensor, 3 video loss.
    unsigned char GetAlarmType() const;
    // ZORM_DEFINE::ALARM_TRIGGER_TYPE: 1 record, 2 preview, 3 alarm sound, 5 e-mail.
    unsigned char GetTriggerType() const;
    // The channel of the action (0 for the sound).
    unsigned int GetTriggerNodeID() const;
    unsigned int GetTriggerPara() const;
    // The rule's own id (the record's index id).
    unsigned int GetAlarmGroupID() const;
    const CONFIGPACK_STRUCT::_alarm_trigger_info& GetAlarmTriggerInfo() const;

private:
    CONFIGPACK_STRUCT::_alarm_trigger_info m_Info;
};
