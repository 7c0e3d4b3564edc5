/*
 * Sends playback requests and record searches to the device SDK and keeps a heap record of a
 * request under the id the SDK gave it. A create call sends the request and stores the record,
 * ExecuteTask starts it, and the result comes back through OnWaitForResult, which tells the kinds
 * apart by the user value sent along. Frames take another way: StreamCapture checks that the
 * stream is known and hands them to the registered receivers. A search needs two steps after its
 * answer: OnWaitForResult parses and stores the document, then DeviceEventDataReach cuts one day's
 * records out of it.
 */
#include "CAppDevSynPlaybackStreamCtrl.h"

#include "CPlaybackDay.h"
#include "CPlaybackFrame.h"
#include "CRecordSearchReply.h"

#include "CBufferData.h"
#include "CMySingleLock.h"
#include "Pylon.h"
#include "QvAssert.h"

#include <algorithm>

namespace {

// The kind travels as the pointer's value and is no address: FILE_STREAM goes out as 100 and
// OnWaitForResult casts it back to 100. Widening to tuint_ptr first keeps the cast to a pointer
// free of a size change.
void* UserValue(tuint32 kind)
{
    return reinterpret_cast<void*>(static_cast<tuint_ptr>(kind));
}

} // namespace

CAppDevSynPlaybackStreamCtrl::~CAppDevSynPlaybackStreamCtrl()
{
    Quit();
}

bool CAppDevSynPlaybackStreamCtrl::Ready()
{
    PYLON_AddPlaybackStreamObserver(this);
    return true;
}

void CAppDevSynPlaybackStreamCtrl::UnReady()
{
    PYLON_DelPlaybackStreamObserver(this);
}

void CAppDevSynPlaybackStreamCtrl::Quit()
{
    // Acknowledgements stop before the records go. The SDK is not told to stop the streams here; a
    // second call, such as the destructor's, finds an empty map.
    m_FrameAcks.Stop();
    CMySingleLock guard(&m_StreamLock);
    for (auto& entry : m_StreamInfoMap)
        delete entry.second;
    m_StreamInfoMap.clear();
}

// The pointer belongs to the map and dies with DeleteStreamTask, DeleteEventStream or Quit, so it
// must not be kept past the lock.
CAppDevSynPlaybackStreamCtrl::StreamInfo* CAppDevSynPlaybackStreamCtrl::Find(tuint32 id)
{
    auto it = m_StreamInfoMap.find(id);
    return it == m_StreamInfoMap.end() ? nullptr : it->second;
}

tuint32 CAppDevSynPlaybackStreamCtrl::Insert(tuint32 id, tuint32 type, tuint64 start,
                                             std::vector<tuint32> channels,
                                             std::vector<int> windows)
{
    StreamInfo* record = new StreamInfo;
    record->dwID = id;
    record->dwType = type;
    record->ullStart = start;
    record->Channels = std::move(channels);
    record->Windows = std::move(windows);
    // The record is complete before the lock is taken, so no other thread finds it half filled.
    CMySingleLock guard(&m_StreamLock);
    QV_ASSERT(m_StreamInfoMap.find(id) == m_StreamInfoMap.end());
    // operator[] makes a null entry for a new id, and deleting null does nothing. Should an old
    // record be there after all, it is freed before its pointer is overwritten.
    delete m_StreamInfoMap[id];
    m_StreamInfoMap[id] = record;
    return id;
}

void CAppDevSynPlaybackStreamCtrl::Notify(tuint32 code, tuint32 first, tuint64 second,
                                          tuint64 third, tuint32 fourth)
{
    MV_INTERACTION_DEF::event_notify_param event = {code, nullptr, first, second, third, fourth};
    NotifyObserver(event);
}

