// Reference-counted reply bytes of device requests (no header).
#pragma once

#include "CSharedBytes.h"

class CBufferData : public CSharedBytes
{
public:
    CBufferData(const void* data, int length, signed char copy) : CSharedBytes(data, length, copy) {}

    unsigned char* GetBufferData() const { return m_pFrameData; }
    int GetBufferDataLen() const { return m_iLen; }
};
