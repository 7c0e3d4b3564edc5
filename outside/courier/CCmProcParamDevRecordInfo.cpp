/*
 * Unpacks a record-state notice from raw payload bytes into fields.
 */
#include "CCmProcParamDevRecordInfo.h"

#include <cstring>

CCmProcParamDevRecordInfo::CCmProcParamDevRecordInfo() : m_dwNodeID(0), m_byState(0) {}

CCmProcParamDevRecordInfo::~CCmProcParamDevRecordInfo() {}

bool CCmProcParamDevRecordInfo::Parse(const void* data, tuint32 length)
{
    if (!data || length < 5)
        return false;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    // memcpy avoids an unaligned read; bytes are taken in host order.
    std::memcpy(&m_dwNodeID, p, 4);
    m_byState = p[4];
    return true;
}
