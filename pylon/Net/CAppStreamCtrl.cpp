/*
 * Opens, controls and closes live, talk and playback streams on remote nodes and routes incoming
 * data back to observers by stream id. An asynchronous request is registered by Execute under a
 * new id; nothing is queued until Run puts a copy on the ready list for a pool worker. A
 * synchronous request goes straight to CRequestSupport::RunSync and leaves no record. m_LiveInfo
 * and m_PlayInfo keep what later controls and incoming frames need, while m_LiveTasks and
 * m_PlayTasks lead from a task GUID to the stream id. Initial must come before Run. The table
 * locks are released before stream observers are called.
 */
#include "CAppStreamCtrl.h"

#include "CCmdProcParamLiveStream.h"
#include "CCmdProcParamPbStream.h"
#include "CFrameData.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMySingleLock.h"
#include "CSysHelper.h"
#include "CWaitObserver.h"
#include "Garnet.h"

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace {

// New ids stay between these two bounds, so they are never 0. Execute takes 0 as a request for a
// new id, and the open methods return 0 when they fail.
const tuint32 kFirstStreamID = 100;
const tuint32 kLastStreamID = 0x7FFFFFFF;
const tuint32 kNodeNotFound = 0x2000000B;
const tuint32 kNetwork = 0x20000013;
const tuint32 kPlaybackStop = 0x807;
const int kItemLength = 8;

// Channel item of the playback payloads: channel node id, 7, channel index, 1, flag.
void PutItem(unsigned char* item, tuint32 channel, tuint8 channelIndex, tuint8 flag)
{
    std::memcpy(item, &channel, 4);
    item[4] = 7;
    item[5] = channelIndex;
    item[6] = 1;
    item[7] = flag;
}

// A frame big enough to hold its stream header; the bytes are wrapped, not copied.
bool Wrappable(const char* data, unsigned long length)
{
    // The upper bound keeps the callers' cast of length to int from overflowing; the lower one
    // also turns away empty buffers.
    return data && length >= static_cast<unsigned long>(ZORM_DEFINE::NET_STREAM_HEADER_LENGTH)
        && length <= static_cast<unsigned long>(INT_MAX);
}

} // namespace

CAppStreamCtrl::CAppStreamCtrl()
    : m_dwNextID(kFirstStreamID), m_bInitial(0), m_bRunning(0),
      m_Pool(2, 30, true)
{}

CAppStreamCtrl::~CAppStreamCtrl()
{
    // The pool is destroyed before the lists that its workers use are emptied.
    m_Pool.Destroy();
    ClearAllExecute();
    CMySingleLock guard(&m_ReadyLock);
    for (_cc_item_info* item : m_ReadyList)
        ReleaseItem(item);
    m_ReadyList.clear();
}

int CAppStreamCtrl::Initial()
{
    // Run returns without queuing anything while this flag is 0.
    m_bInitial = 1;
    return 0;
}

int CAppStreamCtrl::Start()
{
    m_bRunning = 1;
    m_Pool.Run(&CAppStreamCtrl::RequestOPProc, this, ThreadPriorityNormal);
    return 0;
}

void CAppStreamCtrl::Stop()
{
    m_bRunning = 0;
    m_WaitObservers.WaitForWorkers();
}

void CAppStreamCtrl::Quit()
{
    // Only the registry is emptied here. Copies still in m_ReadyList stay there, and the
    // destructor releases those that remain.
    m_Pool.Destroy();
    ClearAllExecute();
    m_bInitial = 0;
}

void CAppStreamCtrl::ReleaseItem(_cc_item_info* item)
{
    // Each item, whether in the registry or the ready list, owns one reference on the waiter and
    // one count on the param, taken in Execute or Run. The waiter has to be released first because
    // its pointer lives in the param, which the next step may delete.
    CCmdProcParam* param = item->pParam;
    if (param) {
        if (param->m_pWaiter)
            param->m_pWaiter->Release();
        if (param->m_RefCount.Decrement() <= 0)
            delete param;
    }
    delete item;
}

void CAppStreamCtrl::ClearAllExecute()
{
    CMySingleLock guard(&m_RegistryLock);
    for (_cc_item_info* item : m_RegistryList)
        ReleaseItem(item);
    m_RegistryList.clear();
}

