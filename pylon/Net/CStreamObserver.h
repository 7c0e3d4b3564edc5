// Live stream data, handed over by the data controller on a transport thread. Slots: the two
// destructors, then the one method.
#pragma once

#include "BaseTypes.h"

class CStreamObserver
{
public:
    virtual ~CStreamObserver() {}
    virtual void LiveStreamCapture(const char* data, unsigned long length) = 0;
};
