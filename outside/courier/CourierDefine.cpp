/*
 * Gives a node description its starting values, with blank texts and a socket handle of all ones.
 */
#include "CourierDefine.h"

#include <cstring>

NET_NODE_INFO::NET_NODE_INFO()
    : dwNodeID(0), dwNodeType(0), dwSocket(0xFFFFFFFF), byFlag(1), wPort(0)
{
    // Cleared array by array: a memset over the whole object would also wipe its virtual table
    // pointer.
    std::memset(szName, 0, sizeof(szName));
    std::memset(szAddress, 0, sizeof(szAddress));
    std::memset(szUserName, 0, sizeof(szUserName));
    std::memset(szPassword, 0, sizeof(szPassword));
}

NET_NODE_INFO::~NET_NODE_INFO() {}
