// The end of a talk task, handed over by the data controller on a transport thread. Slots: the
// two destructors, then the one method.
#pragma once

#include "BaseTypes.h"

class CTalkbackCompleteObserver
{
public:
    virtual ~CTalkbackCompleteObserver() {}
    virtual void TalkbackComplete(GUID& task, unsigned int reason) = 0;
};
