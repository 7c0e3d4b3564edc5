/*
 * Gives a frame its bytes from a shared block or a heap array of its own, and destroys it when its
 * count reaches zero.
 */
#include "CDecodeFrame.h"

#include "CHugePageBlock.h"

#include <cstring>
#include <new>

std::shared_ptr<unsigned char> CDecodeFrame::AllocatePictures(size_t len)
{
    return len == 0 ? nullptr : CHugePageBlock::Allocate(len, false);
}

// Null data forces the length to 0, whatever len says.
CDecodeFrame::CDecodeFrame(std::shared_ptr<unsigned char> block, unsigned char* data, int len)
    : m_iDataLen(data ? len : 0), m_pData(data), m_dwSeqIndex(0), m_ullRecordTime(0),
      m_ullDisplayTime(0), m_dwKind(0), m_block(std::move(block))
{
    std::memset(m_format, 0, sizeof(m_format));
    m_Ref.SetValue(1);
}

CDecodeFrame::CDecodeFrame(const unsigned char* src, int len, bool zeroFill)
    : m_iDataLen(0), m_pData(nullptr), m_dwSeqIndex(0), m_ullRecordTime(0), m_ullDisplayTime(0),
      m_dwKind(0)
{
    std::memset(m_format, 0, sizeof(m_format));
    m_Ref.SetValue(1);
    if (len <= 0)
        return;
    m_pData = new (std::nothrow) unsigned char[len];
    if (!m_pData)
        return;
    m_iDataLen = len;
    if (src)
        std::memcpy(m_pData, src, static_cast<size_t>(len));
    else if (zeroFill)
        std::memset(m_pData, 0, static_cast<size_t>(len));
}

CDecodeFrame::~CDecodeFrame()
{
    // With a block set, m_pData points into memory the shared pointer owns, so delete[] would free
    // it wrongly.
    if (!m_block)
        delete[] m_pData;
}

void CDecodeFrame::Release()
{
    // The frame may be gone afterwards: a caller without another reference must not touch it.
    if (m_Ref.Decrement() == 0)
        delete this;
}
