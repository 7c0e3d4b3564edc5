// Pieces both request and stream controllers use: the result holder's life, the reply the
// worker makes when a target has no connection, the error code of a failed command, and the
// list of wait observers.
#pragma once

#include "CLock.h"
#include "Courier.h"

#include <list>

class CWaitObserver;

class CRequestSupport
{
public:
    // A new holder with one reference.
    static CCmdProcParameter* NewHolder();
    // 256 bytes: u32 0x20000017, u32 the client's node id, zeros; one reference for the caller.
    static CBufferData* NewNoConnectionReply();
    // The error a failed command leaves: the reply's first word, else 0x20000002.
    static tuint32 FailureCode(const CBufferData* reply);

    // Runs a command on the target's connection on the calling thread, with a new holder, and
    // deletes the parameter object. 1 or 0, the reply (when asked for) with one reference, the
    // last error as the request families report it; noWait sends without waiting.
    static tuint32 RunSync(tuint32 command, tuint32 target, CCmdProcParam* param,
                           CBufferData** reply, bool noWait);
    // A worker's run of a queued command with the parameter's holder: the ok flag and the reply
    // (taken out of the holder, or the no-connection reply) with one reference, or null.
    static signed char RunQueued(tuint32 command, tuint32 target, CCmdProcParam* param,
                                 CBufferData*& reply);

    // Wait observers: appended without duplicate test; the first equal entry is removed.
    void AddObserver(CWaitObserver* observer);
    void DeleteObserver(CWaitObserver* observer);
    // OnWaitForResult on every registered observer, in order, under the list's lock.
    void NotifyObserver(unsigned int taskID, unsigned int nodeID, signed char ok,
                        CBufferData* reply, void* context);
    // The item's own observer alone when it has one, else every registered one.
    void Report(CWaitObserver* own, unsigned int taskID, unsigned int nodeID, signed char ok,
                CBufferData* reply, void* context);

private:
    CLock m_ObserverLock;
    std::list<CWaitObserver*> m_Observers;
};
