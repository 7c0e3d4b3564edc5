/*
 * Starts at index 0 and target node 0.
 */
#include "CCmdProcParamSetAlarmOut.h"

CCmdProcParamSetAlarmOut::CCmdProcParamSetAlarmOut() : m_dwPayload(0), m_dwTargetNodeID(0) {}

CCmdProcParamSetAlarmOut::~CCmdProcParamSetAlarmOut() {}
