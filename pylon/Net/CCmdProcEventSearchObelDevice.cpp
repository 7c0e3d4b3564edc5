/*
 * Builds the record event search request in one buffer, a 20-byte header followed by 8 bytes for
 * each item, and sends it through the base class.
 */
#include "CCmdProcEventSearchObelDevice.h"

#include "CCmdProcParamRecEvent.h"
#include <cstring>
#include <vector>

CCmdProcEventSearchObelDevice::CCmdProcEventSearchObelDevice(_ulmo_net_protocol_def_ command,
                                                             signed char baseFlag)
    : CCmdProcObelBase(command, baseFlag)
{}

CCmdProcEventSearchObelDevice::~CCmdProcEventSearchObelDevice() {}

tint32 CCmdProcEventSearchObelDevice::ExecuteCommand(const CCmdProcParam* param)
{
    const CCmdProcParamRecEvent* request = dynamic_cast<const CCmdProcParamRecEvent*>(param);
    if (!request)
        return 0;
    // A null data pointer counts as length 0 whatever m_dwLength says, so it passes the next check
    // only with an item count of 0.
    const size_t dataLength = request->m_pData ? request->m_dwLength : 0;
    if (dataLength != static_cast<size_t>(request->m_byItemCount) * 8)
        return 0;
    // Three items need 24 data bytes and make a 44-byte packet: start at 0, end at 8, flags at 16,
    // count at 18, reserved byte at 19, items from 20.
    std::vector<unsigned char> packet(20 + dataLength);
    std::memcpy(&packet[0], &request->m_ullStartTime, 8);
    std::memcpy(&packet[8], &request->m_ullEndTime, 8);
    std::memcpy(&packet[16], &request->m_wFlags, 2);
    packet[18] = request->m_byItemCount;
    packet[19] = request->m_byReserved;
    if (dataLength)
        std::memcpy(&packet[20], request->m_pData, dataLength);
    return CCmdProcObelBase::ExecuteCommand(packet.data(), static_cast<unsigned int>(packet.size()),
                                            request->m_dwTargetNodeID, request->m_pWaiter);
}

CCmdProcObject* CCmdProcEventSearchObelDevice::Clone() const
{
    return new CCmdProcEventSearchObelDevice(m_dwCommand, m_bBaseFlag);
}
