/*
 * Runs device requests as numbered tasks, writes what devices report into the program's stores,
 * and keeps the automatic-report listener going. A request is filed in the task table, started by
 * ExecuteTask and finished in OnWaitForResult, which stores the reply, notifies the observers and
 * removes the entry. Device notices compare the reported value with the known one before they
 * write a record. The listener's state is shared by Start, AddItem, the retry thread and
 * StopListener under its own lock. Initial has to come before Start, because it sets the port to
 * listen on.
 */
#include "CAppConfigCtrl.h"

#include "CDeviceValueLimits.h"
#include "config/CAppHelper.h"
#include "config/CCfgItem_CHStreamSet.h"
#include "config/CLocalConfigManager.h"
#include "config/LocalCfgStruct.h"
#include "shell/CHelperBase.h"
#include "config/CAppBasicConfig.h"

#include "CBufferData.h"
#include "CConfigPack.h"
#include "CDatabaseManager.h"
#include "CDebugLog.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMySingleLock.h"
#include "CMyThread.h"
#include "CTypeCheck.h"
#include "Garnet.h"
#include "Pylon.h"
#include "Tessel.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <list>
#include <string>

using namespace CONFIGPACK_STRUCT;

namespace {

// A device's text cut to whole UTF-8 characters within the field it is stored in.
QByteArray CutText(const char* text, int maxBytes)
{
    QString value = QString::fromUtf8(text ? text : "");
    CAppHelper::StringCutBytesByUTF8(value, maxBytes);
    return value.toUtf8();
}

// The text of the next element of that name at the top level of the document, as a number; the
// cursor stays where it was when there is none.
long long NextCount(CMarkupSTL& document, const char* name)
{
    if (!document.FindElem(name))
        return 0;
    // Read as a 64-bit number so that the callers can limit an oversized count before it is
    // narrowed to int; text without a leading number gives 0.
    return std::strtoll(document.x_GetData(document.m_iMainElem).c_str(), nullptr, 10);
}

// The request kind as the SDK carries it back in the result's user value.
void* KindValue(int kind)
{
    // The pointer is only a carrier for the number and must not be dereferenced; OnWaitForResult
    // casts it back the same way.
    return reinterpret_cast<void*>(static_cast<intptr_t>(kind));
}

// The device SDK reports a request to the observer it names, also after that observer has gone
// (a request still queued or under way when the controller is released). Requests name this
// relay instead, which is never freed: it hands reports on to the controller while it lives, and
// its release waits for a report under way.
class ReplyRelay : public CWaitObserver
{
public:
    // There is one relay with one target, so the latest caller receives the reports of earlier
    // requests too.
    static ReplyRelay* For(CWaitObserver* target)
    {
        ReplyRelay& relay = Instance();
        std::lock_guard<std::recursive_mutex> guard(relay.m_Lock);
        relay.m_pTarget = target;
        return &relay;
    }
    static void Forget(CWaitObserver* target)
    {
        ReplyRelay& relay = Instance();
        std::lock_guard<std::recursive_mutex> guard(relay.m_Lock);
        // A target that has been replaced in the meantime leaves the newer one registered.
        if (relay.m_pTarget == target)
            relay.m_pTarget = nullptr;
    }
    void OnWaitForResult(unsigned int task, unsigned int node, signed char ok, CBufferData* reply,
                         void* user) override
    {
        // Held for the whole call, which is what makes Forget wait for a report under way. The
        // mutex is recursive because the target may start another request from inside its report,
        // and that comes back to For on this thread.
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        if (m_pTarget)
            m_pTarget->OnWaitForResult(task, node, ok, reply, user);
    }

private:
    static ReplyRelay& Instance()
    {
        // Created on first use and left on the heap, so no static destructor can take it away
        // while SDK threads still report.
        static ReplyRelay* relay = new ReplyRelay;
        return *relay;
    }

    std::recursive_mutex m_Lock;
    CWaitObserver* m_pTarget = nullptr;
};

} // namespace

