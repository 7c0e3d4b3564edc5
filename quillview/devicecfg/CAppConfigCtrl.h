// The broker between the remote configuration pages and the device SDK. It starts the SDK's
// asynchronous device requests (read and save a configuration document, restore, device log,
// disk information), keeps each request's reply until the pages have been told, and tells every
// registered page the outcome of each request as one event; its save target is the device's
// store in the program's save path. It also keeps the client's records in step with what
// devices report by themselves (a renamed channel, a changed stream list, a device that reports
// itself for the first time) and runs the automatic-report listener.
//
// Events (MV_INTERACTION_DEF::event_notify_param): dwEvent the code (1793 + 2 x (kind - 1),
// + 1 on failure), ullParam1 the task id, ullParam2 the SDK error code of the result (0x200000xx,
// or 0), ullParam3 the node id the request was made for. A save the device answered with
// 0x20000013 (the connection dropped, as when a device restarts to apply it) is announced as a
// success that still carries the code, so the page can say so.
//
// Threads: requests, ExecuteTask and the synchronous operations on the GUI thread; results and
// device notices on SDK threads; AddItem on the node manager's thread. Locks, both recursive:
// the task lock, then the observer lock (the observable's own). OnWaitForResult holds both
// while it calls the observers, so an observer may unregister itself and call GetResultInfo
// from inside its call, and touches no widget there. The listener lock stands alone. The
// device notices take no lock of the controller.
#pragma once

#include "CAutoReportDevObserver.h"
#include "CDeviceSaveTarget.h"
#include "CDevChannelNameUpdateObserver.h"
#include "CDevChannelStreamUpdateObserver.h"
#include "CLock.h"
#include "CMarkupSTL.h"
#include "CMyEvent.h"
#include "CSingleton.h"
#include "CUpdateOperator.h"
#include "CWaitObserver.h"
#include "Observer.h"
#include "shell/MV_INTERACTION_DEF.h"

#include <atomic>
#include <functional>
#include <map>
#include <pthread.h>

class CConfigPack;
class CHelperBase;

