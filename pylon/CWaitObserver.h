// Receives the result of an asynchronous request, on an SDK worker thread. The reply (may be
// null) is valid during the call only: keep it with Add. Slot order shared with the program.
#pragma once

class CBufferData;

class CWaitObserver
{
public:
    virtual ~CWaitObserver() {}
    virtual void OnWaitForResult(unsigned int taskID, unsigned int nodeID, signed char ok,
                                 CBufferData* reply, void* user) = 0;
};
