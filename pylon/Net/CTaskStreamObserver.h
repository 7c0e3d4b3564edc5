// Playback data and playback ends of a task, handed over by the data controller on a transport
// thread. Slots: the two destructors, then the one method.
#pragma once

#include "BaseTypes.h"

class CTaskStreamObserver
{
public:
    virtual ~CTaskStreamObserver() {}
    virtual void PlayStreamCapture(const GUID& task, const char* data, unsigned long length) = 0;
};
