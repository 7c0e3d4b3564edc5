// Scope guard over a CLock.
#pragma once

#include "CLock.h"
#include "QvAssert.h"

// Takes the lock for its own lifetime, so early returns release it too. A null lock makes both
// ends do nothing.
class CMySingleLock
{
public:
    explicit CMySingleLock(CLock* pObject) : m_pLock(pObject)
    {
        QV_ASSERT(pObject != nullptr);
        if (m_pLock)
            m_pLock->Lock();
    }
    ~CMySingleLock()
    {
        if (m_pLock)
            m_pLock->Unlock();
    }
    // A copy would unlock twice.
    CMySingleLock(const CMySingleLock&) = delete;
    CMySingleLock& operator=(const CMySingleLock&) = delete;

private:
    CLock* m_pLock;
};
