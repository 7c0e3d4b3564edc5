// The end of a live task, handed over by the data controller on a transport thread. Slots: the
// two destructors, then the one method.
#pragma once

#include "BaseTypes.h"

class CLiveTaskCompleteObserver
{
public:
    virtual ~CLiveTaskCompleteObserver() {}
    virtual void LiveTaskComplete(GUID& task, unsigned int reason) = 0;
};
