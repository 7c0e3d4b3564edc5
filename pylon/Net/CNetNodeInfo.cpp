/*
 * Fills and copies a node's address record, with SetText doing each text copy so that the texts
 * stay terminated inside their fields.
 */
#include "CNetNodeInfo.h"

#include <cstring>

CNetNodeInfo::CNetNodeInfo()
    : m_dwNodeID(0), m_dwNodeType(0), m_dwSocket(0), m_byFlag(1), m_wPort(0)
{
    m_szName[0] = m_szAddress[0] = m_szUserName[0] = m_szPassword[0] = 0;
}

CNetNodeInfo::~CNetNodeInfo()
{
    std::memset(m_szPassword, 0, sizeof(m_szPassword));
}

void CNetNodeInfo::SetText(char* field, size_t size, const char* text)
{
    if (!text) {
        field[0] = 0;
        return;
    }
    // One byte is kept for the terminator: the 128-byte address field takes at most 127
    // characters. The size must be at least 1, as 0 would wrap to a huge limit.
    size_t len = strnlen(text, size - 1);
    std::memcpy(field, text, len);
    field[len] = 0;
}

void CNetNodeInfo::Copy(const CNetNodeInfo& other)
{
    m_dwNodeID = other.m_dwNodeID;
    m_dwNodeType = other.m_dwNodeType;
    m_dwSocket = other.m_dwSocket;
    m_byFlag = other.m_byFlag;
    m_wPort = other.m_wPort;
    if (other.m_szName[0])
        SetText(m_szName, sizeof(m_szName), other.m_szName);
    if (other.m_szAddress[0])
        SetText(m_szAddress, sizeof(m_szAddress), other.m_szAddress);
    if (other.m_szUserName[0])
        SetText(m_szUserName, sizeof(m_szUserName), other.m_szUserName);
    if (other.m_szPassword[0])
        SetText(m_szPassword, sizeof(m_szPassword), other.m_szPassword);
}
