/*
 * Manages a parameter's data, which is either owned or lent, with m_bOwnData deciding whether it
 * is freed here.
 */
#include "CCmdProcParam.h"

#include <cstring>

CCmdProcParam::CCmdProcParam()
    : m_pWaiter(nullptr), m_pData(nullptr), m_dwLength(0), m_bOwnData(1)
{
}

CCmdProcParam::~CCmdProcParam()
{
    if (m_bOwnData)
        delete[] m_pData;
    m_pData = nullptr;
    m_dwLength = 0;
}

void CCmdProcParam::SetDataCopy(const void* data, tuint32 length)
{
    // The old buffer goes first, so data must not point into it.
    if (m_bOwnData)
        delete[] m_pData;
    m_pData = nullptr;
    m_dwLength = 0;
    m_bOwnData = 1;
    if (!data || length == 0)
        return;
    m_pData = new char[length];
    std::memcpy(m_pData, data, length);
    m_dwLength = length;
}
