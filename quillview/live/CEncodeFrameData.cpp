/*
 * Builds an encoded frame whose single reference belongs to its maker.
 */
#include "CEncodeFrameData.h"

CEncodeFrameData::CEncodeFrameData(const void* data, int len)
    : CFrameData(data, len, 1), m_dwDeviceNodeID(0), m_dwEncoderID(0)
{
    Add();
}