tuint32 CAppDevSynPlaybackStreamCtrl::CreateFileStream(int count, const tuint32* channels,
                                                       tuint64 start, tuint64 end,
                                                       const int* windows, tuint32 typeMask)
{
    if (count <= 0 || !channels || !windows)
        return 0;
    // One copy serves the SDK call and, through Insert, the record. The windows array must hold at
    // least count entries as well.
    std::vector<tuint32> ids(channels, channels + count);
    const tuint32 id = PYLON_PlaybackControlPlayMultiCh(count, ids.data(), typeMask, start, end,
                                                        0, UserValue(FILE_STREAM), this);
    // An id of 0 is a refusal. Nothing has been stored yet, so there is nothing to take back.
    if (id == 0)
        return 0;
    return Insert(id, FILE_STREAM, start, ids, std::vector<int>(windows, windows + count));
}

tuint32 CAppDevSynPlaybackStreamCtrl::CreateFileStream(tuint32 channel, tuint64 start,
                                                       tuint64 end, int window,
                                                       tuint32 typeMask)
{
    const tuint32 id = PYLON_PlaybackControlPlay(channel, typeMask, start, end, 0,
                                                 UserValue(FILE_STREAM), 1, this);
    if (id == 0)
        return 0;
    // One-element lists let the rest of the class read a single-channel stream like a
    // multi-channel one.
    return Insert(id, FILE_STREAM, start, {channel}, {window});
}

tuint32 CAppDevSynPlaybackStreamCtrl::CreateFindRecEventInfo(tuint32 channel, tuint64 start,
                                                             tuint64 end, int window,
                                                             tuint32 typeMask)
{
    const tuint32 id = PYLON_PlaybackRequestEvent(channel, typeMask, start, end,
                                                  UserValue(EVENT_STREAM), 1, this);
    if (id == 0)
        return 0;
    return Insert(id, EVENT_STREAM, start, {channel}, {window});
}

bool CAppDevSynPlaybackStreamCtrl::ExecuteTask(tuint32 id)
{
    // Held across PYLON_Run so that the record cannot be deleted between the check and the start.
    CMySingleLock guard(&m_StreamLock);
    if (!Find(id))
        return false;
    PYLON_Run(id);
    return true;
}

bool CAppDevSynPlaybackStreamCtrl::DestroyStream(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    const StreamInfo* record = Find(id);
    if (!record || record->dwType != FILE_STREAM)
        return false;
    // The stream is stopped first, then its record dropped. DeleteStreamTask takes the same lock
    // again, which works because it is recursive; record dangles afterwards.
    PYLON_PlaybackControlStop(id, 0);
    DeleteStreamTask(id);
    return true;
}

bool CAppDevSynPlaybackStreamCtrl::DeleteStreamTask(tuint32 id)
{
    {
        // The document lock is let go before the stream-record lock is taken. Holding both in this
        // order could deadlock with DeviceEventDataReach, which takes them the other way round.
        CMySingleLock guard(&m_DocLock);
        m_EventDocMap.erase(id);
    }
    CMySingleLock guard(&m_StreamLock);
    auto it = m_StreamInfoMap.find(id);
    if (it == m_StreamInfoMap.end())
        return false;
    delete it->second;
    m_StreamInfoMap.erase(it);
    return true;
}

bool CAppDevSynPlaybackStreamCtrl::DeleteEventStream(tuint32 id)
{
    {
        CMySingleLock guard(&m_DocLock);
        m_EventDocMap.erase(id);
    }
    CMySingleLock guard(&m_StreamLock);
    auto it = m_StreamInfoMap.find(id);
    if (it == m_StreamInfoMap.end() || it->second->dwType != EVENT_STREAM)
        return false;
    // Read before the record is deleted. A search without a window reports -1, which the observers
    // receive as 4294967295.
    const int window = it->second->Windows.empty() ? -1 : it->second->Windows.front();
    delete it->second;
    m_StreamInfoMap.erase(it);
    Notify(EVENT_SEARCH_DELETED, id, static_cast<tuint32>(window), 0, 0);
    return true;
}

