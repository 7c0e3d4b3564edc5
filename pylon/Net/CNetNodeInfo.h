// Address record of a node being logged in: where to connect and with which credentials.
#pragma once

#include "BaseTypes.h"

#include <cstddef>

class CNetNodeInfo
{
public:
    CNetNodeInfo();
    virtual ~CNetNodeInfo();
    CNetNodeInfo(const CNetNodeInfo&) = delete;
    CNetNodeInfo& operator=(const CNetNodeInfo&) = delete;

    // Copies id, type, socket, flag and port, and each text only when the source text is not
    // empty (an empty source leaves the destination as it is).
    void Copy(const CNetNodeInfo& other);

    // Copies text cut to the field and terminated; null gives the empty text.
    static void SetText(char* field, size_t size, const char* text);

    tuint32 m_dwNodeID;
    tuint32 m_dwNodeType;     // 0: detected from the head packet
    tuint32 m_dwSocket;       // socket library handle; 0xFFFFFFFF before a connection exists
    tuint8 m_byFlag;
    char m_szName[256];
    char m_szAddress[128];    // dotted IPv4 or host name; no '.' = P2P device id
    char m_szUserName[256];
    char m_szPassword[256];
    tuint16 m_wPort;
};