class CAppConfigCtrl : public CWaitObserver,
                       public CSyncObservable<MV_INTERACTION_DEF::event_notify_param>,
                       public CDevChannelNameUpdateObserver,
                       public CDevChannelStreamUpdateObserver,
                       public CAutoReportDevObserver,
                       public CUpdateOperator,
                       public CSingleton<CAppConfigCtrl>
{
    friend class CSingleton<CAppConfigCtrl>;

public:
    // Request kinds: the user value of the SDK request, which decides the event code.
    enum REQUEST_KIND {
        KIND_GET_CONFIG = 1,
        KIND_SAVE_CONFIG = 2,
        KIND_RESTORE = 3,
        KIND_SEARCH_LOG = 4,
        KIND_DISK_INFO = 5,
    };
    enum {
        EVENT_GET_CONFIG_OK = 1793,
        EVENT_GET_CONFIG_FAIL = 1794,
        EVENT_SAVE_CONFIG_OK = 1795,
        EVENT_SAVE_CONFIG_FAIL = 1796,
        EVENT_RESTORE_OK = 1797,
        EVENT_RESTORE_FAIL = 1798,
        EVENT_SEARCH_LOG_OK = 1799,
        EVENT_SEARCH_LOG_FAIL = 1800,
        EVENT_DISK_INFO_OK = 1801,
        EVENT_DISK_INFO_FAIL = 1802,
    };
    static constexpr unsigned int ERROR_NETWORK = 0x20000013;
    static constexpr unsigned short DEFAULT_AUTO_REPORT_PORT = 2009;
    static constexpr unsigned int DEFAULT_LISTEN_RETRY_MS = 5000;
    // Field widths of the records a device notice is written into (without the terminator).
    static constexpr int CHANNEL_NAME_MAX_BYTES = 63;
    static constexpr int STREAM_TEXT_MAX_BYTES = 251;

    // What the controller asks of the device SDK; tests put in their own.
    struct Sdk {
        std::function<unsigned int(unsigned int, const char*, int, void*, CWaitObserver*)>
            RequestConfig;
        std::function<unsigned int(unsigned int, const char*, int, void*, CWaitObserver*)>
            RequestSave;
        std::function<unsigned int(unsigned int, void*, CWaitObserver*)> RequestReboot;
        std::function<unsigned int(unsigned int, unsigned int, unsigned int, void*, CWaitObserver*)>
            RequestLog;
        std::function<unsigned int(unsigned int, void*, CWaitObserver*)> RequestDiskInfo;
        std::function<void(unsigned int)> Run;
        // The SDK error code left on the calling thread.
        std::function<unsigned int()> LastError;
        std::function<bool(unsigned short)> StartAutoReport;
        std::function<void()> StopAutoReport;
        std::function<bool(unsigned int, unsigned short, unsigned short, unsigned short,
                           unsigned short, unsigned short, unsigned short)>
            SetDevTime;
        std::function<bool(unsigned int, long, long, long, long)> SetChannelColor;
    };
    // Where the records of device notices go: the database manager (with its sender) and the
    // local configuration manager; tests put in their own.
    struct Stores {
        std::function<void(CConfigPack*, void*)> Database;
        std::function<void(CConfigPack*)> LocalConfig;
    };
    static Sdk DeviceSdk();
    static Stores ProgramStores();

    ~CAppConfigCtrl() override;

    // Lifecycle (GUI thread). Initial takes the listener's port from the settings, and the log
    // hooks of saves, restores and device log searches. Quit, once the SDK has stopped, waits
    // for the device clock sets still under way.
    bool Initial(CHelperBase* hooks);
    bool Ready();
    bool Start();
    void Stop();
    void UnReady();
    void Quit();

    // Asynchronous requests: the task id, or 0 when the SDK refused (its last error says why;
    // nothing is recorded). A task does nothing until ExecuteTask. length counts the
    // terminating zero.
    virtual unsigned int GetConfig(unsigned int node, const char* text, int length);
    virtual unsigned int SaveConfig(unsigned int node, const char* text, int length);
    virtual unsigned int RestoreDefault(unsigned int node);
    virtual unsigned int SearchLog(unsigned int node, unsigned int start, unsigned int end);
    virtual unsigned int GetDeviceDiskInfo(unsigned int node);
    bool ExecuteTask(unsigned int task);
    // Copies the task's reply (bytes and length as the device sent them) into out; false, out
    // unchanged, when the task is not in the table. A task leaves the table once its event has
    // been announced, so this is for an observer inside its notice.
    bool GetResultInfo(unsigned int task, CMarkupSTL& out);
    // Whether the task is waiting for its result.
    bool HasTask(unsigned int task);
    // The SDK's code for the last refusal or failure on the calling thread.
    unsigned int LastError() const { return m_Sdk.LastError ? m_Sdk.LastError() : 0; }

    // Synchronous operations: no task, no event.
    virtual bool ModifyDeviceTime(unsigned int node, unsigned short year, unsigned short month,
                                  unsigned short day, unsigned short hour, unsigned short minute,
                                  unsigned short second);
    bool SetChannelColor(unsigned int channel, long brightness, long contrast, long hue,
                         long saturation) const;
    virtual bool Reboot(unsigned int node);
    // The device as a store of the save path, over this controller's save requests.
    CDeviceSaveTarget& SaveTarget() { return m_SaveTarget; }

    // Callbacks.
    void OnWaitForResult(unsigned int task, unsigned int node, signed char ok, CBufferData* reply,
                         void* kind) override;
    void ChannelNameUpdateObserver(unsigned int channel, const char* name) override;
    void ChannelStreamUpdateObserver(unsigned int channel, const char* text) override;
    void NotityAutoReportDevInfo(unsigned int device, const char* text, int length) override;
    void AddItem(const CLocalNode* node, CConfigPack& pack) override;
    using CUpdateOperator::AddItem;

    // The automatic-report listener: the port it listens on (a setting; 2009 by default), and
    // whether it listens. A start the SDK refuses (the port is taken) is logged and tried
    // again every retry period until it succeeds or Stop.
    void SetAutoReportPort(unsigned short port) { m_wAutoReportPort = port; }
    unsigned short GetAutoReportPort() const { return m_wAutoReportPort; }
    bool IsListening() const { return m_bListening; }

    // For tests: the SDK and stores the controller uses from now on, and the retry period.
    void SetSdk(const Sdk& sdk) { m_Sdk = sdk; }
    // The SDK's calls (GUI thread): copies of them need nothing of the controller.
    const Sdk& GetSdk() const { return m_Sdk; }
    void SetStores(const Stores& stores) { m_Stores = stores; }
    void SetListenRetryPeriod(unsigned int ms) { m_nRetryMs = ms; }

private:
    CAppConfigCtrl();

    struct TaskEntry {
        unsigned int node;
        CMarkupSTL reply;
    };

    // Files an accepted task (task not 0) under the node; returns the task.
    unsigned int StartRequest(unsigned int node, unsigned int task);
    // Starts the listener once it is wanted; a refusal starts the retry thread.
    void StartListener();
    void StopListener();
    static void* RetryThread(void* self);

    Sdk m_Sdk;
    Stores m_Stores;
    CHelperBase* m_pHelper;

    CLock m_TaskLock;
    std::map<unsigned int, TaskEntry> m_Tasks;

    CLock m_ListenLock;
    bool m_bAutoReport; // the listener is wanted
    std::atomic<bool> m_bListening;
    unsigned short m_wAutoReportPort;
    std::atomic<unsigned int> m_nRetryMs;
    pthread_t m_hRetryThread;
    CMyEvent m_RetryStop;

    // Last: it leaves the controller's observers before the controller goes.
    CDeviceSaveTarget m_SaveTarget;
};
