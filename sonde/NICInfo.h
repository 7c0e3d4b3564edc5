// Enumeration of the network interfaces the search uses.
#pragma once

#include "BaseTypes.h"

#include <list>
#include <vector>

struct ifreq;

enum {
    NIC_STATE_DOWN = 1,     // present, running flag not set
    NIC_STATE_RUNNING = 2,
    NIC_STATE_UNKNOWN = 3,  // flags could not be read
};

struct _TNICInfo {
    int nState;
    char szName[16];
    tuint32 dwIP;       // network order, 0 when not known
    tuint32 dwMask;     // network order, 0 when not known
    tuint32 dwGateway;  // not determined: 0
    tuint8 byMAC[6];    // not determined: zero
    bool bIPKnown;
    bool bMaskKnown;
    bool bGatewayKnown;
    bool bMACKnown;
};

// The search runs on wired and wireless interfaces (eth*, en*, wl*, any case); loopback,
// bridges and other virtual interfaces are left out.
bool IsSearchNICName(const char* name);

// Appends one record per listed IPv4 interface entry with a search name. False only when the
// query socket cannot be opened. The sort request has no effect.
bool Get_AllMacNIC_InfoEx(std::list<_TNICInfo>& list, bool sort);
void _getNIC_Info(int querySocket, ifreq* request, _TNICInfo& info);

// The records the sockets are set up on, in order: a search name, running, with an address;
// at most maxCount of them.
std::vector<_TNICInfo> SelectSearchNICs(const std::list<_TNICInfo>& list, int maxCount);
