/*
 * Hands out contiguous blocks of one allocation by keeping two regions of stored bytes. A writer
 * calls Reserve, fills the block and calls Commit; a reader gives back the oldest bytes with
 * Release. There is no lock here, so callers must serialise the calls.
 */
#include "CBipBuffer.h"

#include "CHugePageBlock.h"

#include <utility>

CBipBuffer::CBipBuffer()
    : m_iSize(0), m_iAStart(0), m_iALength(0), m_iBStart(0), m_iBLength(0),
      m_iReserveStart(0), m_iReserveLength(0)
{
}

bool CBipBuffer::Resize(long long size)
{
    m_block.reset();
    m_iSize = m_iAStart = m_iALength = m_iBStart = m_iBLength = 0;
    m_iReserveStart = m_iReserveLength = 0;
    if (size <= 0)
        return true;
    if (size > MAX_SIZE)
        size = MAX_SIZE;
    // 51200 becomes 13 pages, 53248 bytes. MAX_SIZE is exactly 25000 pages, so rounding after the
    // cut cannot exceed it.
    size = (size + PAGE - 1) / PAGE * PAGE;
    m_block = CHugePageBlock::Allocate(static_cast<size_t>(size), false);
    if (!m_block)
        return false;
    m_iSize = static_cast<int>(size);
    return true;
}

int CBipBuffer::Reserve(int n, unsigned char** block)
{
    int start = 0;
    int granted = 0;
    // Once B exists, new data go only behind it, up to the start of A; space after A stays unused
    // until A is released.
    if (m_iBLength > 0) {
        const int free = m_iAStart - m_iBStart - m_iBLength;
        start = m_iBStart + m_iBLength;
        granted = free < n ? free : n;
    } else {
        const int after = m_iSize - m_iAStart - m_iALength;
        // The larger gap wins. With size 4096 and A at 3000 holding 500 bytes, 596 remain behind
        // and 3000 in front, so the block starts at 0.
        if (after >= m_iAStart) {
            start = m_iAStart + m_iALength;
            granted = after < n ? after : n;
        } else {
            start = 0;
            granted = m_iAStart < n ? m_iAStart : n;
        }
    }
    if (granted < 0)
        granted = 0;
    m_iReserveStart = start;
    m_iReserveLength = granted;
    if (block)
        *block = m_block ? m_block.get() + start : nullptr;
    return granted;
}

void CBipBuffer::Commit(int n)
{
    if (n > m_iReserveLength)
        n = m_iReserveLength;
    if (n > 0) {
        if (m_iALength == 0 && m_iBLength == 0) {
            m_iAStart = m_iReserveStart;
            m_iALength = n;
        } else if (m_iReserveStart == m_iAStart + m_iALength) {
            // A reservation that touches the end of A extends it; any other belongs to B.
            m_iALength += n;
        } else {
            m_iBStart = 0;
            m_iBLength += n;
        }
    }
    m_iReserveStart = 0;
    m_iReserveLength = 0;
}

void CBipBuffer::Release(int n)
{
    if (m_iALength > n) {
        m_iAStart += n;
        m_iALength -= n;
    } else {
        // A is used up, so B becomes the older region. An n larger than A is not carried over into
        // B.
        m_iAStart = m_iBStart;
        m_iALength = m_iBLength;
        m_iBStart = 0;
        m_iBLength = 0;
    }
}

void CBipBuffer::Swap(CBipBuffer& other)
{
    std::swap(m_block, other.m_block);
    std::swap(m_iSize, other.m_iSize);
    std::swap(m_iAStart, other.m_iAStart);
    std::swap(m_iALength, other.m_iALength);
    std::swap(m_iBStart, other.m_iBStart);
    std::swap(m_iBLength, other.m_iBLength);
    std::swap(m_iReserveStart, other.m_iReserveStart);
    std::swap(m_iReserveLength, other.m_iReserveLength);
}