// The five asynchronous requests replace the observer they are given by the relay; the other calls
// go straight to the SDK. The lambdas capture nothing, so a copy of the struct stays usable
// without the controller.
CAppConfigCtrl::Sdk CAppConfigCtrl::DeviceSdk()
{
    Sdk sdk;
    sdk.RequestConfig = [](unsigned int node, const char* text, int length, void* user,
                           CWaitObserver* observer) {
        return PYLON_RequestDeviceCfg(node, text, length, user, ReplyRelay::For(observer));
    };
    sdk.RequestSave = [](unsigned int node, const char* text, int length, void* user,
                         CWaitObserver* observer) {
        return PYLON_RequestSaveDeviceCfg(node, text, length, user, ReplyRelay::For(observer));
    };
    sdk.RequestReboot = [](unsigned int node, void* user, CWaitObserver* observer) {
        return PYLON_RequestRebootDevice(node, user, ReplyRelay::For(observer));
    };
    sdk.RequestLog = [](unsigned int node, unsigned int start, unsigned int end, void* user,
                        CWaitObserver* observer) {
        return PYLON_RequestDeviceLog(node, start, end, user, ReplyRelay::For(observer));
    };
    sdk.RequestDiskInfo = [](unsigned int node, void* user, CWaitObserver* observer) {
        return PYLON_RequestDeviceDiskInfo(node, user, ReplyRelay::For(observer));
    };
    sdk.Run = [](unsigned int task) { PYLON_Run(task); };
    sdk.LastError = [] { return PYLON_GetLastError(); };
    sdk.StartAutoReport = [](unsigned short port) { return PYLON_StartAutoReport(port); };
    sdk.StopAutoReport = [] { PYLON_StopAutoReport(); };
    sdk.SetDevTime = [](unsigned int node, unsigned short year, unsigned short month,
                        unsigned short day, unsigned short hour, unsigned short minute,
                        unsigned short second) {
        return PYLON_SetDevTime(node, year, month, day, hour, minute, second);
    };
    sdk.SetChannelColor = [](unsigned int channel, long brightness, long contrast, long hue,
                             long saturation) {
        return PYLON_SetChannelColor(channel, brightness, contrast, hue, saturation);
    };
    return sdk;
}

CAppConfigCtrl::Stores CAppConfigCtrl::ProgramStores()
{
    Stores stores;
    // The manager is looked up at the time of the call, not here, so building the stores in the
    // constructor does not touch it.
    stores.Database = [](CConfigPack* pack, void* sender) {
        CDatabaseManager::GetInstance()->UpdateCfgData(pack, sender);
    };
    stores.LocalConfig = [](CConfigPack* pack) {
        CLocalConfigManager::GetInstance()->Update(pack);
    };
    return stores;
}

CAppConfigCtrl::CAppConfigCtrl()
    : m_Sdk(DeviceSdk()), m_Stores(ProgramStores()), m_pHelper(nullptr), m_bAutoReport(false),
      m_bListening(false), m_wAutoReportPort(DEFAULT_AUTO_REPORT_PORT),
      m_nRetryMs(DEFAULT_LISTEN_RETRY_MS), m_hRetryThread(0), m_RetryStop(0, 1),
      m_SaveTarget(*this)
{
}

