/*
 * Reads and patches fields at fixed byte offsets in one frame block: a stream header, then for
 * most stream types a frame header, an extension and the payload. The public instance accessors
 * take the block's lock and compare m_iLen with the header lengths before touching bytes; a block
 * that is too short gives 0, false or null. GetDataLen and GetData call GetExDataLen while they
 * hold the lock, so CLock has to let its owner lock it again.
 */
#include "CFrameData.h"

#include "CMySingleLock.h"

#include <cstring>

using namespace ZORM_DEFINE;

namespace {
const int kHeadersLength = NET_STREAM_HEADER_LENGTH + FRAME_HEADER_INFO_LENGTH;
}

bool CFrameData::IsHeaderlessType(unsigned char type)
{
    return type == STREAM_TYPE_RAW_11 || type == STREAM_TYPE_RAW_12;
}

// Does not lock: the callers already hold m_lock. The length test also covers a block built from
// null data, since its length is 0.
bool CFrameData::HasStreamMark() const
{
    if (m_iLen < NET_STREAM_HEADER_LENGTH)
        return false;
    tuint32 flag;
    // Copied rather than cast, so the block needs no particular alignment.
    std::memcpy(&flag, m_pFrameData, sizeof(flag));
    return flag == STREAM_HEADER_FLAG;
}

unsigned char CFrameData::GetStreamType() const
{
    CMySingleLock guard(&m_lock);
    return HasStreamMark() ? m_pFrameData[6] : 0;
}

bool CFrameData::IsKeyframe() const
{
    CMySingleLock guard(&m_lock);
    return HasStreamMark() && m_pFrameData[7] != 0;
}

tuint32 CFrameData::GetChannelID() const
{
    CMySingleLock guard(&m_lock);
    if (!HasStreamMark())
        return 0;
    tuint32 id;
    std::memcpy(&id, m_pFrameData + 8, sizeof(id));
    return id;
}

bool CFrameData::GetStreamInfoOfFrame(STREAM_HEADER_INFO& out) const
{
    CMySingleLock guard(&m_lock);
    if (m_iLen < NET_STREAM_HEADER_LENGTH)
        return false;
    std::memcpy(&out, m_pFrameData, sizeof(out));
    return true;
}

// The pointer leads into the block itself, so the caller must keep the block alive while using it.
const STREAM_HEADER_INFO* CFrameData::GetStreamInfoOfFrame() const
{
    CMySingleLock guard(&m_lock);
    if (!m_pFrameData || m_iLen < NET_STREAM_HEADER_LENGTH)
        return nullptr;
    return reinterpret_cast<const STREAM_HEADER_INFO*>(m_pFrameData);
}

bool CFrameData::GetHeaderInfoOfFrame(_frame_header_info& out) const
{
    CMySingleLock guard(&m_lock);
    if (m_iLen < kHeadersLength)
        return false;
    std::memcpy(&out, m_pFrameData + NET_STREAM_HEADER_LENGTH, sizeof(out));
    return true;
}

const _frame_header_info* CFrameData::GetHeaderInfoOfFrame() const
{
    CMySingleLock guard(&m_lock);
    if (!m_pFrameData || m_iLen < kHeadersLength)
        return nullptr;
    return reinterpret_cast<const _frame_header_info*>(m_pFrameData + NET_STREAM_HEADER_LENGTH);
}

int CFrameData::GetExDataLen() const
{
    CMySingleLock guard(&m_lock);
    if (m_iLen < kHeadersLength || IsHeaderlessType(m_pFrameData[6]))
        return 0;
    // The length is a single byte of the frame header, so an extension has at most 255 bytes.
    const int exLength = m_pFrameData[NET_STREAM_HEADER_LENGTH + 1];
    const int room = m_iLen - kHeadersLength;
    return exLength < room ? exLength : room;
}

const unsigned char* CFrameData::GetExData() const
{
    CMySingleLock guard(&m_lock);
    if (m_iLen < NET_STREAM_HEADER_LENGTH || IsHeaderlessType(m_pFrameData[6]))
        return nullptr;
    if (m_iLen < kHeadersLength)
        return nullptr;
    return m_pFrameData + kHeadersLength;
}

int CFrameData::GetDataLen() const
{
    CMySingleLock guard(&m_lock);
    if (m_iLen < NET_STREAM_HEADER_LENGTH)
        return 0;
    if (IsHeaderlessType(m_pFrameData[6]))
        return m_iLen - NET_STREAM_HEADER_LENGTH;
    if (m_iLen < kHeadersLength)
        return 0;
    tuint32 dataLength;
    std::memcpy(&dataLength, m_pFrameData + NET_STREAM_HEADER_LENGTH + 4, sizeof(dataLength));
    const int start = kHeadersLength + GetExDataLen();
    // The extension length is already cut to the block, so start is at most m_iLen and the
    // difference cannot wrap. With 100 bytes after the headers, an extension of 20 and a declared
    // length of 500, room is 80 and 80 is returned.
    const tuint32 room = static_cast<tuint32>(m_iLen - start);
    return static_cast<int>(dataLength < room ? dataLength : room);
}

const unsigned char* CFrameData::GetData() const
{
    CMySingleLock guard(&m_lock);
    if (m_iLen < NET_STREAM_HEADER_LENGTH)
        return nullptr;
    if (IsHeaderlessType(m_pFrameData[6]))
        return m_pFrameData + NET_STREAM_HEADER_LENGTH;
    if (m_iLen < kHeadersLength)
        return nullptr;
    return m_pFrameData + kHeadersLength + GetExDataLen();
}

// Switching between a headerless type and another one changes where GetData and GetDataLen find
// the payload in the same bytes.
void CFrameData::SetStreamType(unsigned char type)
{
    CMySingleLock guard(&m_lock);
    if (m_iLen >= NET_STREAM_HEADER_LENGTH)
        m_pFrameData[6] = type;
}

bool CFrameData::SetSendIndex(unsigned int index)
{
    CMySingleLock guard(&m_lock);
    if (m_iLen < NET_STREAM_HEADER_LENGTH)
        return false;
    std::memcpy(m_pFrameData + 24, &index, sizeof(index));
    return true;
}
