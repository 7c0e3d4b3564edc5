/*
 * Zeroes the payload, the reserved bytes and the target node.
 */
#include "CCmdProcParamSearchLog.h"

CCmdProcParamSearchLog::CCmdProcParamSearchLog() : m_Payload{}, m_Reserved{}, m_dwTargetNodeID(0) {}

CCmdProcParamSearchLog::~CCmdProcParamSearchLog() {}
