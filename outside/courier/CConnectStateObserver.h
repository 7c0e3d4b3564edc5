// Connection-state notices of the transport, called on its threads.
#pragma once

#include "courier_global.h"

class COURIER_API CConnectStateObserver
{
public:
    virtual ~CConnectStateObserver() {}
    // flag: always 1; state: 1 logged in, 0 gone. Sent for the device and for each of its
    // channels (node type 0x81).
    virtual void UpdateState(signed char flag, unsigned int nodeType, unsigned int nodeID,
                             signed char state) = 0;
};
