/*
 * Zeroes all 20 payload bytes and the target node.
 */
#include "CCmdProcParamPTZControl.h"

CCmdProcParamPTZControl::CCmdProcParamPTZControl() : m_Payload{}, m_dwTargetNodeID(0) {}

CCmdProcParamPTZControl::~CCmdProcParamPTZControl() {}
