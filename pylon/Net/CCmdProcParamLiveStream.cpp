/*
 * Starts with no stream value, no target and GUID_NULL as task.
 */
#include "CCmdProcParamLiveStream.h"

CCmdProcParamLiveStream::CCmdProcParamLiveStream()
    : m_ullStreamValue(0), m_dwTargetNodeID(0), m_TaskGUID(GUID_NULL)
{}

CCmdProcParamLiveStream::~CCmdProcParamLiveStream() {}