bool CAppDevSynPlaybackStreamCtrl::StartupKeyframeStream(tuint32 id, _file_time& time)
{
    CMySingleLock guard(&m_StreamLock);
    StreamInfo* record = Find(id);
    if (!record || record->dwType != FILE_STREAM)
        return false;
    // Set before the SDK answers, so ResetKeyframeStream accepts the stream even when this call
    // returns false.
    record->bKeyFrame = true;
    return PYLON_OpenOnlyKeyFrame(id, time);
}

bool CAppDevSynPlaybackStreamCtrl::ResetKeyframeStream(tuint32 id, _file_time& time)
{
    CMySingleLock guard(&m_StreamLock);
    StreamInfo* record = Find(id);
    if (!record || record->dwType != FILE_STREAM || !record->bKeyFrame)
        return false;
    record->bKeyFrame = false;
    return PYLON_CloseOnlyKeyFrame(id, time);
}

// An unknown id gives the same false as a stream in normal mode; GetStreamInfo tells the two
// apart. The two queries below work alike.
bool CAppDevSynPlaybackStreamCtrl::IsKeyFrameStream(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    const StreamInfo* record = Find(id);
    return record && record->bKeyFrame;
}

bool CAppDevSynPlaybackStreamCtrl::IsSuccessStream(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    const StreamInfo* record = Find(id);
    return record && record->bSuccess;
}

bool CAppDevSynPlaybackStreamCtrl::IsStreamNormalEnd(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    const StreamInfo* record = Find(id);
    return record && record->bNormalEnd;
}

bool CAppDevSynPlaybackStreamCtrl::SetStreamSuccess(tuint32 id, bool success)
{
    CMySingleLock guard(&m_StreamLock);
    StreamInfo* record = Find(id);
    if (!record)
        return false;
    record->bSuccess = success;
    return true;
}

// StreamCapture does not set this mark when a stream ends: whoever sees the end decides whether it
// was a normal one. No method clears it, so it stays until the record goes.
bool CAppDevSynPlaybackStreamCtrl::SetStreamNormalEnd(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    StreamInfo* record = Find(id);
    if (!record)
        return false;
    record->bNormalEnd = true;
    return true;
}

void CAppDevSynPlaybackStreamCtrl::RefreshPlay(tuint32 id, tuint32 frameIndex)
{
    // Stays false for searches and unknown ids, which have no frames to acknowledge.
    bool file = false;
    {
        CMySingleLock guard(&m_StreamLock);
        const StreamInfo* record = Find(id);
        file = record && record->dwType == FILE_STREAM;
    }
    if (file)
        m_FrameAcks.Send(id, frameIndex);
}

bool CAppDevSynPlaybackStreamCtrl::GetEventInfo(tuint32 id, CMarkupSTL& out)
{
    CMySingleLock guard(&m_DocLock);
    auto it = m_EventDocMap.find(id);
    if (it == m_EventDocMap.end())
        return false;
    // A copy, so the caller can go on reading it after the document has been erased. On false, out
    // is left as it was.
    out = it->second;
    return true;
}

bool CAppDevSynPlaybackStreamCtrl::GetStreamInfo(tuint32 id, StreamInfo& out)
{
    CMySingleLock guard(&m_StreamLock);
    const StreamInfo* record = Find(id);
    if (!record)
        return false;
    out = *record;
    return true;
}

void CAppDevSynPlaybackStreamCtrl::DeviceEventDataReach(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    StreamInfo* record = Find(id);
    if (!record || record->dwType != EVENT_STREAM)
        return;
    // The day is that of the search's own start, so a search spanning several days still yields
    // the list of its first day.
    const tuint64 dayStart = CPlaybackDay::DayStart(record->ullStart);
    const tuint64 dayEnd = CPlaybackDay::DayEnd(record->ullStart);
    MV_INTERACTION_DEF::_event_info_list records;
    CMarkupSTL document;
    // Without a document, because the search failed or its answer could not be read, records stays
    // empty and the search ends in 787.
    if (GetEventInfo(id, document))
        CRecordSearchReply::ReadDay(document, dayStart, dayEnd, records);
    const tuint32 window =
        static_cast<tuint32>(record->Windows.empty() ? -1 : record->Windows.front());
    const tuint32 channel = record->Channels.empty() ? 0 : record->Channels.front();
    record->bSuccess = !records.empty();
    if (records.empty()) {
        Notify(EVENT_NO_RECORDS, window, channel, 0, 0);
        return;
    }
    tuint64 day = dayStart;
    Notify(EVENT_RECORDS, window, reinterpret_cast<tuint_ptr>(&day),
           reinterpret_cast<tuint_ptr>(&records), channel);
}

