/*
 * Zeroes the 12 time bytes and the target node.
 */
#include "CCmdProcParamSetTime.h"

CCmdProcParamSetTime::CCmdProcParamSetTime() : m_Payload{}, m_dwTargetNodeID(0) {}

CCmdProcParamSetTime::~CCmdProcParamSetTime() {}
