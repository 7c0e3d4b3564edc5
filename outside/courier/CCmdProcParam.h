// Base of every parameter object handed to a command processor: the result holder, the data
// (owned when m_bOwnData is set) and a reference count that holders use as they agree.
#pragma once

#include "courier_global.h"

#include "BaseTypes.h"
#include "Interlocked.h"

class CCmdProcParameter;

class COURIER_API CCmdProcParam
{
public:
    CCmdProcParam();
    // Frees the data with delete[] when owned.
    virtual ~CCmdProcParam();
    CCmdProcParam(const CCmdProcParam&) = delete;
    CCmdProcParam& operator=(const CCmdProcParam&) = delete;

    // Replaces the data by an owned copy of the bytes (none for null or 0).
    void SetDataCopy(const void* data, tuint32 length);

    CCmdProcParameter* m_pWaiter;
    char* m_pData;
    tuint32 m_dwLength;
    signed char m_bOwnData;
    Interlocked m_RefCount;
};
