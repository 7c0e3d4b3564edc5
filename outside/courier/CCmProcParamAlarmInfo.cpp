/*
 * Unpacks an alarm notice from raw payload bytes into fields.
 */
#include "CCmProcParamAlarmInfo.h"

#include <cstring>

CCmProcParamAlarmInfo::CCmProcParamAlarmInfo()
    : m_dwAlarmValue(0), m_byKind(0), m_byIndex(0), m_byState(0)
{
}

CCmProcParamAlarmInfo::~CCmProcParamAlarmInfo() {}

bool CCmProcParamAlarmInfo::Parse(const void* data, tuint32 length)
{
    if (!data || length < 7)
        return false;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // Copied bytewise because the payload may be unaligned; the value is taken in host byte order.
    std::memcpy(&m_dwAlarmValue, p, 4);
    m_byKind = p[4];
    m_byIndex = p[5];
    m_byState = p[6];
    return true;
}
