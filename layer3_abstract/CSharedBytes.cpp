/*
 * Holds a byte block and a count of holders that starts at 0, so the creator's first Add makes it
 * 1. With the copy flag, the Dec that reaches 0 destroys the object.
 */
#include "CSharedBytes.h"

#include "CMySingleLock.h"
#include "QvAssert.h"

#include <cstring>

CSharedBytes::CSharedBytes(const void* data, int length, signed char copy)
    : m_pFrameData(nullptr), m_iLen(length > 0 ? length : 0), m_Count(0), m_bCopy(copy ? 1 : 0)
{
    QV_ASSERT(nullptr != data);
    QV_ASSERT(length > 0);
    if (!data || length <= 0) {
        m_iLen = 0;
        return;
    }
    if (m_bCopy) {
        m_pFrameData = new unsigned char[static_cast<size_t>(length)];
        std::memcpy(m_pFrameData, data, static_cast<size_t>(length));
    } else {
        m_pFrameData = static_cast<unsigned char*>(const_cast<void*>(data));
    }
}

CSharedBytes::~CSharedBytes()
{
    if (m_bCopy) {
        QV_ASSERT(!m_Count);
        delete[] m_pFrameData;
    }
}

int CSharedBytes::Add()
{
    CMySingleLock guard(&m_lock);
    return ++m_Count;
}

int CSharedBytes::Dec()
{
    int count;
    {
        // The inner scope releases the lock first: after delete this the guard would touch a
        // destroyed member.
        CMySingleLock guard(&m_lock);
        count = --m_Count;
    }
    if (m_bCopy && count == 0)
        delete this;
    return count;
}
