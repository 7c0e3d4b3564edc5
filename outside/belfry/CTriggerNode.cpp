/*
 * Wraps a private copy of one rule record and reads its fields. The id getters cast to unsigned
 * int, which loses nothing for records the store has already narrowed to 32 bits.
 */
#include "CTriggerNode.h"

CTriggerNode::CTriggerNode(const CONFIGPACK_STRUCT::_alarm_trigger_info& info) : m_Info(info) {}

CTriggerNode::~CTriggerNode() {}

unsigned int CTriggerNode::GetNodeID() const
{
    return static_cast<unsigned int>(m_Info.nodeID);
}

unsigned char CTriggerNode::GetAlarmType() const
{
    return m_Info.alarmType;
}

unsigned char CTriggerNode::GetTriggerType() const
{
    return m_Info.triggerType;
}

unsigned int CTriggerNode::GetTriggerNodeID() const
{
    return static_cast<unsigned int>(m_Info.triggerInfo1);
}

unsigned int CTriggerNode::GetTriggerPara() const
{
    return static_cast<unsigned int>(m_Info.triggerInfo2);
}

unsigned int CTriggerNode::GetAlarmGroupID() const
{
    return static_cast<unsigned int>(m_Info.indexID);
}

// The reference is good only as long as this node lives.
const CONFIGPACK_STRUCT::_alarm_trigger_info& CTriggerNode::GetAlarmTriggerInfo() const
{
    return m_Info;
}