void CAppStreamCtrl::PurgeItems(tuint32 streamID)
{
    // Each list is purged under its own lock and the two locks are not nested. An id may have
    // several items, so the loop goes on after a match, and erase supplies the next valid
    // iterator.
    auto purge = [streamID](CLock& lock, std::list<_cc_item_info*>& list) {
        CMySingleLock guard(&lock);
        for (auto it = list.begin(); it != list.end();) {
            if ((*it)->dwStreamID == streamID) {
                ReleaseItem(*it);
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    };
    purge(m_ReadyLock, m_ReadyList);
    purge(m_RegistryLock, m_RegistryList);
}

void CAppStreamCtrl::NotifyCapture(CObserverList<CStreamCaptureObserver>& observers,
                                   tuint32 streamID, const char* data, unsigned long length,
                                   tuint32 flag)
{
    // Observers tell data from an end by the arguments: a frame comes with its bytes and flag 0,
    // an end comes with null data, length 0 and the reason code in flag.
    observers.ForEach([&](CStreamCaptureObserver* observer) {
        observer->StreamCapture(streamID, data, length, flag);
    });
}

void CAppStreamCtrl::NotifyLiveStreamObserver(tuint32 streamID, const char* data,
                                              unsigned long length, tuint32 flag)
{
    NotifyCapture(m_LiveObservers, streamID, data, length, flag);
}

void CAppStreamCtrl::NotifyPlaybackObserver(tuint32 streamID, const char* data,
                                            unsigned long length, tuint32 flag)
{
    NotifyCapture(m_PlaybackObservers, streamID, data, length, flag);
}

void CAppStreamCtrl::NotifyTalkStreamObserver(tuint32 streamID, const char* data,
                                              unsigned long length, tuint32 flag)
{
    NotifyCapture(m_TalkObservers, streamID, data, length, flag);
}

void CAppStreamCtrl::NotifyChannelNameChangeObserver(unsigned int channelNodeID, const char* name)
{
    m_NameObservers.ForEach([&](CDevChannelNameUpdateObserver* observer) {
        observer->ChannelNameUpdateObserver(channelNodeID, name);
    });
}

void CAppStreamCtrl::NotifyChannelStreamChangeObserver(unsigned int id, const char* xml)
{
    m_StreamInfoObservers.ForEach([&](CDevChannelStreamUpdateObserver* observer) {
        observer->ChannelStreamUpdateObserver(id, xml);
    });
}

bool CAppStreamCtrl::IsUsingStreamID(tuint32 streamID)
{
    {
        // The live lock is dropped before the playback lock is taken, so the two are not held
        // together here.
        CMySingleLock guard(&m_LiveLock);
        if (m_LiveInfo.count(streamID))
            return true;
    }
    CMySingleLock guard(&m_PlayLock);
    return m_PlayInfo.count(streamID) != 0;
}

tuint32 CAppStreamCtrl::CreateOptID()
{
    CMySingleLock guard(&m_IDLock);
    for (;;) {
        // The counter moves on even when the candidate is in use, so the loop tries the next
        // number. It also keeps an id that has been handed out but not yet recorded from being
        // given again before the counter wraps. After 0x7FFFFFFF the next candidate is 100.
        const tuint32 candidate = m_dwNextID;
        m_dwNextID = candidate >= kLastStreamID ? kFirstStreamID : candidate + 1;
        if (!IsUsingStreamID(candidate))
            return candidate;
    }
}

void CAppStreamCtrl::SetNextOptID(tuint32 id)
{
    CMySingleLock guard(&m_IDLock);
    // This only sets where the search begins; CreateOptID still skips ids in use. A value outside
    // the range, such as 99, becomes 100.
    m_dwNextID = id < kFirstStreamID || id > kLastStreamID ? kFirstStreamID : id;
}

// Registers a request and returns its id; nothing is sent until Run is called with that id. A
// nonzero streamID is kept as given, so several items can share one id and Run will queue them
// together. The item takes its own references on param and its waiter, so the caller may drop its
// own afterwards. For context and observer no reference is taken here.
tuint32 CAppStreamCtrl::Execute(tuint32 command, tuint32 reportedNodeID, void* context,
                                CCmdProcParam* param, tuint32 targetNodeID, tuint8 kind,
                                CWaitObserver* observer, tuint32 streamID)
{
    if (param) {
        if (param->m_pWaiter)
            param->m_pWaiter->AddRef();
        param->m_RefCount.Increment();
    }
    _cc_item_info* item = new _cc_item_info{streamID,       kind,  command, targetNodeID,
                                            reportedNodeID, param, context, observer};
    CMySingleLock guard(&m_RegistryLock);
    // CreateOptID takes the id lock and then the stream table locks while the registry lock is
    // held. Code that holds a stream table lock must therefore not call Execute.
    if (item->dwStreamID == 0)
        item->dwStreamID = CreateOptID();
    m_RegistryList.push_back(item);
    return item->dwStreamID;
}

// Gives the stream a new task GUID before it runs again. The old GUID leaves the task map, so a
// late end of the previous run finds no stream and is dropped. The same GUID goes into the record,
// the map and the param, since the end is matched by the GUID sent with the request.
void CAppStreamCtrl::UpdateGUID(tuint32 streamID, _cc_item_info* item)
{
    GUID fresh;
    {
        CMySingleLock guard(&m_LiveLock);
        auto it = m_LiveInfo.find(streamID);
        if (it != m_LiveInfo.end()) {
            CSysHelper::CreateGUID(fresh);
            m_LiveTasks.erase(it->second.taskGUID);
            it->second.taskGUID = fresh;
            // An earlier end stopped frames from reaching this stream; clearing the mark lets
            // CaptureToLive deliver them again.
            it->second.byEnded = 0;
            m_LiveTasks[fresh] = streamID;
            if (auto* param = dynamic_cast<CCmdProcParamLiveStream*>(item->pParam))
                param->m_TaskGUID = fresh;
        }
    }
    CMySingleLock guard(&m_PlayLock);
    auto it = m_PlayInfo.find(streamID);
    if (it != m_PlayInfo.end()) {
        CSysHelper::CreateGUID(fresh);
        m_PlayTasks.erase(it->second.taskGUID);
        it->second.taskGUID = fresh;
        m_PlayTasks[fresh] = streamID;
        if (auto* param = dynamic_cast<CCmdProcParamPbStream*>(item->pParam))
            param->m_TaskGUID = fresh;
    }
}

void CAppStreamCtrl::Run(tuint32 streamID)
{
    if (!m_bInitial)
        return;
    {
        // Lock order is registry, then ready, then the stream tables inside UpdateGUID. Other
        // methods must not take the registry or ready lock while they hold a table lock, or two
        // threads could block each other.
        CMySingleLock registry(&m_RegistryLock);
        CMySingleLock ready(&m_ReadyLock);
        for (_cc_item_info* item : m_RegistryList) {
            if (item->dwStreamID != streamID)
                continue;
            // Live and talk requests are registered as kind 1 and get a new GUID on each run.
            // Playback requests are kind 2 and keep the GUID they were created with.
            if (item->byKind == 1)
                UpdateGUID(streamID, item);
            // The registry keeps its item so that the id can be run again. The copy shares the
            // same param and so needs references of its own, which ReleaseItem gives back.
            _cc_item_info* copy = new _cc_item_info(*item);
            if (copy->pParam) {
                if (copy->pParam->m_pWaiter)
                    copy->pParam->m_pWaiter->AddRef();
                copy->pParam->m_RefCount.Increment();
            }
            m_ReadyList.push_back(copy);
        }
    }
    // The worker is started after both locks are released, because it needs the ready lock to
    // fetch the item.
    m_Pool.Run(&CAppStreamCtrl::RequestOPProc, this, ThreadPriorityNormal);
}

void* CAppStreamCtrl::RequestOPProc(void* param)
{
    static_cast<CAppStreamCtrl*>(param)->RequestOP();
    return nullptr;
}

void CAppStreamCtrl::RequestOP()
{
    m_WaitObservers.Serve(
        m_ReadyList, m_ReadyLock, m_bInitial, m_bRunning,
        [](const _cc_item_info& item) {
            // The pointers are handed over without adding references; they rest on those the
            // queued item holds until ReleaseItem is called for it.
            return CRequestSupport::Queued{item.dwStreamID, item.dwCommand, item.dwTargetNodeID,
                                           item.dwReportedNodeID, item.pParam, item.pContext,
                                           item.pObserver};
        },
        &CAppStreamCtrl::ReleaseItem);
}

tuint32 CAppStreamCtrl::RequestOpenNetStream(tuint32 nodeID, unsigned char streamType,
                                             unsigned char extra, void* context,
                                             NET_CLIENT_WAITMODE mode, tuint32 command,
                                             CWaitObserver* observer)
{
    // Target, channel index and close command depend on the open command. 0x701 goes to the node
    // itself with index 0 and is closed by 0x702; 0x501 goes to the channel's device with the
    // channel's number and is closed by 0x502; 0x703 goes to the node itself with index 0 and
    // keeps the default 0x704. Another command would keep target 0 and index 0xFF.
    tuint32 target = 0;
    tuint8 channelIndex = 0xFF;
    tuint32 closeCommand = 0x704;
    {
        COneNodeIterator it(nodeID);
        CLocalNode* node = it.GetNode();
        if (!node) {
            CSysHelper::SetLastError(kNodeNotFound);
            return 0;
        }
        if (command == 0x701) {
            target = nodeID;
            channelIndex = 0;
            closeCommand = 0x702;
        } else if (command == 0x501) {
            target = node->GetDevID();
            channelIndex = static_cast<tuint8>(node->GetChannelNum());
            closeCommand = 0x502;
        } else if (command == 0x703) {
            target = nodeID;
            channelIndex = 0;
        }
    }
    GUID task;
    CSysHelper::CreateGUID(task);
    CCmdProcParamLiveStream* param = new CCmdProcParamLiveStream;
    // Layout of the 8 bytes: node id in 0 to 3, stream type in 4, channel index in 5, zero in 6,
    // extra in 7. RequestCloseNetStream builds the same layout but leaves byte 7 at 0.
    unsigned char value[8] = {0};
    std::memcpy(value, &nodeID, 4);
    value[4] = streamType;
    value[5] = channelIndex;
    value[7] = extra;
    std::memcpy(&param->m_ullStreamValue, value, sizeof(value));
    param->m_dwTargetNodeID = nodeID;
    param->m_TaskGUID = task;
    // In this mode context is read as a CBufferData**, while otherwise it is passed through
    // untouched. No id or record is made, so RequestCloseNetStream cannot be used on the result.
    if (mode == NET_CLIENT_SYNC)
        return CRequestSupport::RunSync(command, target, param, static_cast<CBufferData**>(context),
                                        false);

    CCmdProcParameter* holder = CRequestSupport::NewHolder();
    param->m_pWaiter = holder;
    // This count keeps param alive until Execute has taken one for its item. The holder works the
    // same way: Execute adds the item's reference, then ours is released.
    param->m_RefCount.Increment();
    const tuint32 id = Execute(command, nodeID, context, param, target, 1, observer, 0);
    holder->Release();
    if (param->m_RefCount.Decrement() <= 0)
        delete param;
    if (id) {
        CMySingleLock guard(&m_LiveLock);
        // The record has to exist before Run is called with this id, because UpdateGUID looks it
        // up there to replace the GUID.
        m_LiveInfo[id] = LIVEINFO{command,      closeCommand, target,     nodeID, nodeID,
                                  channelIndex, task,         streamType, 0};
        m_LiveTasks[task] = id;
    }
    return id;
}

tuint8 CAppStreamCtrl::RequestCloseNetStream(tuint32 streamID, signed char wait)
{
    LIVEINFO record;
    {
        CMySingleLock guard(&m_LiveLock);
        auto it = m_LiveInfo.find(streamID);
        if (it == m_LiveInfo.end())
            return 0;
        // The record is copied and removed under the lock before the close command goes out, so
        // new frames stop matching at once and a second close of the same id returns 0.
        record = it->second;
        m_LiveInfo.erase(it);
        for (auto task = m_LiveTasks.begin(); task != m_LiveTasks.end(); ++task) {
            if (task->second == streamID) {
                m_LiveTasks.erase(task);
                break;
            }
        }
    }
    tuint8 result = 0;
    {
        CNetNodeIterator connections(record.dwTargetNodeID);
        CNetNode* node = CRequestSupport::LoggedInNode(connections);
        if (!node) {
            // Without a logged-in connection no command is sent and the result is 0, but the
            // stream is still forgotten locally and its items are purged below.
            CSysHelper::SetLastError(CRequestSupport::NoConnectionCode(record.dwTargetNodeID));
        } else {
            CCmdProcParamLiveStream param;
            unsigned char value[8] = {0};
            std::memcpy(value, &record.dwMatchNodeID, 4);
            value[4] = record.byStreamType;
            value[5] = record.byChannelIndex;
            std::memcpy(&param.m_ullStreamValue, value, sizeof(value));
            param.m_dwTargetNodeID = record.dwNodeID;
            param.m_TaskGUID = record.taskGUID;
            param.m_pWaiter = CRequestSupport::NewHolder();
            if (wait) {
                result = node->ExecuteCommandWaitForResult(record.dwCloseCommand, &param) ? 1 : 0;
            } else {
                result = node->ExecuteCommand(record.dwCloseCommand, &param) ? 1 : 0;
                // Only the path without waiting sets the last error here; the waiting call is left
                // to report its own.
                CSysHelper::SetLastError(result ? 0 : kNetwork);
            }
            param.m_pWaiter->Release();
        }
    }
    PurgeItems(streamID);
    return result;
}

void CAppStreamCtrl::CaptureToLive(const char* data, unsigned long length, bool talk)
{
    if (!Wrappable(data, length))
        return;
    CFrameData frame(data, static_cast<int>(length), 0);
    const tuint32 channel = frame.GetChannelID();
    const unsigned char type = frame.GetStreamType();
    std::set<tuint32> ids;
    {
        // Frames carry no stream id, so they are matched by channel, and one frame can serve
        // several streams. With ids 100 and 101 open on one channel as types 0 and 1, a live frame
        // of type 1 goes to 101 only; a talk frame ignores the type and goes to both.
        CMySingleLock guard(&m_LiveLock);
        for (const auto& entry : m_LiveInfo) {
            const LIVEINFO& info = entry.second;
            if (info.dwMatchNodeID == channel && !info.byEnded
                && (talk || info.byStreamType == type))
                ids.insert(entry.first);
        }
    }
    // Observers are called without the table lock, so they may open or close streams from inside
    // the call. An id closed in the meantime can still receive this one frame.
    for (tuint32 id : ids)
        NotifyCapture(talk ? m_TalkObservers : m_LiveObservers, id, data, length, 0);
}

void CAppStreamCtrl::LiveStreamCapture(const char* data, unsigned long length)
{
    CaptureToLive(data, length, false);
}

void CAppStreamCtrl::TalkbackStreamCapture(const char* data, unsigned long length)
{
    CaptureToLive(data, length, true);
}

void CAppStreamCtrl::LiveTaskComplete(GUID& task, unsigned int code)
{
    tuint32 id = 0;
    {
        CMySingleLock guard(&m_LiveLock);
        auto it = m_LiveTasks.find(task);
        if (it == m_LiveTasks.end())
            return;
        id = it->second;
        auto info = m_LiveInfo.find(id);
        // The record is only marked, not removed: frames stop, but the id can still be closed or
        // run again.
        if (info != m_LiveInfo.end())
            info->second.byEnded = 1;
    }
    NotifyLiveStreamObserver(id, nullptr, 0, code);
}

void CAppStreamCtrl::TalkbackComplete(GUID& task, unsigned int code)
{
    tuint32 id = 0;
    {
        // Talk streams are opened by RequestOpenNetStream too and so share the live tables; only
        // the observer list differs.
        CMySingleLock guard(&m_LiveLock);
        auto it = m_LiveTasks.find(task);
        if (it == m_LiveTasks.end())
            return;
        id = it->second;
        auto info = m_LiveInfo.find(id);
        if (info != m_LiveInfo.end())
            info->second.byEnded = 1;
    }
    NotifyTalkStreamObserver(id, nullptr, 0, code);
}

tuint32 CAppStreamCtrl::PlaybackControlPlay(tuint32 channel, tuint32 typeMask, tuint64 start,
                                            tuint64 end, unsigned char extra,
                                            NET_CLIENT_WAITMODE mode, void* context,
                                            signed char fromDevice, tuint32 command,
                                            CWaitObserver* observer)
{
    tuint32 target = 0;
    tuint8 channelIndex = 0;
    {
        COneNodeIterator it(channel);
        CLocalNode* node = it.GetNode();
        if (!node) {
            CSysHelper::SetLastError(kNodeNotFound);
            return 0;
        }
        // Recordings are fetched either from the channel's device or from the storage server
        // assigned to the channel.
        target = fromDevice ? node->GetDevID() : GARNET_GetChannelStorageServer(channel);
        channelIndex = static_cast<tuint8>(node->GetChannelNum());
    }
    CCmdProcParamPbStream* param = new CCmdProcParamPbStream;
    unsigned char item[kItemLength];
    // typeMask is split: bit 15 becomes the item's flag and the low 15 bits become m_wFlags. For
    // 0x8001 the flag is 1 and m_wFlags is 0x0001.
    PutItem(item, channel, channelIndex, static_cast<tuint8>((typeMask >> 15) & 1));
    param->SetDataCopy(item, sizeof(item));
    param->m_byItemCount = 1;
    param->m_ullStartTime = start;
    param->m_ullEndTime = end;
    param->m_wFlags = static_cast<tuint16>(typeMask & 0x7FFF);
    param->m_dwTargetNodeID = target;
    CSysHelper::CreateGUID(param->m_TaskGUID);
    const GUID task = param->m_TaskGUID;
    if (mode == NET_CLIENT_SYNC)
        return CRequestSupport::RunSync(command, target, param, nullptr, false);

    CCmdProcParameter* holder = CRequestSupport::NewHolder();
    param->m_pWaiter = holder;
    param->m_RefCount.Increment();
    const tuint32 id = Execute(command, channel, context, param, target, 2, observer, 0);
    if (param->m_RefCount.Decrement() <= 0)
        delete param;
    if (id) {
        CMySingleLock guard(&m_PlayLock);
        // The target is stored twice: one field finds the connection for later controls, the other
        // is written into their param.
        m_PlayInfo[id] = PLAYINFO{static_cast<tuint8>(fromDevice ? 1 : 0),
                                  static_cast<tuint8>(command == 0x809 ? 1 : 0),
                                  target,
                                  target,
                                  channel,
                                  channelIndex,
                                  task,
                                  extra};
        m_PlayTasks[task] = id;
    }
    holder->Release();
    return id;
}

tuint32 CAppStreamCtrl::PlaybackControlPlay(int count, const tuint32* channels, tuint32 typeMask,
                                            tuint64 start, tuint64 end, unsigned char extra,
                                            NET_CLIENT_WAITMODE mode, void* context,
                                            CWaitObserver* observer)
{
    // The count travels in 8 bits: more channels would be cut off without notice.
    if (count > MAX_PLAYBACK_CHANNELS || (count > 0 && !channels)) {
        CSysHelper::SetLastError(kNodeNotFound);
        return 0;
    }
    const tuint8 flag = static_cast<tuint8>((typeMask >> 15) & 1);
    std::vector<unsigned char> items;
    tuint32 device = 0;
    for (int i = 0; i < count; ++i) {
        COneNodeIterator it(channels[i]);
        CLocalNode* node = it.GetNode();
        // One command goes to one node, so all channels must belong to the device of the first. A
        // single unknown or foreign channel fails the whole request before anything is registered.
        if (!node || (i > 0 && node->GetDevID() != device)) {
            CSysHelper::SetLastError(kNodeNotFound);
            return 0;
        }
        if (i == 0)
            device = node->GetDevID();
        unsigned char item[kItemLength];
        PutItem(item, channels[i], static_cast<tuint8>(node->GetChannelNum()), flag);
        items.insert(items.end(), item, item + kItemLength);
    }
    CCmdProcParamPbStream* param = new CCmdProcParamPbStream;
    // The items lie one after another, 8 bytes each, so three channels give 24 bytes. With a count
    // of 0 or less the payload is empty and the target stays 0.
    param->SetDataCopy(items.empty() ? nullptr : items.data(), static_cast<tuint32>(items.size()));
    param->m_byItemCount = static_cast<tuint8>(count > 0 ? count : 0);
    param->m_ullStartTime = start;
    param->m_ullEndTime = end;
    param->m_wFlags = static_cast<tuint16>(typeMask & 0x7FFF);
    param->m_dwTargetNodeID = device;
    CSysHelper::CreateGUID(param->m_TaskGUID);
    const GUID task = param->m_TaskGUID;
    if (mode == NET_CLIENT_SYNC)
        return CRequestSupport::RunSync(0x803, device, param, nullptr, false);

    CCmdProcParameter* holder = CRequestSupport::NewHolder();
    param->m_pWaiter = holder;
    param->m_RefCount.Increment();
    const tuint32 id = Execute(0x803, device, context, param, device, 2, observer, 0);
    if (param->m_RefCount.Decrement() <= 0)
        delete param;
    if (id) {
        CMySingleLock guard(&m_PlayLock);
        // The stream covers a group of channels, so channel and index are recorded as 0, and
        // PlaybackControl builds its item from those zeros.
        m_PlayInfo[id] = PLAYINFO{1, 0, device, device, 0, 0, task, extra};
        m_PlayTasks[task] = id;
    }
    holder->Release();
    return id;
}

tuint8 CAppStreamCtrl::PlaybackControl(tuint32 streamID, const void* data, tuint32 length,
                                       tuint32 command, signed char wait)
{
    PLAYINFO record;
    {
        CMySingleLock guard(&m_PlayLock);
        auto it = m_PlayInfo.find(streamID);
        if (it == m_PlayInfo.end()) {
            // An unknown id returns 0 with the last error set to 0, so callers must go by the
            // return value.
            CSysHelper::SetLastError(0);
            return 0;
        }
        record = it->second;
        // A stop forgets the stream before the command is sent. Frames that still arrive are
        // dropped, and the id is gone even if there is no connection or sending fails.
        if (command == kPlaybackStop) {
            for (auto task = m_PlayTasks.begin(); task != m_PlayTasks.end(); ++task) {
                if (task->second == streamID) {
                    m_PlayTasks.erase(task);
                    break;
                }
            }
            m_PlayInfo.erase(it);
        }
    }
    // This waits until m_PlayLock is released, since PurgeItems takes the ready and registry
    // locks, which come before it in the lock order.
    if (command == kPlaybackStop)
        PurgeItems(streamID);

    CNetNodeIterator connections(record.dwTargetNodeID);
    CNetNode* node = CRequestSupport::LoggedInNode(connections);
    if (!node) {
        CSysHelper::SetLastError(CRequestSupport::NoConnectionCode(record.dwTargetNodeID));
        return 0;
    }
    CCmdProcParamPbStream param;
    // These three commands carry the caller's own bytes, with null data sent as length 0. The
    // others ignore data and send the channel item rebuilt from the record.
    if (command == 0x808 || command == 0x80B || command == 0x80C) {
        param.SetDataCopy(data, data ? length : 0);
    } else {
        unsigned char item[kItemLength];
        PutItem(item, record.dwChannelNodeID, record.byChannelIndex, record.byControlFlag);
        param.SetDataCopy(item, sizeof(item));
        param.m_byItemCount = 1;
    }
    param.m_dwTargetNodeID = record.dwControlTargetNodeID;
    param.m_TaskGUID = record.taskGUID;
    if (wait)
        return node->ExecuteCommandWaitForResult(command, &param) ? 1 : 0;
    const bool sent = node->ExecuteCommand(command, &param) != 0;
    CSysHelper::SetLastError(sent ? 0 : kNetwork);
    return sent ? 1 : 0;
}

void CAppStreamCtrl::PlayStreamCapture(const GUID& task, const char* data, unsigned long length)
{
    if (!Wrappable(data, length))
        return;
    CFrameData frame(data, static_cast<int>(length), 0);
    tuint32 id = 0;
    bool backup = false;
    {
        // Playback frames are matched by task GUID, not by channel, so each one belongs to a
        // single stream. Frames of a stopped stream find no entry and are dropped.
        CMySingleLock guard(&m_PlayLock);
        auto it = m_PlayTasks.find(task);
        if (it == m_PlayTasks.end())
            return;
        auto info = m_PlayInfo.find(it->second);
        if (info == m_PlayInfo.end())
            return;
        id = it->second;
        backup = info->second.byBackup != 0;
    }
    // CAppNetDataCtrl::PlayTaskEnd sends the end as a frame, which is turned back here into the
    // null-data call that live ends use. A frame too short to hold the reason reports code 0.
    if (frame.GetStreamType() == ZORM_DEFINE::STREAM_TYPE_TASK_END) {
        tuint32 code = 0;
        if (length >= static_cast<unsigned long>(ZORM_DEFINE::TASK_END_NOTICE_LENGTH))
            std::memcpy(&code, data + 36, sizeof(code));
        NotifyPlaybackObserver(id, nullptr, 0, code);
        return;
    }
    NotifyPlaybackObserver(id, data, length, 0);
    ZORM_DEFINE::STREAM_HEADER_INFO header;
    // For backup streams every tenth frame is answered with its send index: 20 is, 21 is not. The
    // answer goes out after the observers have had the frame and does not wait for a reply, so the
    // receiving thread is not held up for one.
    if (backup && frame.GetStreamInfoOfFrame(header) && header.sendIndex % 10 == 0) {
        tuint32 index = header.sendIndex;
        PlaybackControl(id, &index, sizeof(index), 0x808, 0);
    }
}
