/*
 * Clears the added fields and leaves the bytes and their ownership to CFrameData.
 */
#include "CDecodeFrameData.h"

#include <cstring>

CDecodeFrameData::CDecodeFrameData(const void* data, int len, signed char copy)
    : CFrameData(data, len, copy), m_dwKind(0), m_dwStreamID(0), m_ullTime(0)
{
    std::memset(&m_BitmapHeader, 0, sizeof(m_BitmapHeader));
    std::memset(&m_WaveFormat, 0, sizeof(m_WaveFormat));
}
