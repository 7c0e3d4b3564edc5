/*
 * Starts the packed payload and the target node at 0.
 */
#include "CCmdProcParamGetPTZConfig.h"

CCmdProcParamGetPTZConfig::CCmdProcParamGetPTZConfig() : m_ullPayload(0), m_dwTargetNodeID(0) {}

CCmdProcParamGetPTZConfig::~CCmdProcParamGetPTZConfig() {}
