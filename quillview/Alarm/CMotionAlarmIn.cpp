/*
 * Answers IsInSchedule by giving IsNodeInSchedule the node's id and the getter of its motion
 * schedule.
 */
#include "CMotionAlarmIn.h"

#include "CLocalNode.h"

CMotionAlarmIn::CMotionAlarmIn(unsigned int nodeId) : m_dwNodeID(nodeId) {}

bool CMotionAlarmIn::IsInSchedule()
{
    return IsNodeInSchedule(m_dwNodeID, &CLocalNode::GetMotionSchedule);
}
