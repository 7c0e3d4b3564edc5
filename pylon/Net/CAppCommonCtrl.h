// The request controller: every one-shot request to a device (test login, disk information,
// device log, PTZ, configuration, reboot, restore, colour, time, alarm outputs, record events),
// in a synchronous form on the caller's thread and an asynchronous form whose task waits in
// the pending list until PYLON_Run and runs on the worker pool.
//
// Locks: the id lock, the pending lock, then the ready lock (Run), the observer lock (held
// while registered observers are called). Test logins run one at a time, in call order; the
// test-login report lock, then the test-login lock.
#pragma once

#include "CLock.h"
#include "CLoginStateObserver.h"
#include "CRequestSupport.h"
#include "CSingleton.h"
#include "CThreadPool.h"
#include "NetLoginDefine.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <string>
#include <vector>

class CWaitObserver;

class CAppCommonCtrl : public CLoginStateObserver, public CSingleton<CAppCommonCtrl>
{
public:
    enum NET_CLIENT_WAITMODE { NET_CLIENT_SYNC = 0, NET_CLIENT_ASYNC = 1 };

    CAppCommonCtrl();
    ~CAppCommonCtrl() override;

    int Initial();
    int Start();
    void Stop();
    void Quit();
    void ClearAllExecute();

    void AddObserver(CWaitObserver* observer) { m_Observers.AddObserver(observer); }
    // Also withdraws the observer from the asynchronous test logins still under way; returns
    // once no call to it is in progress, so that it may be destroyed.
    void DeleteObserver(CWaitObserver* observer);

    // Queues a prepared request (the item owns param); returns its task id.
    tuint32 Execute(tuint32 command, tuint32 reportedNodeID, void* context, CCmdProcParam* param,
                    tuint32 targetNodeID, CWaitObserver* observer, tuint32 taskID);
    tuint32 CreateOptID();
    // Test hook: the next task id CreateOptID gives.
    void SetNextOptID(tuint32 id);
    void Run(tuint32 taskID);
    static void* RequestOPProc(void* param);
    void RequestOP();

    // Families. Synchronous mode: 1 or 0, the reply (when asked for) in *reply with one
    // reference. Asynchronous mode: the task id or 0.
    tuint32 TestLoginDev(tuint32 kind, const char* address, tuint16 port, const char* user,
                         const char* password, NET_CLIENT_WAITMODE mode, CBufferData** reply,
                         void* context, CWaitObserver* observer);
    tuint32 RequestDeviceDiskInfo(tuint32 device, NET_CLIENT_WAITMODE mode, CBufferData** reply,
                                  void* context, CWaitObserver* observer);
    tuint32 RequestDeviceLog(tuint32 device, tuint32 start, tuint32 end, NET_CLIENT_WAITMODE mode,
                             CBufferData** reply, void* context, CWaitObserver* observer);
    tuint32 SetDevAlarmOut(tuint32 device, int index, signed char on);
    tuint32 PTZControl(tuint32 command, tuint32 channel, tuint32 ptzCommand, tuint32 value1,
                       tuint32 value2, NET_CLIENT_WAITMODE mode, void* context,
                       CWaitObserver* observer);
    tuint32 RequestPTZInfo(tuint32 command, tuint32 channel, NET_CLIENT_WAITMODE mode,
                           CBufferData** reply, void* context, CWaitObserver* observer);
    tuint32 RequestDeviceCfgSaveOrGet(tuint32 command, tuint32 device, const char* body, int length,
                                      NET_CLIENT_WAITMODE mode, CBufferData** reply, void* context,
                                      CWaitObserver* observer);
    tuint32 RequestDeviceControl(tuint32 command, tuint32 device, NET_CLIENT_WAITMODE mode,
                                 CBufferData** reply, void* context, CWaitObserver* observer);
    tuint32 SetChannelColor(tuint32 channel, long brightness, long contrast, long hue,
                            long saturation);
    tuint32 ChangeDevTime(tuint32 device, tuint16 year, tuint16 month, tuint16 day, tuint16 hour,
                          tuint16 minute, tuint16 second);
    tuint32 PlaybackRequestEvent(tuint32 channel, tuint32 typeMask, tuint64 start, tuint64 end,
                                 signed char fromDevice, NET_CLIENT_WAITMODE mode,
                                 CBufferData** reply, void* context, CWaitObserver* observer);

    void UpdateLoginState(int state, unsigned int code, _net_login_success_info* info,
                          const char* extra, unsigned long extraLen) override;
    // After the login thread has stopped: test logins still waiting fail with 0x20000017.
    void AbortTestLogins();

    // The reply documents of a test login.
    static std::string SuccessDocument(const char* extra, unsigned long extraLen, tuint32 kind);
    static std::string FailureDocument(tuint32 code);

private:
    struct RequestItem
    {
        tuint32 taskID;
        tuint32 command;
        tuint32 targetNodeID;
        tuint32 reportedNodeID;
        CCmdProcParam* param;
        void* context;
        CWaitObserver* observer;
    };
    // One request as a family builds it.
    struct Request
    {
        tuint32 command = 0;
        tuint32 target = 0;
        tuint32 reported = 0;
        CCmdProcParam* param = nullptr;
        bool noWait = false; // sent without waiting in the synchronous form
    };
    struct TestLogin
    {
        bool sync = false;
        tuint32 kind = 0;
        std::string address;
        tuint16 port = 0;
        std::string user;
        std::string password;
        void* context = nullptr;
        CWaitObserver* observer = nullptr;
        bool finished = false;
        tuint32 resultCode = 0;
        _net_login_success_info info = {};
        std::vector<char> extra;
    };

    // Synchronous run or asynchronous queueing of a request; takes the parameter object.
    tuint32 Dispatch(Request& request, NET_CLIENT_WAITMODE mode, CBufferData** reply, void* context,
                     CWaitObserver* observer);
    void FreeItem(RequestItem* item);

    bool LaunchTestLogin(TestLogin* login);
    void FinishTestLogin(TestLogin* login, int state, tuint32 code,
                         const _net_login_success_info* info, const char* extra,
                         unsigned long extraLen);
    // Starts the next queued test login (and the ones after it that cannot start).
    void StartNextTestLogin();

    tuint32 m_dwNextID;
    CLock m_IDLock;
    std::atomic<tuint8> m_bInitial;
    std::atomic<tuint8> m_bRunning;
    std::list<RequestItem*> m_ReadyList;
    CLock m_ReadyLock;
    std::list<RequestItem*> m_PendingList;
    CLock m_PendingLock;
    CThreadPool m_Pool;
    CRequestSupport m_Observers;

    std::mutex m_TestLoginLock;
    std::condition_variable m_TestLoginDone;
    TestLogin* m_pTestLogin; // the one running
    std::deque<TestLogin*> m_TestLogins; // waiting their turn
    // Held while an asynchronous test login's observer is called, and while observers are
    // withdrawn from them (recursive: an observer may withdraw itself in its call).
    std::recursive_mutex m_TestLoginReportLock;
    std::list<TestLogin*> m_AsyncTestLogins; // until their answer has been given
};