void CAppDevSynPlaybackStreamCtrl::AddOutStreamObsever(CStreamCaptureObserver* observer)
{
    if (!observer)
        return;
    CMySingleLock guard(&m_OutStreamLock);
    // A receiver listed twice would get a frame twice.
    if (std::find(m_OutStreamPlayList.begin(), m_OutStreamPlayList.end(), observer) ==
        m_OutStreamPlayList.end())
        m_OutStreamPlayList.push_back(observer);
}

void CAppDevSynPlaybackStreamCtrl::DelOutStreamObsever(CStreamCaptureObserver* observer)
{
    // Waits for a relay under way on another thread; after the return the receiver is not called
    // again. A receiver must not call this from its own StreamCapture: the recursive lock would
    // let it in, and the loop there would lose the element it stands on.
    CMySingleLock guard(&m_OutStreamLock);
    m_OutStreamPlayList.remove(observer);
}

void CAppDevSynPlaybackStreamCtrl::StreamCapture(unsigned int streamId, const char* data,
                                                 unsigned long length, unsigned int flag)
{
    {
        // CAppPlaybackStreamCtrl registers with the SDK through the same call, so frames of
        // streams created elsewhere can arrive here; this test drops them.
        CMySingleLock guard(&m_StreamLock);
        if (!Find(streamId))
            return;
    }
    // The end (no data) goes on as it is; a frame that cannot be read goes nowhere.
    if (data && !CPlaybackFrame::IsReadable(data, length))
        return;
    CMySingleLock guard(&m_OutStreamLock);
    for (CStreamCaptureObserver* observer : m_OutStreamPlayList)
        observer->StreamCapture(streamId, data, length, flag);
}

void CAppDevSynPlaybackStreamCtrl::OnWaitForResult(unsigned int taskId, unsigned int nodeId,
                                                   signed char ok, CBufferData* reply,
                                                   void* user)
{
    switch (static_cast<tuint32>(reinterpret_cast<tuint_ptr>(user))) {
    case FILE_STREAM:
        if (ok)
            Notify(EVENT_PLAYBACK_OPENED, taskId, nodeId, 0, 0);
        else
            Notify(EVENT_PLAYBACK_REFUSED, taskId, nodeId, CRecordSearchReply::RefusalCode(reply),
                   0);
        return;
    case EVENT_STREAM: {
        bool known;
        {
            CMySingleLock guard(&m_StreamLock);
            known = Find(taskId) != nullptr;
        }
        // The document of a search that was dropped meanwhile would never be freed.
        if (ok && known && reply && reply->GetBufferDataLen() > 0) {
            // Parsing runs without a lock, and just the store into the map takes one. The sections
            // come with the document but are not used here.
            CMarkupSTL document;
            std::vector<PlaybackTimeSection> sections;
            if (CRecordSearchReply::Build(reply->GetBufferData(), reply->GetBufferDataLen(),
                                          document, sections)) {
                CMySingleLock guard(&m_DocLock);
                m_EventDocMap[taskId] = document;
            }
        }
        // Sent for failed and unreadable answers too, so that the caller still gets to
        // DeviceEventDataReach and its 787. The document has to be stored before this, since an
        // observer may ask for it at once.
        Notify(EVENT_SEARCH_ANSWERED, taskId, nodeId, 0, 0);
        return;
    }
    default:
        return;
    }
}
