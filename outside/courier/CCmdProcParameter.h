// Result holder of a command: the transport stores the outcome (ok flag and reply bytes) and
// signals the event when there is one. Reference-counted: the creator takes the first
// reference with AddRef; whoever lowers the count to 0 destroys it.
#pragma once

#include "CBufferData.h"
#include "CMyEvent.h"
#include "Interlocked.h"

class CCmdProcParameter
{
public:
    CCmdProcParameter() : m_pEvent(nullptr), m_bSucceeded(0), m_pReply(nullptr), m_dwReserved(0) {}
    ~CCmdProcParameter()
    {
        delete m_pEvent;
        if (m_pReply)
            m_pReply->Dec();
    }
    CCmdProcParameter(const CCmdProcParameter&) = delete;
    CCmdProcParameter& operator=(const CCmdProcParameter&) = delete;

    int AddRef() { return m_RefCount.Increment(); }
    // Deletes the holder when the count reaches 0; returns the new count.
    int Release()
    {
        int count = m_RefCount.Decrement();
        if (count <= 0)
            delete this;
        return count;
    }

    // Replaces the reply by a copy of the bytes (none for a length of 0).
    void SetReply(const void* data, unsigned int length)
    {
        if (m_pReply)
            m_pReply->Dec();
        m_pReply = nullptr;
        if (data && length > 0) {
            m_pReply = new CBufferData(data, static_cast<int>(length), 1);
            m_pReply->Add();
        }
    }

    CMyEvent* m_pEvent;
    signed char m_bSucceeded;
    CBufferData* m_pReply;
    tuint32 m_dwReserved;
    Interlocked m_RefCount;
};
