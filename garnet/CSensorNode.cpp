/*
 * Keeps the record of one sensor and, beside it, the id of its schedule. The modifying calls and
 * the single-value getters work on the record under m_Lock, while the schedule calls hand
 * m_dwSensorSchedule to helpers that are not part of the record. Replacing the record therefore
 * leaves the schedule as it is.
 */
#include "CSensorNode.h"

#include "CMySingleLock.h"
#include "NodeText.h"

namespace
{
const tuint32 SENSOR_NODE_TYPE = 0x302;
}

CSensorNode::CSensorNode(const CONFIGPACK_STRUCT::_ncfg_device_sensor_info& info)
    : CDevChildNode(static_cast<tuint32>(info.nodeID), SENSOR_NODE_TYPE),
      m_SensorInfo(info),
      m_dwSensorSchedule(0)
{
}

CSensorNode& CSensorNode::operator=(const CSensorNode& other)
{
    if (this != &other) {
        CMySingleLock guard(&m_Lock);
        m_SensorInfo = other.m_SensorInfo;
    }
    return *this;
}

bool CSensorNode::ModifyNode(const void* record)
{
    if (record == nullptr)
        return false;
    CMySingleLock guard(&m_Lock);
    // The pointer must lead to a full sensor record, as its type cannot be checked. The node id in
    // the base stays the one given at construction.
    m_SensorInfo = *static_cast<const CONFIGPACK_STRUCT::_ncfg_device_sensor_info*>(record);
    return true;
}

CLocalNode* CSensorNode::CreateSameNode() const
{
    CMySingleLock guard(&m_Lock);
    return new CSensorNode(m_SensorInfo);
}

bool CSensorNode::SetSensorSchedule(tuint32 scheduleID)
{
    return SetSchedule(m_dwSensorSchedule, scheduleID);
}

bool CSensorNode::DelSensorSchedule()
{
    return DelSchedule(m_dwSensorSchedule);
}

bool CSensorNode::GetSensorSchedule(tuint32& scheduleID)
{
    return GetSchedule(m_dwSensorSchedule, scheduleID);
}

const void* CSensorNode::GetNodeInfo() const
{
    return &m_SensorInfo;
}

tuint32 CSensorNode::GetNodeInfoLen() const
{
    return sizeof(m_SensorInfo);
}

bool CSensorNode::GetNodeName(char* buffer, int len) const
{
    CMySingleLock guard(&m_Lock);
    return NodeText::CopyOut(buffer, len, m_SensorInfo.name);
}

tuint32 CSensorNode::GetSensorInNum()
{
    CMySingleLock guard(&m_Lock);
    // The inner cast stops sign extension: a signed 16-bit -1 would give 65535, not 4294967295.
    return static_cast<tuint16>(m_SensorInfo.sensorInNum);
}

bool CSensorNode::IsEnabled() const
{
    CMySingleLock guard(&m_Lock);
    return m_SensorInfo.enable != 0;
}
