/*
 * Zeroes payload and target, so bytes left unset are 0.
 */
#include "CCmdProcParamColorSet.h"

CCmdProcParamColorSet::CCmdProcParamColorSet() : m_Payload{}, m_dwTargetNodeID(0) {}

CCmdProcParamColorSet::~CCmdProcParamColorSet() {}
