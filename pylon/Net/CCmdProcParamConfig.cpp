/*
 * Starts the target node at 0 until the caller sets it.
 */
#include "CCmdProcParamConfig.h"

CCmdProcParamConfig::CCmdProcParamConfig() : m_dwTargetNodeID(0) {}

CCmdProcParamConfig::~CCmdProcParamConfig() {}
