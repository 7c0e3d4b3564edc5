// Pieces both request and stream controllers use: the result holder's life, the reply the
// worker makes when a target has no connection, the error code of a failed command, the list
// of wait observers and the worker loop with its count of workers inside it.
#pragma once

#include "CLock.h"
#include "CMySingleLock.h"
#include "CObserverList.h"
#include "Courier.h"

#include <atomic>
#include <condition_variable>
#include <list>
#include <mutex>

class CWaitObserver;

class CRequestSupport
{
public:
    // A new holder with one reference.
    static CCmdProcParameter* NewHolder();
    // Why the target has no connection: 0x20000017, or the device's refusal of its last login.
    static tuint32 NoConnectionCode(tuint32 target);
    // 256 bytes: u32 that code, u32 the client's node id, zeros; one reference for the caller.
    static CBufferData* NewNoConnectionReply(tuint32 target);
    // The connection a request may go on: the snapshot's first one the device has logged in.
    // A connection still logging in is none, so a request fails with the login's own fate.
    static CNetNode* LoggedInNode(const CNetNodeIterator& connections);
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
    void AddObserver(CWaitObserver* observer) { m_Observers.Add(observer); }
    void DeleteObserver(CWaitObserver* observer) { m_Observers.Del(observer); }
    // OnWaitForResult on every registered observer, in order, under the list's lock.
    void NotifyObserver(unsigned int taskID, unsigned int nodeID, signed char ok,
                        CBufferData* reply, void* context);
    // The item's own observer alone when it has one, else every registered one.
    void Report(CWaitObserver* own, unsigned int taskID, unsigned int nodeID, signed char ok,
                CBufferData* reply, void* context);

    // A queued request as the worker loop needs it.
    struct Queued
    {
        tuint32 id;
        tuint32 command;
        tuint32 target;
        tuint32 reported;
        CCmdProcParam* param;
        void* context;
        CWaitObserver* observer;
    };

    // The pool workers' loop: while both flags are set, takes the ready list's first item, runs
    // it, reports it (Report) and releases it; leaves when the list is empty.
    template <typename Item, typename Describe, typename Release>
    void Serve(std::list<Item*>& ready, CLock& readyLock, const std::atomic<tuint8>& initial,
               const std::atomic<tuint8>& running, Describe describe, Release release);
    // Returns once no worker is inside Serve. The caller clears its running flag first, so a
    // worker arriving later leaves without taking an item.
    void WaitForWorkers();

private:
    // A worker enters only while the flags are set; both run under the worker lock so that
    // WaitForWorkers, which clears nothing itself, cannot miss one.
    bool EnterWorker(const std::atomic<tuint8>& initial, const std::atomic<tuint8>& running);
    void LeaveWorker();
    void RunOne(const Queued& request);

    CObserverList<CWaitObserver> m_Observers;
    std::mutex m_WorkerLock;
    std::condition_variable m_WorkersOut;
    int m_Workers = 0;
};

template <typename Item, typename Describe, typename Release>
void CRequestSupport::Serve(std::list<Item*>& ready, CLock& readyLock,
                            const std::atomic<tuint8>& initial, const std::atomic<tuint8>& running,
                            Describe describe, Release release)
{
    if (!EnterWorker(initial, running))
        return;
    while (initial && running) {
        Item* item = nullptr;
        {
            CMySingleLock guard(&readyLock);
            if (ready.empty())
                break;
            item = ready.front();
            ready.pop_front();
        }
        RunOne(describe(*item));
        release(item);
    }
    LeaveWorker();
}
