/*
 * Starts a completion record empty: both numbers 0, the task GUID_NULL.
 */
#include "CCmProcParamTaskComplete.h"

CCmProcParamTaskComplete::CCmProcParamTaskComplete()
    : m_dwErrorCode(0), m_dwTaskWord(0), m_TaskGUID(GUID_NULL)
{}

CCmProcParamTaskComplete::~CCmProcParamTaskComplete() {}
