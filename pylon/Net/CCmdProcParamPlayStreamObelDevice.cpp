/*
 * Starts with both GUIDs null and both the task word and error code 0.
 */
#include "CCmdProcParamPlayStreamObelDevice.h"

CCmdProcParamPlayStreamObelDevice::CCmdProcParamPlayStreamObelDevice()
    : m_GuidA(GUID_NULL), m_GuidB(GUID_NULL), m_dwTaskWord(0), m_dwErrorCode(0)
{}

CCmdProcParamPlayStreamObelDevice::~CCmdProcParamPlayStreamObelDevice() {}
