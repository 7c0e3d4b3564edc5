#include "CCmdProcParamNotice.h"

CCmdProcParamNotice::CCmdProcParamNotice(const GUID& task, const void* data, tuint32 length)
    : m_TaskGUID(task)
{
    // Lent for the duration of the processor call: the receive buffer stays the transport's.
    m_bOwnData = 0;
    m_pData = static_cast<char*>(const_cast<void*>(data));
    m_dwLength = data ? length : 0;
}

CCmdProcParamNotice::~CCmdProcParamNotice() {}
