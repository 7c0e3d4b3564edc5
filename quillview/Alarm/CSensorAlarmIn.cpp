/*
 * Answers IsInSchedule by giving IsNodeInSchedule the node's id and the getter of its sensor
 * schedule.
 */
#include "CSensorAlarmIn.h"

#include "CLocalNode.h"

CSensorAlarmIn::CSensorAlarmIn(unsigned int nodeId) : m_dwNodeID(nodeId) {}

bool CSensorAlarmIn::IsInSchedule()
{
    return IsNodeInSchedule(m_dwNodeID, &CLocalNode::GetSensorSchedule);
}