CAppConfigCtrl::~CAppConfigCtrl()
{
    // Before any member goes: a request's report under way is waited for, later ones dropped.
    ReplyRelay::Forget(this);
    // The retry thread works on this object through its parameter and must have ended before the
    // members go. After an earlier Stop with no new start this finds nothing to do.
    StopListener();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

bool CAppConfigCtrl::Initial(CHelperBase* hooks)
{
    m_pHelper = hooks;
    m_wAutoReportPort = CSingleton<CAppBasicConfig>::GetInstance()->GetAutoReportPort();
    return true;
}

// Registers for the four kinds of notice that UnReady takes back; a registration added here needs
// its counterpart there, or the source would keep a pointer to this object.
bool CAppConfigCtrl::Ready()
{
    PYLON_AddChannelNameChangeObserver(this);
    PYLON_AddChannelStreamChangeObserver(this);
    PYLON_AddAutoReportFirstConnectObserver(this);
    GARNET_AddNodeUpdateObserver(this);
    return true;
}

bool CAppConfigCtrl::Start()
{
    {
        CMySingleLock guard(&m_ListenLock);
        m_bAutoReport = true;
    }
    // The wish is recorded first, since StartListener does nothing while m_bAutoReport is false.
    StartListener();
    return true;
}

void CAppConfigCtrl::Stop()
{
    StopListener();
}

void CAppConfigCtrl::UnReady()
{
    PYLON_DelChannelNameChangeObserver(this);
    PYLON_DelChannelStreamChangeObserver(this);
    PYLON_DeleteAutoReportFirstConnectObserver(this);
    GARNET_DelNodeUpdateObserver(this);
}

void CAppConfigCtrl::Quit()
{
    // The SDK has stopped, so their waits have ended: none is inside the SDK when it goes.
    m_SaveTarget.WaitForClockSets();
    // Results read the helper under the task lock on the SDK's threads.
    CMySingleLock guard(&m_TaskLock);
    m_pHelper = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Asynchronous requests

unsigned int CAppConfigCtrl::StartRequest(unsigned int node, unsigned int task)
{
    if (task == 0)
        return 0;
    CMySingleLock guard(&m_TaskLock);
    // The caller learns the id from this return, so the entry is in place before ExecuteTask can
    // run the task. Without it OnWaitForResult would drop the result. The node is kept because the
    // event names the node the request was made for.
    m_Tasks[task] = TaskEntry{node, CMarkupSTL()};
    return task;
}

// The kind passed as user value is what later selects the event code and decides whether the reply
// is kept. A refusal by the SDK comes back as 0 and passes through StartRequest without an entry.
unsigned int CAppConfigCtrl::GetConfig(unsigned int node, const char* text, int length)
{
    return StartRequest(node,
                        m_Sdk.RequestConfig(node, text, length, KindValue(KIND_GET_CONFIG), this));
}

unsigned int CAppConfigCtrl::SaveConfig(unsigned int node, const char* text, int length)
{
    return StartRequest(node,
                        m_Sdk.RequestSave(node, text, length, KindValue(KIND_SAVE_CONFIG), this));
}

unsigned int CAppConfigCtrl::RestoreDefault(unsigned int node)
{
    return StartRequest(node,
                        m_Sdk.RequestReboot(node, KindValue(KIND_RESTORE), this));
}

unsigned int CAppConfigCtrl::SearchLog(unsigned int node, unsigned int start, unsigned int end)
{
    return StartRequest(node,
                        m_Sdk.RequestLog(node, start, end, KindValue(KIND_SEARCH_LOG), this));
}

unsigned int CAppConfigCtrl::GetDeviceDiskInfo(unsigned int node)
{
    return StartRequest(node,
                        m_Sdk.RequestDiskInfo(node, KindValue(KIND_DISK_INFO), this));
}

bool CAppConfigCtrl::ExecuteTask(unsigned int task)
{
    const bool known = HasTask(task);
    QV_ASSERT(known);
    if (!known)
        return false;
    // HasTask has released the task lock by now, so a result arriving on an SDK thread is not held
    // up by this call.
    m_Sdk.Run(task);
    return true;
}

bool CAppConfigCtrl::HasTask(unsigned int task)
{
    CMySingleLock guard(&m_TaskLock);
    return m_Tasks.count(task) != 0;
}

// An observer can call this from inside its notice because the lock is recursive and the entry is
// removed after the notification. A call from another thread waits until that notice has ended and
// then finds the task gone. For a task still waiting, or one that failed, it returns true with an
// empty reply.
bool CAppConfigCtrl::GetResultInfo(unsigned int task, CMarkupSTL& out)
{
    CMySingleLock guard(&m_TaskLock);
    auto it = m_Tasks.find(task);
    if (it == m_Tasks.end())
        return false;
    out = it->second.reply;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Synchronous operations

bool CAppConfigCtrl::ModifyDeviceTime(unsigned int node, unsigned short year,
                                      unsigned short month, unsigned short day,
                                      unsigned short hour, unsigned short minute,
                                      unsigned short second)
{
    return m_Sdk.SetDevTime(node, year, month, day, hour, minute, second);
}

bool CAppConfigCtrl::SetChannelColor(unsigned int channel, long brightness, long contrast,
                                     long hue, long saturation) const
{
    QV_ASSERT(channel > 0 && "chID>0");
    return m_Sdk.SetChannelColor(channel, brightness, contrast, hue, saturation);
}

bool CAppConfigCtrl::Reboot(unsigned int)
{
    return false;
}

// ---------------------------------------------------------------------------------------------
// Results

void CAppConfigCtrl::OnWaitForResult(unsigned int task, unsigned int node, signed char ok,
                                     CBufferData* reply, void* kindValue)
{
    // The SDK's reason first: anything called below may overwrite the thread's last error.
    const unsigned int error = ok ? 0 : m_Sdk.LastError();
    const int kind = static_cast<int>(reinterpret_cast<intptr_t>(kindValue));
    bool success = ok != 0;
    // The code stays in error although the outcome is turned into a success, so the event is 1795
    // with 0x20000013 in ullParam2.
    if (kind == KIND_SAVE_CONFIG && !success && error == ERROR_NETWORK)
        success = true;

    // Held until the end, so the entry cannot disappear while the hooks and observers run, and
    // Quit cannot clear the helper between the check and its use.
    CMySingleLock guard(&m_TaskLock);
    auto it = m_Tasks.find(task);
    if (it == m_Tasks.end())
        return;
    const bool knownKind = kind >= KIND_GET_CONFIG && kind <= KIND_DISK_INFO;
    QV_ASSERT(knownKind);
    // Such a kind has no event code; the entry is still removed, or HasTask would report the task
    // as waiting for good.
    if (!knownKind) {
        m_Tasks.erase(it);
        return;
    }
    // A failed save (kind 2) gives 1793 + 2 + 1 = 1796, and successful disk information (kind 5)
    // gives 1793 + 8 = 1801. The event constants and the kinds must therefore keep their order.
    const unsigned int code = EVENT_GET_CONFIG_OK + 2 * (kind - 1) + (success ? 0 : 1);
    // The reply has to be stored before NotifyObserver, because observers fetch it with
    // GetResultInfo during the notice. Saves and restores announce just their outcome.
    if (success && reply &&
        (kind == KIND_GET_CONFIG || kind == KIND_SEARCH_LOG || kind == KIND_DISK_INFO)) {
        // Kept as the bytes came, with their length: a log reply is binary records.
        const int length = reply->GetBufferDataLen();
        // A negative length becomes 0 instead of wrapping to a huge unsigned value.
        it->second.reply = CMarkupSTL(reinterpret_cast<const char*>(reply->GetBufferData()),
                                      length > 0 ? static_cast<unsigned int>(length) : 0u);
    }
    // The helper is null before Initial and after Quit; results are then announced without a log
    // entry. Reading a configuration or disk information is not logged.
    if (m_pHelper) {
        const signed char flag = success ? 1 : 0;
        if (kind == KIND_SAVE_CONFIG)
            m_pHelper->AddLogDeviceCfgSave(node, flag);
        else if (kind == KIND_RESTORE)
            m_pHelper->AddLogDeviceCfgRestore(node, flag);
        else if (kind == KIND_SEARCH_LOG)
            m_pHelper->AddLogSearchDevLog(node, flag);
    }
    MV_INTERACTION_DEF::event_notify_param event = {};
    event.dwEvent = code;
    event.ullParam1 = task;
    event.ullParam2 = error;
    event.ullParam3 = it->second.node;
    NotifyObserver(event);
    // Erased by id and not through the iterator: observers run on this thread, pass the recursive
    // lock and may have changed the table.
    m_Tasks.erase(task);
}

// ---------------------------------------------------------------------------------------------
// Device notices

void CAppConfigCtrl::ChannelNameUpdateObserver(unsigned int channel, const char* name)
{
    // Cut before the comparison, so that a name too long for the field matches its stored form and
    // is not written again at each report.
    const QByteArray cut = CutText(name, CHANNEL_NAME_MAX_BYTES);
    _ncfg_device_ch_info record;
    {
        COneNodeIterator nodes(channel);
        CLocalNode* node = nodes.GetNode();
        // The copy below takes exactly one record, so node data of another length is not touched.
        if (!node || node->GetNodeInfoLen() != sizeof(record) || !node->GetNodeInfo())
            return;
        char current[256] = {0};
        // The zeroed buffer and the length one short of it keep the name terminated.
        node->GetNodeName(current, sizeof(current) - 1);
        if (cut == QByteArray(current))
            return;
        std::memcpy(&record, node->GetNodeInfo(), sizeof(record));
    }
    // The old name is cleared first: "Gate" written over "Entrance" would otherwise read
    // "Gateance". The cut leaves at most 63 bytes, so a zero follows the text.
    std::memset(record.name, 0, sizeof(record.name));
    std::memcpy(record.name, cut.constData(), static_cast<size_t>(cut.size()));
    // The record's last byte marks a name the device gave.
    reinterpret_cast<unsigned char*>(&record)[sizeof(record) - 1] = 1;
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_ncfg_device_ch_info>{record},
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO, OPERATOR_MODIFY, 0u);
    m_Stores.Database(&pack, nullptr);
}

// Works like the name notice, but builds its record from the channel id and the text alone instead
// of copying the node's stored one.
void CAppConfigCtrl::ChannelStreamUpdateObserver(unsigned int channel, const char* text)
{
    const QByteArray cut = CutText(text, STREAM_TEXT_MAX_BYTES);
    {
        COneNodeIterator nodes(channel);
        CLocalNode* node = nodes.GetNode();
        if (!node)
            return;
        const char* current = node->GetChStreamInfo();
        // A node without stream text counts as having an empty one, so an empty report for it
        // writes nothing.
        if (cut == QByteArray(current ? current : ""))
            return;
    }
    _ncfg_ch_stream_info record;
    // Clears the whole record, so the text ends in a zero and no stray stack bytes reach the
    // store.
    std::memset(&record, 0, sizeof(record));
    record.channelID = channel;
    std::memcpy(record.streamInfo, cut.constData(), static_cast<size_t>(cut.size()));
    CConfigPack pack;
    pack.AddListItemInfo(std::list<_ncfg_ch_stream_info>{record},
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_CH_STREAM_INFO, OPERATOR_MODIFY, 0u);
    m_Stores.Database(&pack, nullptr);
}

// Brings a reporting device's counts into the stores: the counts are read and limited,
// TESSEL_UpdateDev works them into the pack, a stored stream choice is adjusted, and the pack goes
// to the database. If the update fails, neither store is written.
void CAppConfigCtrl::NotityAutoReportDevInfo(unsigned int device, const char* text, int length)
{
    CMarkupSTL document(text, text && length > 0 ? static_cast<unsigned int>(length) : 0u);
    // In this order, each after the one before.
    const int channels =
        CDeviceValueLimits::Count(NextCount(document, "CHANNEL_COUNT"), CDeviceValueLimits::MAX_CHANNELS);
    // Each count is read in its own statement because C++ leaves the evaluation order of function
    // arguments open, while the document's cursor moves on with each element found.
    const int sensors =
        CDeviceValueLimits::Count(NextCount(document, "SENSOR_COUNT"), CDeviceValueLimits::MAX_SENSORS);
    const int alarmOuts = CDeviceValueLimits::Count(NextCount(document, "ALARMOUT_COUNT"),
                                                    CDeviceValueLimits::MAX_ALARM_OUTS);
    const int streams =
        CDeviceValueLimits::Count(NextCount(document, "STREAM_COUNT"), CDeviceValueLimits::MAX_STREAMS);
    // Three or more streams give 3; two, one or none give 2.
    const int defaultStream = streams > 2 ? 3 : 2;

    CConfigPack pack;
    if (!TESSEL_UpdateDev(pack, device, streams, channels, sensors, alarmOuts,
                          static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(defaultStream))) {
        // The device keeps what it had; the line says why its channels did not follow.
        const std::string line = "automatic report of device " + std::to_string(device) +
                                 " dropped: the device could not be updated (channels " +
                                 std::to_string(channels) + ", sensors " + std::to_string(sensors) +
                                 ", alarm outputs " + std::to_string(alarmOuts) + ", streams " +
                                 std::to_string(streams) + ")\n";
        DEBUG_ABNORMAL(line.c_str());
        return;
    }

    CCfgItem_CHStreamSet::CIterator stored(device);
    if (stored.HasNext()) {
        const int current = stored.GetNext().second;
        // A stored choice is replaced when it is set and differs: with 2 stored and four streams
        // reported, the default is 3 and the record is modified. A stored 0, or no entry at all,
        // leaves the local configuration as it is.
        if (current != 0 && current != defaultStream) {
            const _tagDevice_Stream_Info record = {device, defaultStream};
            CConfigPack local;
            local.AddListItemInfo(std::list<_tagDevice_Stream_Info>{record},
                                  CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_STREAM_INFO,
                                  OPERATOR_MODIFY, 0u);
            m_Stores.LocalConfig(&local);
        }
    }
    m_Stores.Database(&pack, nullptr);
}

void CAppConfigCtrl::AddItem(const CLocalNode* node, CConfigPack&)
{
    if (!node || !CTypeCheck::IsPU_s(node->GetNodeType()))
        return;
    {
        CMySingleLock guard(&m_ListenLock);
        // Once the listener is wanted, further nodes need no look at their port.
        if (m_bAutoReport)
            return;
        unsigned short port = 0;
        if (!node->GetPort(port) || port != 0)
            return;
        // A device that reports itself: the listener runs from now on, also before Start.
        m_bAutoReport = true;
    }
    StartListener();
}

// ---------------------------------------------------------------------------------------------
// Listener

void CAppConfigCtrl::StartListener()
{
    CMySingleLock guard(&m_ListenLock);
    // The thread handle stays set after the retry thread has ended by itself, until StopListener
    // clears it, so at most one retry thread exists at a time.
    if (!m_bAutoReport || m_bListening || m_hRetryThread != 0)
        return;
    if (m_Sdk.StartAutoReport(m_wAutoReportPort)) {
        m_bListening = true;
        return;
    }
    const std::string line = "automatic report: cannot listen on port " +
                             std::to_string(m_wAutoReportPort) + ", trying again\n";
    DEBUG_ABNORMAL(line.c_str());
    // StopListener may have left the event set, which would end the new thread's first wait at
    // once and with it the retrying.
    m_RetryStop.ResetEvent();
    m_hRetryThread = CMyThread::CreateThd(&CAppConfigCtrl::RetryThread, this, __FILE__, __LINE__,
                                          "automatic report retry");
}

void* CAppConfigCtrl::RetryThread(void* param)
{
    CAppConfigCtrl* self = static_cast<CAppConfigCtrl*>(param);
    // The wait is both the retry period and the stop signal: a timeout leads to another attempt, a
    // set event ends the loop. The first attempt comes one full period after the refusal, 5000 ms
    // by default, and a changed period applies from the next wait.
    while (self->m_RetryStop.WaitEvent(self->m_nRetryMs) == WAIT_TIMEOUT) {
        CMySingleLock guard(&self->m_ListenLock);
        // StopListener clears the flag before it sets the event, so a wait that timed out just
        // before still sees here that the listener is no longer wanted.
        if (!self->m_bAutoReport)
            break;
        if (self->m_Sdk.StartAutoReport(self->m_wAutoReportPort)) {
            self->m_bListening = true;
            DEBUG_NORMAL("automatic report: listening\n");
            break;
        }
    }
    return nullptr;
}

// Stops in two steps: first the retry thread, then the listener itself. The order matters because
// the thread can still have started the listener just before the flag was cleared.
void CAppConfigCtrl::StopListener()
{
    pthread_t retry;
    {
        CMySingleLock guard(&m_ListenLock);
        m_bAutoReport = false;
        retry = m_hRetryThread;
        // Taking the handle out under the lock gives the thread to one caller; a second call finds
        // 0 and does not end it twice.
        m_hRetryThread = 0;
    }
    // Done without the lock, since the retry thread takes the same lock in its loop and waiting
    // for it while holding that lock could block both.
    if (retry != 0) {
        m_RetryStop.SetEvent();
        CMyThread::DestroyThd(retry, __FILE__, __LINE__, "automatic report retry");
    }
    CMySingleLock guard(&m_ListenLock);
    // Read after the retry thread is gone, so a start it achieved at the last moment is seen and
    // undone here.
    if (m_bListening) {
        m_Sdk.StopAutoReport();
        m_bListening = false;
    }
}
