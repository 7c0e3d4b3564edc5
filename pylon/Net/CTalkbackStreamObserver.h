// Talk audio received from devices, handed over by the data controller on a transport thread.
// Slots: the two destructors, then the one method.
#pragma once

#include "BaseTypes.h"

class CTalkbackStreamObserver
{
public:
    virtual ~CTalkbackStreamObserver() {}
    virtual void TalkbackStreamCapture(const char* data, unsigned long length) = 0;
};
