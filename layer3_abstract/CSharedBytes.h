// Reference-counted byte block shared between deliverables by pointer. With the copy flag the
// object owns a private copy and deletes itself when the last holder calls Dec(); without it
// the object only points at the creator's bytes and the creator destroys it.
#pragma once

#include "CLock.h"

class CSharedBytes
{
public:
    CSharedBytes(const void* data, int length, signed char copy);
    virtual ~CSharedBytes();
    CSharedBytes(const CSharedBytes&) = delete;
    CSharedBytes& operator=(const CSharedBytes&) = delete;

    int Add();
    int Dec();

protected:
    unsigned char* m_pFrameData;
    int m_iLen;
    int m_Count;
    mutable CLock m_lock;
    signed char m_bCopy;
};
