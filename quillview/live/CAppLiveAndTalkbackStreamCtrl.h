// The owner of every live, talk and broadcast stream task the program opens on devices. A task
// is one stream request of the device SDK, filed under the id the SDK gave it; every step of
// it goes to the observers as events 771 to 775, and live streams that failed or broke are
// requested again by a background thread once their device is connected.
//
// Threads: the user-interface thread creates, runs, closes and queries tasks; the SDK's
// threads deliver results (OnWaitForResult) and stream ends (StreamCapture); the re-request
// thread runs queued tasks again. Events are delivered on the thread that caused them, under
// the observer lock, never while the task lock is held.
//
// Locks (all recursive): the task lock guards the task map, then the queue lock guards the
// retry queue; the observer lock of the observable stands alone. No SDK, transport or node
// manager call is made while the task lock is held: their callbacks come back here.
#pragma once

#include "CSingleton.h"
#include "CStreamCaptureObserver.h"
#include "CWaitObserver.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"
#include "StreamHeader.h"

#include "CLock.h"
#include "CMyEvent.h"
#include "CMyThread.h"

#include <atomic>
#include <list>
#include <map>

class CAppLiveAndTalkbackStreamCtrl
    : public CWaitObserver,
      public CSyncObservable<MV_INTERACTION_DEF::event_notify_param>,
      public CStreamCaptureObserver,
      public CSingleton<CAppLiveAndTalkbackStreamCtrl>
{
    friend class CSingleton<CAppLiveAndTalkbackStreamCtrl>;

public:
    // Event codes sent to the observers: ullParam1 task id, ullParam2 error or end reason,
    // ullParam3 node id, ullParam4 stream type; the owner is the task's owner.
    enum {
        EVENT_REQUEST_SENT = 771,
        EVENT_OPENED = 772,
        EVENT_OPEN_FAILED = 773,
        EVENT_CLOSED = 774,
        EVENT_BROKEN = 775,
    };
    // Device SDK codes that steer the re-request.
    static constexpr unsigned int ERROR_NOT_CONNECTED = 0x20000017;
    static constexpr unsigned int ERROR_NEVER_RETRY = 0x2000001F;
    // Last error of a task whose open request is under way.
    static constexpr unsigned int RESULT_PENDING = 0xFFFFFFFF;
    static constexpr int RETRY_ENTRIES_PER_PASS = 100;
    static constexpr unsigned int DEFAULT_RETRY_PERIOD_MS = 1000;
    static constexpr unsigned int TALK_STREAM_TYPE = ZORM_DEFINE::STREAM_TYPE_TALK_AUDIO;

    struct CNetTaskInfo {
        unsigned int dwNodeID;     // the channel (live) or the device (talk, broadcast)
        unsigned int dwStreamType; // 1 to 6 live, 8 talk and broadcast
        unsigned int dwBroadcast;  // type 8: 0 talk, else broadcast
        void* pOwner;              // carried as the owner of the task's events
        unsigned int dwLastError;  // 0 opened or not run yet, RESULT_PENDING, else the failure
        signed char bReRequest;    // 1 for live tasks
    };

    ~CAppLiveAndTalkbackStreamCtrl() override;

    void OnWaitForResult(unsigned int taskId, unsigned int nodeId, signed char ok,
                         CBufferData* reply, void* user) override;
    void StreamCapture(unsigned int streamId, const char* data, unsigned long len,
                       unsigned int flag) override;

    bool Initial();
    void Quit();
    // Starts the re-request thread, then receives the ends of live and talk streams.
    bool Start();
    void Stop();

    // Files a stream task (nothing is sent before ExecuteTask); 0 when the SDK refused, with
    // its reason as the calling thread's last error.
    unsigned int CreateRealStream(unsigned int nodeId, ZORM_DEFINE::ULMO_STREAM_TYPE type,
                                  void* user, unsigned int broadcast);
    // Sends the task's open request (event 771); false for an unknown task.
    bool ExecuteTask(unsigned int taskId);
    // Closes the stream and forgets the task (event 774); unknown ids are ignored.
    void DestroyStream(unsigned int taskId);

    bool GetTaskNodeID(const unsigned int& taskId, unsigned int& nodeId);
    bool GetTaskStreamType(const unsigned int& taskId, ZORM_DEFINE::ULMO_STREAM_TYPE& type);
    // The task exists and has no error (opened, or created and not run yet).
    bool IsSuccessOpend(unsigned int taskId);
    bool SendTalkStreamData(unsigned int nodeId, const void* data, unsigned int len);

    // The pause of the re-request thread between passes (default one second; INFINITE: the
    // thread makes no pass of its own until Stop). Set it before Start.
    void SetRetryPeriod(unsigned int ms) { m_dwRetryPeriodMs = ms; }
    // One pass of the re-request thread: handles at most RETRY_ENTRIES_PER_PASS queue entries
    // and returns how many it handled.
    int RetryPass();
    size_t RetryQueueLength();

private:
    struct RetryEntry {
        unsigned int dwTaskID;
        signed char bSkipConnectTest;
    };

    CAppLiveAndTalkbackStreamCtrl();

    static void* RetryThreadProc(void* param);
    static MV_INTERACTION_DEF::event_notify_param MakeEvent(unsigned int code,
                                                            const CNetTaskInfo& task,
                                                            unsigned int taskId,
                                                            unsigned int error);
    // 1 while the device of the node has made fewer than two connection attempts, 0 after,
    // -1 when the node does not exist.
    static int IsFirstConnecting(unsigned int nodeId);
    void AppendRetry(unsigned int taskId, signed char skipConnectTest);

    CLock m_TaskLock;
    std::map<unsigned int, CNetTaskInfo*> m_TaskMap;
    pthread_t m_hThread;
    CMyEvent m_WakeEvent;
    std::atomic<unsigned int> m_dwRetryPeriodMs;
    CLock m_QueueLock;
    std::list<RetryEntry> m_RetryQueue;
    bool m_bObserving;
};
