/*
 * Turns an alarm reported over a device's connection into alarm states on that device's nodes. The
 * kind chooses whether channels or sensors are searched, and the index picks the nodes among them.
 */
#include "CCmdProcStateAlarmObelDevice.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"

CCmdProcStateAlarmObelDevice::CCmdProcStateAlarmObelDevice(_ulmo_net_protocol_def_ command,
                                                           signed char baseFlag)
    : CCmdProcObject(command, baseFlag)
{}

CCmdProcStateAlarmObelDevice::~CCmdProcStateAlarmObelDevice() {}

tint32 CCmdProcStateAlarmObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmProcParamAlarmInfo* alarm = dynamic_cast<const CCmProcParamAlarmInfo*>(param);
    // The connection is needed as well as the alarm, because the device id is taken from it and
    // not from the report.
    if (!alarm || !m_pNetNode)
        return 0;
    const tuint32 device = m_pNetNode->GetNodeID();
    if (alarm->m_byKind == 1 || alarm->m_byKind == 3) {
        CDevCHIterator channels(device);
        while (CLocalNode* channel = channels.GetNext()) {
            // The search goes on after a match, so every channel with this number gets the state.
            if (channel->GetChannelNum() == alarm->m_byIndex)
                COURIER_SetAlarmState(device, alarm->m_dwAlarmValue, channel->GetNodeID(),
                                      alarm->m_byKind, alarm->m_byState);
        }
    } else if (alarm->m_byKind == 2) {
        CDevSensorIterator sensors(device);
        while (CLocalNode* sensor = sensors.GetNext()) {
            // The sensor number is cut to 16 bits before comparing, so -1 counts as 65535 and
            // cannot match index 1.
            if (static_cast<tuint16>(sensor->GetSensorInNum()) == alarm->m_byIndex)
                COURIER_SetAlarmState(device, alarm->m_dwAlarmValue, sensor->GetNodeID(),
                                      alarm->m_byKind, alarm->m_byState);
        }
    }
    // Also reached by other kinds and by an index without a match, which change nothing.
    return 0;
}

CCmdProcObject* CCmdProcStateAlarmObelDevice::Clone() const
{
    return new CCmdProcStateAlarmObelDevice(m_dwCommand, m_bBaseFlag);
}
