/*
 * Runs record searches, playback streams and downloads under main ids of its own, each entry
 * standing for a task of the device source. A stream needs a search: OpenStream picks the recorded
 * segment for its start from the search's result, or leaves the stream waiting until
 * DeviceEventDataReach brings that result. Frames arrive under the source's id; Route finds the
 * entry, follows the segments by frame time, and Relay passes the frame on under the main id. When
 * a segment ends, BeginSwitch and FinishSwitch replace the source stream while the main id stays,
 * so receivers do not notice. m_StreamLock guards the entries and m_OutStreamLock the receivers.
 */
#include "CAppPlaybackStreamCtrl.h"

#include "CPB_DeviceStreamCtrl.h"
#include "CPlaybackDay.h"
#include "CPlaybackFrame.h"
#include "CRecordSearchReply.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMySingleLock.h"
#include "CTypeCheck.h"
#include "Pylon.h"
#include "QvAssert.h"

#include <algorithm>
#include <ctime>

using MV_INTERACTION_DEF::event_notify_param;

namespace {

// A null node counts as no channel, which makes BackupStreamStart refuse it.
bool IsChannelNode(tuint32 node)
{
    COneNodeIterator nodes(node);
    CLocalNode* found = nodes.GetNode();
    return found && CTypeCheck::IsChannel_s(found->GetNodeType());
}

// Unix seconds, the unit in which Route compares frame times with segment times.
tuint64 Now()
{
    return static_cast<tuint64>(std::time(nullptr));
}

// The SDK's code for a failure it has no code of its own for.
const tuint32 kRefusedWithoutCode = 0x20000002;

} // namespace

CAppPlaybackStreamCtrl::CAppPlaybackStreamCtrl()
    : m_dwNextID(FIRST_ID), m_pDeviceSource(new CPB_DeviceStreamCtrl(this))
{
}

CAppPlaybackStreamCtrl::~CAppPlaybackStreamCtrl()
{
    // Streams and searches are expected to be closed by now; Quit frees what is left. The device
    // source goes last because the entries' pSource points to it.
    QV_ASSERT(m_MainStreamInfoMap.empty());
    Quit();
    delete m_pDeviceSource;
}

bool CAppPlaybackStreamCtrl::Ready()
{
    PYLON_AddPlaybackStreamObserver(this);
    return true;
}

void CAppPlaybackStreamCtrl::UnReady()
{
    PYLON_DelPlaybackStreamObserver(this);
}

void CAppPlaybackStreamCtrl::Quit()
{
    // Acknowledgements stop before the entries go. The entries are freed without closing their
    // source tasks, so closing streams is up to the caller beforehand.
    m_FrameAcks.Stop();
    CMySingleLock guard(&m_StreamLock);
    for (auto& entry : m_MainStreamInfoMap)
        delete entry.second;
    m_MainStreamInfoMap.clear();
}

// Needs m_StreamLock held. The pointer belongs to the map and dies with Erase or Quit.
CAppPlaybackStreamCtrl::MainStreamInfo* CAppPlaybackStreamCtrl::Find(tuint32 id)
{
    auto it = m_MainStreamInfoMap.find(id);
    return it == m_MainStreamInfoMap.end() ? nullptr : it->second;
}

// Gives the entry the next main id and hands its ownership to the map; the caller holds the lock.
// Ids count upwards and are not given out again after an Erase, which Relay depends on.
tuint32 CAppPlaybackStreamCtrl::Insert(MainStreamInfo* entry)
{
    entry->dwMainStream = m_dwNextID++;
    QV_ASSERT(m_MainStreamInfoMap.find(entry->dwMainStream) == m_MainStreamInfoMap.end());
    m_MainStreamInfoMap[entry->dwMainStream] = entry;
    return entry->dwMainStream;
}

// Frees the entry but leaves its source stream alone, so callers close or delete that first.
// Pointers from Find to this entry are dead afterwards.
void CAppPlaybackStreamCtrl::Erase(tuint32 id)
{
    auto it = m_MainStreamInfoMap.find(id);
    if (it == m_MainStreamInfoMap.end())
        return;
    delete it->second;
    m_MainStreamInfoMap.erase(it);
}

void CAppPlaybackStreamCtrl::NotifyObserver(tuint32 code, tuint32 first, tuint32 second)
{
    event_notify_param event = {code, nullptr, first, second, 0, 0};
    // One argument, so this reaches the observable's own overload and not this method again.
    NotifyObserver(event);
}

// ---- searches

tuint32 CAppPlaybackStreamCtrl::CreateFindRecEventInfo(tuint32 channel, tuint64 start,
                                                       tuint64 end, int window,
                                                       tuint32 typeMask, tuint32 dataSource)
{
    return CreateSearch(channel, start, end, window, typeMask, dataSource, true);
}

// The same search, except that found records are not sent to the observers; finding none is still
// reported.
tuint32 CAppPlaybackStreamCtrl::CreateFindBackupEventInfo(tuint32 channel, tuint64 start,
                                                          tuint64 end, int window,
                                                          tuint32 typeMask, tuint32 dataSource)
{
    return CreateSearch(channel, start, end, window, typeMask, dataSource, false);
}

tuint32 CAppPlaybackStreamCtrl::CreateSearch(tuint32 channel, tuint64 start, tuint64 end,
                                             int window, tuint32 typeMask, tuint32 dataSource,
                                             bool notifyPage)
{
    // Both accepted values lead to the device source.
    if (dataSource != DATA_SOURCE_DEVICE && dataSource != DATA_SOURCE_ALL)
        return 0;
    // Held from the request until the entry is in the map: an answer handled on another thread
    // waits in DeviceEventDataReach and then finds the entry.
    CMySingleLock guard(&m_StreamLock);
    const tuint32 task = m_pDeviceSource->CreateFindRecEventInfo(channel, start, end, typeMask);
    if (task == 0)
        return 0;
    MainStreamInfo* search = new MainStreamInfo;
    search->nStreamType = EVENT_STREAM;
    search->bNotifyPage = notifyPage;
    search->dwEventTask = task;
    search->dwChannel = channel;
    search->nWindow = window;
    search->ullStart = start;
    search->ullEnd = end;
    search->dwTypeMask = typeMask;
    const tuint32 id = Insert(search);
    if (!search->bPending) {
        CombineDataSources(search);
        if (notifyPage && !search->Segments.empty())
            SendRecordEvents(search, CPlaybackDay::DayStart(start));
    }
    return id;
}

void CAppPlaybackStreamCtrl::CombineDataSources(MainStreamInfo* search)
{
    QV_ASSERT(search->nStreamType == EVENT_STREAM);
    std::vector<PlaybackTimeSection> sections;
    m_pDeviceSource->GetEventTimeSections(search->dwEventTask, sections);
    // Cleared first, so that a repeated call does not double the segments. Their order is the one
    // the device source gives, and ChooseSegment relies on it being ascending.
    search->Segments.clear();
    for (const PlaybackTimeSection& section : sections)
        search->Segments.push_back(DataSegment{section.start, section.end, DATA_SOURCE_DEVICE});
    if (search->Segments.empty()) {
        // Goes out for a backup search as well; the value after the channel is 1 for a page search
        // and 0 for a backup search, so observers can tell them apart.
        event_notify_param event = {EVENT_NO_RECORDS,
                                    nullptr,
                                    static_cast<tuint32>(search->nWindow),
                                    search->dwChannel,
                                    search->bNotifyPage ? 1u : 0u,
                                    0};
        NotifyObserver(event);
        search->bSuccess = false;
    } else {
        search->bSuccess = true;
    }
}

void CAppPlaybackStreamCtrl::SendRecordEvents(const MainStreamInfo* search, tuint64 dayTime)
{
    const tuint64 dayStart = CPlaybackDay::DayStart(dayTime);
    const tuint64 dayEnd = CPlaybackDay::DayEnd(dayTime);
    MV_INTERACTION_DEF::_event_info_list records;
    std::vector<CRecordSearchReply::Entry> recordings;
    // If the source has no records for the task, the event still goes out, with an empty list.
    if (m_pDeviceSource->GetEventRecords(search->dwEventTask, recordings))
        CRecordSearchReply::ReadDay(recordings, dayStart, dayEnd, records);
    // The event carries the addresses of day and records, which are locals. Observers have to copy
    // what they need before they return.
    tuint64 day = dayTime;
    event_notify_param event = {EVENT_RECORDS,
                                nullptr,
                                static_cast<tuint32>(search->nWindow),
                                reinterpret_cast<tuint_ptr>(&day),
                                reinterpret_cast<tuint_ptr>(&records),
                                search->dwChannel};
    NotifyObserver(event);
}

void CAppPlaybackStreamCtrl::DeviceEventDataReach(tuint32 eventTaskId)
{
    // A download that cannot be opened ends as a failed stream, relayed after the stream lock
    // is left.
    tuint32 failedBackup = 0;
    // Carried out of the locked block together with failedBackup and sent as the end's flag.
    tuint32 failure = 0;
    {
        CMySingleLock guard(&m_StreamLock);
        MainStreamInfo* search = nullptr;
        // The caller knows the source's task id, not the main id, hence the walk through the
        // entries. Requiring bPending makes a second answer for the same task do nothing.
        for (auto& entry : m_MainStreamInfoMap) {
            MainStreamInfo* e = entry.second;
            if (e->nStreamType == EVENT_STREAM && e->dwEventTask == eventTaskId && e->bPending) {
                search = e;
                break;
            }
        }
        if (!search)
            return;
        // Comes before the waiting stream is opened, since OpenDeferred chooses from the segments
        // filled here. This call and SendRecordEvents notify observers with the lock held, and
        // search is used afterwards, so an observer must not delete the search from within the
        // event.
        CombineDataSources(search);
        if (!search->Segments.empty() && search->bNotifyPage)
            SendRecordEvents(search, CPlaybackDay::DayStart(search->ullStart));
        // Looked up after the events on purpose of order: an observer that opens a stream while
        // handling them still finds the search pending, so OpenStream attaches the stream and it
        // is opened right here. Without segments the waiting stream is not opened.
        MainStreamInfo* deferred =
            search->Segments.empty() ? nullptr : Find(search->dwAttachStream);
        tuint32 reason = 0;
        if (deferred && deferred->bPending && !OpenDeferred(deferred, search, reason)) {
            // Otherwise its window would keep a player without a stream and say nothing.
            if (deferred->nStreamType == FILE_STREAM) {
                // The playback caller already holds a main id from OpenStream, so a late failure
                // can reach it by event alone. A reason of 0 means that the start lay after the
                // last recording; otherwise it is the request's error code.
                event_notify_param event = {EVENT_OPEN_FAILED, nullptr, deferred->dwMainStream,
                                            static_cast<tuint32>(deferred->nWindow),
                                            deferred->dwChannel, reason};
                NotifyObserver(event);
            } else if (deferred->nStreamType == BACKUP_STREAM) {
                failedBackup = deferred->dwMainStream;
                failure = reason;
            }
        }
        // Cleared last. Were it cleared before the events, a stream opened from within them would
        // take the immediate path in OpenStream and would not be started here.
        search->bPending = false;
    }
    if (failedBackup != 0)
        Relay(failedBackup, nullptr, 0, failure);
}

// The second half of OpenStream for a stream that had to wait, with the lock held by the caller.
// Unlike OpenStream it also starts the source stream, because ExecuteTask returned false while the
// stream was pending. On false, reason tells a refused request (not 0) from a start without a
// recording (0).
bool CAppPlaybackStreamCtrl::OpenDeferred(MainStreamInfo* stream, const MainStreamInfo* search,
                                          tuint32& reason)
{
    reason = 0;
    // Cleared before the first return, so a stream that fails to open is not taken for a waiting
    // one again.
    stream->bPending = false;
    // An attached entry of another kind has no source stream to open, which counts as success.
    if (stream->nStreamType != FILE_STREAM && stream->nStreamType != BACKUP_STREAM) {
        stream->dwSourceStream = 0;
        return true;
    }
    tuint64 start = stream->ullStart;
    int index = -1;
    // A start after every recording: nothing to open, the stream stays without source.
    if (!ChooseSegment(search->Segments, start, index))
        return false;
    // The stream gets its own copy of the segments and does not depend on the search afterwards.
    stream->Segments = search->Segments;
    stream->nSegmentIndex = index;
    stream->dwDataSource = stream->Segments[static_cast<size_t>(index)].dataSource;
    // ChooseSegment may have moved the start forward to the beginning of a segment.
    stream->ullStart = start;
    if (stream->nStreamType == FILE_STREAM)
        stream->ullEnd = AdjustEnd(stream->Segments, stream->ullEnd, Now());
    stream->pSource = stream->dwDataSource == DATA_SOURCE_DEVICE ? m_pDeviceSource : nullptr;
    // Gives 0 when the device refuses, and also when there is no source for the segment.
    stream->dwSourceStream = RequestSource(stream, stream->ullStart, stream->ullEnd,
                                           stream->dwTypeMask);
    if (stream->dwSourceStream == 0) {
        reason = PYLON_GetLastError();
        // A refusal without a code of its own still says that the request failed.
        if (reason == 0)
            reason = kRefusedWithoutCode;
        return false;
    }
    stream->pSource->ExecuteTask(stream->dwSourceStream);
    return true;
}

bool CAppPlaybackStreamCtrl::GetEventInfo(tuint32 id, CMarkupSTL& out, tuint32 dataSource)
{
    if (dataSource != DATA_SOURCE_DEVICE)
        return false;
    CMySingleLock guard(&m_StreamLock);
    const MainStreamInfo* entry = Find(id);
    // A stream's dwAttachStream names its search, so one step leads there. On a search the same
    // field names the stream waiting for it, which is why searches are left out of this step.
    if (entry && entry->nStreamType != EVENT_STREAM)
        entry = Find(entry->dwAttachStream);
    if (!entry || entry->nStreamType != EVENT_STREAM)
        return false;
    return m_pDeviceSource->GetEventInfo(entry->dwEventTask, out);
}

bool CAppPlaybackStreamCtrl::DeleteEventStream(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* search = Find(id);
    if (!search || search->nStreamType != EVENT_STREAM)
        return false;
    // Kept for the event, since Erase frees the entry. The event goes out after the erase, so an
    // observer that asks for the id finds nothing. Streams opened from this search hold their own
    // segments and play on.
    const int window = search->nWindow;
    m_pDeviceSource->DeleteEventStream(search->dwEventTask);
    Erase(id);
    NotifyObserver(EVENT_SEARCH_DELETED, id, static_cast<tuint32>(window));
    return true;
}

// ---- playback and download streams

bool CAppPlaybackStreamCtrl::ChooseSegment(const std::vector<DataSegment>& segments,
                                           tuint64& start, int& index)
{
    // Takes the first segment that contains start or begins after it; segments must be in
    // ascending order. With segments 100-200 and 300-400, a start of 150 stays and gives index 0,
    // 200 still belongs to index 0, 250 moves to 300 with index 1, and 450 gives false with start
    // and index unchanged.
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i].start > start) {
            start = segments[i].start;
            index = static_cast<int>(i);
            return true;
        }
        if (segments[i].start <= start && start <= segments[i].end) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// An end before today is replaced by the end of the last segment; an end of today or later stays
// as requested. If today begins at 1000 and the last segment ends at 900, an end of 950 becomes
// 900, an end of 800 also becomes 900, and 1200 stays.
tuint64 CAppPlaybackStreamCtrl::AdjustEnd(const std::vector<DataSegment>& segments, tuint64 end,
                                          tuint64 now)
{
    if (!segments.empty() && end < CPlaybackDay::DayStart(now))
        return segments.back().end;
    return end;
}

tuint32 CAppPlaybackStreamCtrl::RequestSource(MainStreamInfo* stream, tuint64 start,
                                              tuint64 end, tuint32 typeMask)
{
    return RequestSource(stream->pSource, stream->nStreamType, stream->dwChannel, start, end,
                         typeMask);
}

// Works on plain values instead of an entry, so FinishSwitch can call it without the stream lock
// while the entry may be going away.
tuint32 CAppPlaybackStreamCtrl::RequestSource(CPB_StreamCtrlBase* source, tuint32 kind,
                                              tuint32 channel, tuint64 start, tuint64 end,
                                              tuint32 typeMask)
{
    // No source looks like a refusal to the callers, which test for 0 alone.
    if (!source)
        return 0;
    if (kind == BACKUP_STREAM)
        return source->BackupStreamStart(channel, start, end, typeMask);
    return source->CreateFileStream(channel, start, end, typeMask);
}

// Closes a source stream without touching its entry; FinishSwitch uses it for the old stream and
// for a new one that nobody wants any more.
void CAppPlaybackStreamCtrl::CloseSource(CPB_StreamCtrlBase* source, tuint32 kind,
                                         tuint32 sourceStream)
{
    if (!source || sourceStream == 0)
        return;
    // A download takes two steps, the stop and then the removal of its task; for playback
    // DestroyStream is the one call.
    if (kind == BACKUP_STREAM) {
        source->BackupStreamStop(sourceStream, false);
        source->DeleteStreamTask(sourceStream);
    } else {
        source->DestroyStream(sourceStream);
    }
}

tuint32 CAppPlaybackStreamCtrl::CreateFileStream(tuint32 channel, tuint64 start, tuint64 end,
                                                 int window, tuint32 typeMask,
                                                 tuint32 eventStreamId)
{
    return OpenStream(FILE_STREAM, channel, start, end, window, typeMask, eventStreamId);
}

tuint32 CAppPlaybackStreamCtrl::BackupStreamStart(tuint32 channel, tuint64 start, tuint64 end,
                                                  int window, tuint32 typeMask,
                                                  tuint32 eventStreamId)
{
    // A node that left the tree, or no channel: refused rather than opened.
    if (!IsChannelNode(channel))
        return 0;
    return OpenStream(BACKUP_STREAM, channel, start, end, window, typeMask, eventStreamId);
}

// Returns a main id, or 0 when there is no such search, no recording at or after start, or a
// refusal by the device. A stream opened at once is not running yet: the caller starts it with
// ExecuteTask. A stream that has to wait is started by OpenDeferred.
tuint32 CAppPlaybackStreamCtrl::OpenStream(tuint32 kind, tuint32 channel, tuint64 start,
                                           tuint64 end, int window, tuint32 typeMask,
                                           tuint32 eventStreamId)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* search = Find(eventStreamId);
    if (!search || search->nStreamType != EVENT_STREAM)
        return 0;
    MainStreamInfo* stream = new MainStreamInfo;
    stream->nStreamType = kind;
    stream->dwChannel = channel;
    stream->nWindow = window;
    stream->dwTypeMask = typeMask;
    stream->ullStart = start;
    stream->ullEnd = end;
    stream->dwAttachStream = eventStreamId;
    if (search->bPending) {
        // Opened once the search's answer has been handled.
        const tuint32 id = Insert(stream);
        // A search remembers one waiting stream; a later one opened while the search is pending
        // takes its place.
        search->dwAttachStream = id;
        return id;
    }
    int index = -1;
    if (search->Segments.empty() || !ChooseSegment(search->Segments, start, index)) {
        // Not in the map yet, so it is deleted directly and not through Erase.
        delete stream;
        return 0;
    }
    stream->Segments = search->Segments;
    stream->nSegmentIndex = index;
    stream->dwDataSource = stream->Segments[static_cast<size_t>(index)].dataSource;
    stream->ullStart = start;
    // Playback may run to the end of the last segment, while a download keeps the end it was asked
    // for.
    if (kind == FILE_STREAM)
        stream->ullEnd = AdjustEnd(stream->Segments, end, Now());
    stream->pSource = stream->dwDataSource == DATA_SOURCE_DEVICE ? m_pDeviceSource : nullptr;
    const tuint32 id = Insert(stream);
    // The entry is already in the map but the lock is still held, so a frame arriving on another
    // thread waits in Route until the source id is stored.
    stream->dwSourceStream = RequestSource(stream, stream->ullStart, stream->ullEnd, typeMask);
    // From here on ExecuteTask accepts the stream.
    stream->bPending = false;
    if (stream->dwSourceStream == 0) {
        // Refused at once: the id is never used again.
        Erase(id);
        return 0;
    }
    return id;
}

bool CAppPlaybackStreamCtrl::ExecuteTask(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* stream = Find(id);
    // Refuses a stream waiting for its search and one between two segments, whose source id is 0.
    // OpenDeferred and FinishSwitch start those themselves, so the caller need not try again.
    if (!stream || stream->bPending || !stream->pSource || stream->dwSourceStream == 0)
        return false;
    stream->pSource->ExecuteTask(stream->dwSourceStream);
    return true;
}

void CAppPlaybackStreamCtrl::DestroyStream(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* stream = Find(id);
    if (!stream)
        return;
    // If the stream is between two segments, the new source stream is not known here yet;
    // FinishSwitch later finds the main id gone and closes it.
    if (stream->pSource)
        stream->pSource->DestroyStream(stream->dwSourceStream);
    Erase(id);
}

bool CAppPlaybackStreamCtrl::DeleteStreamTask(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* entry = Find(id);
    if (!entry)
        return false;
    // A search keeps its source task in dwEventTask, a stream in dwSourceStream, so they are
    // released differently. Unlike DeleteEventStream this sends no event.
    if (entry->nStreamType == EVENT_STREAM)
        m_pDeviceSource->DeleteStreamTask(entry->dwEventTask);
    else if (entry->pSource)
        entry->pSource->DeleteStreamTask(entry->dwSourceStream);
    Erase(id);
    return true;
}

void CAppPlaybackStreamCtrl::Pause(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* stream = Find(id);
    if (stream && stream->nStreamType == FILE_STREAM && stream->pSource) {
        // With the source id 0, between two segments, there is nothing to pause yet: the wish is
        // kept and FinishSwitch pauses the new stream. With a running source stream the flag is
        // false, as the source is paused directly.
        stream->bPauseOnOpen = stream->dwSourceStream == 0;
        stream->pSource->Pause(stream->dwSourceStream);
    }
}

void CAppPlaybackStreamCtrl::Resume(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* stream = Find(id);
    if (stream && stream->nStreamType == FILE_STREAM && stream->pSource) {
        // Takes back a pause kept for the new source stream, which would otherwise start paused.
        stream->bPauseOnOpen = false;
        stream->pSource->Resume(stream->dwSourceStream);
    }
}

void CAppPlaybackStreamCtrl::RefreshPlay(tuint32 id, tuint32 frameIndex)
{
    // Acknowledgements go to the device under the source id, not the main id. Between two segments
    // it is 0, so the acknowledgement is dropped along with the old stream.
    tuint32 source = 0;
    {
        CMySingleLock guard(&m_StreamLock);
        const MainStreamInfo* stream = Find(id);
        if (stream && stream->nStreamType == FILE_STREAM &&
            stream->dwDataSource == DATA_SOURCE_DEVICE)
            source = stream->dwSourceStream;
    }
    // The SDK does not reuse stream ids, so an acknowledgement that meets a stream stopped
    // meanwhile is refused.
    if (source != 0)
        m_FrameAcks.Send(source, frameIndex);
}

bool CAppPlaybackStreamCtrl::StartupKeyframeStream(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* stream = Find(id);
    if (!stream || !stream->pSource)
        return false;
    QV_ASSERT(stream->dwDataSource == DATA_SOURCE_DEVICE);
    // Set before the source answers, so ResetKeyframeStream accepts the stream even when this call
    // returns false.
    stream->bKeyFrame = true;
    return stream->pSource->OpenKeyFrameStream(stream->dwSourceStream);
}

bool CAppPlaybackStreamCtrl::ResetKeyframeStream(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* stream = Find(id);
    if (!stream || !stream->pSource || !stream->bKeyFrame)
        return false;
    stream->bKeyFrame = false;
    return stream->pSource->CloseKeyFrameStream(stream->dwSourceStream);
}

bool CAppPlaybackStreamCtrl::RequestSwitchStream(tuint32 id)
{
    SegmentSwitch next;
    {
        CMySingleLock guard(&m_StreamLock);
        MainStreamInfo* stream = Find(id);
        if (!stream || !stream->pSource || stream->nSegmentIndex < 0)
            return false;
        // Looks at the segments after the current one for the first with another data source,
        // passing over those of the same source. The loop ends because BeginSwitch fills in
        // next.dwMainStream; if that is still 0, there is nothing to switch to and the index has
        // not moved.
        for (size_t i = static_cast<size_t>(stream->nSegmentIndex) + 1;
             i < stream->Segments.size() && next.dwMainStream == 0; ++i) {
            if (stream->Segments[i].dataSource != stream->dwDataSource) {
                stream->nSegmentIndex = static_cast<int>(i);
                BeginSwitch(stream, stream->nSegmentIndex, next);
            }
        }
        if (next.dwMainStream == 0)
            return false;
    }
    // Outside the stream lock, since it closes one source stream and requests another.
    FinishSwitch(next);
    return true;
}

// First half of a switch, run with the stream lock held: it copies into next what FinishSwitch
// needs, so that no pointer to the entry is used after the lock is left. Whoever calls it must
// call FinishSwitch next, or the old source stream stays open and no new one comes.
void CAppPlaybackStreamCtrl::BeginSwitch(MainStreamInfo* stream, int index, SegmentSwitch& next)
{
    const DataSegment& segment = stream->Segments[static_cast<size_t>(index)];
    next.dwMainStream = stream->dwMainStream;
    // Numbers the switches of this stream. If a second switch makes it 2 while the first is still
    // in FinishSwitch with 1, the first sees the difference and gives up its new stream.
    next.dwGeneration = ++stream->dwSwitches;
    next.nStreamType = stream->nStreamType;
    next.dwChannel = stream->dwChannel;
    // The old source and id are saved here because the lines below overwrite them in the entry.
    next.pOldSource = stream->pSource;
    next.dwOldStream = stream->dwSourceStream;
    next.ullStart = segment.start;
    next.ullEnd = stream->ullEnd;
    next.dwTypeMask = stream->dwTypeMask;
    // No frame of another stream may be taken for this one once the old id is free again.
    stream->dwSourceStream = 0;
    QV_ASSERT(segment.dataSource == DATA_SOURCE_DEVICE);
    if (segment.dataSource != DATA_SOURCE_DEVICE)
        return;
    next.bOpen = true;
    stream->dwDataSource = segment.dataSource;
    stream->pSource = m_pDeviceSource;
}

// Second half of a switch: closes the old source stream, requests the new one without the stream
// lock, then takes the lock to put it into the entry. As the entry may have changed in between, it
// is looked up afresh by its main id.
void CAppPlaybackStreamCtrl::FinishSwitch(const SegmentSwitch& next)
{
    // Receives the old stream's start and is not used further; the new stream begins at
    // next.ullStart, the start of its segment.
    tuint64 start = 0;
    tuint64 end = next.ullEnd;
    tuint32 typeMask = next.dwTypeMask;
    // The old stream's own end and types carry over to the new one.
    if (next.pOldSource)
        next.pOldSource->GetStreamTimeInfo(next.dwOldStream, start, end, typeMask);
    // Comes after the time query, which needs the old stream to be still there. An old id of 0 is
    // passed over.
    CloseSource(next.pOldSource, next.nStreamType, next.dwOldStream);
    if (!next.bOpen)
        return;
    const tuint32 fresh = RequestSource(m_pDeviceSource, next.nStreamType, next.dwChannel,
                                        next.ullStart, end, typeMask);
    if (fresh == 0)
        return;
    {
        CMySingleLock guard(&m_StreamLock);
        MainStreamInfo* stream = Find(next.dwMainStream);
        // The new stream is taken if the entry still exists, no later switch has begun and no
        // source stream has been set meanwhile.
        if (stream && stream->dwSwitches == next.dwGeneration && stream->dwSourceStream == 0) {
            // The id is stored before the start, so that Route can match the first frame.
            stream->dwSourceStream = fresh;
            stream->pSource->ExecuteTask(fresh);
            // A pause or hold asked for during the switch had no source stream to act on, so it is
            // applied now. bPauseOnOpen is used up by this, while bHeld stays for the next
            // segment.
            if (stream->bPauseOnOpen || stream->bHeld)
                stream->pSource->Pause(fresh);
            stream->bPauseOnOpen = false;
            return;
        }
    }
    // Closed, or switched again, meanwhile.
    CloseSource(m_pDeviceSource, next.nStreamType, fresh);
}

bool CAppPlaybackStreamCtrl::HoldBackup(tuint32 id, bool hold)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* stream = Find(id);
    if (!stream || stream->nStreamType != BACKUP_STREAM)
        return false;
    // Kept in the entry even when no source stream is open, so that a held download stays held
    // when FinishSwitch opens its next segment.
    stream->bHeld = hold;
    if (stream->pSource && stream->dwSourceStream != 0) {
        if (hold)
            stream->pSource->Pause(stream->dwSourceStream);
        else
            stream->pSource->Resume(stream->dwSourceStream);
    }
    return true;
}

bool CAppPlaybackStreamCtrl::BackupStreamStop(tuint32 id, bool flag)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* stream = Find(id);
    if (!stream || stream->nStreamType != BACKUP_STREAM)
        return false;
    // A download that never opened (its search found nothing, or its start lay after every
    // recording) has no source stream to stop, but its entry and its search go all the same.
    const bool stopped =
        stream->pSource && stream->pSource->BackupStreamStop(stream->dwSourceStream, flag);
    // The search goes first because its id is read from the download's entry, which the next call
    // frees. Both calls take the stream lock again, so it has to be recursive.
    DeleteStreamTask(stream->dwAttachStream);
    DeleteStreamTask(id);
    return stopped;
}

// ---- queries

CAppPlaybackStreamCtrl::MainStreamInfo* CAppPlaybackStreamCtrl::GetMainStreamInfo(tuint32 id)
{
    // The lock ends with the return, but the pointer is still the map's. Use it on the thread that
    // closes the streams, and not after the entry has been erased.
    CMySingleLock guard(&m_StreamLock);
    return Find(id);
}

size_t CAppPlaybackStreamCtrl::EntryCount()
{
    CMySingleLock guard(&m_StreamLock);
    return m_MainStreamInfoMap.size();
}

size_t CAppPlaybackStreamCtrl::SourceTaskCount()
{
    return m_pDeviceSource->TaskCount();
}

// The way back from a source id to the main id, 0 if there is none. Pass a source id other than 0:
// a stream between two segments carries 0 and could match.
tuint32 CAppPlaybackStreamCtrl::GetMainStream(tuint32 sourceStreamId, tuint32 dataSource)
{
    CMySingleLock guard(&m_StreamLock);
    for (auto& entry : m_MainStreamInfoMap)
        if (entry.second->dwSourceStream == sourceStreamId &&
            entry.second->dwDataSource == dataSource)
            return entry.first;
    return 0;
}

// Works for searches and streams alike. For an unknown id the out parameter is left as it was, as
// in the getters below that return a value by reference.
bool CAppPlaybackStreamCtrl::GetNodeIDByStreamID(tuint32 id, tuint32& channel)
{
    CMySingleLock guard(&m_StreamLock);
    const MainStreamInfo* entry = Find(id);
    if (!entry)
        return false;
    channel = entry->dwChannel;
    return true;
}

bool CAppPlaybackStreamCtrl::GetIndexByStreamID(tuint32 id, int& window)
{
    CMySingleLock guard(&m_StreamLock);
    const MainStreamInfo* entry = Find(id);
    if (!entry)
        return false;
    window = entry->nWindow;
    return true;
}

tuint32 CAppPlaybackStreamCtrl::GetStreamType(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    const MainStreamInfo* entry = Find(id);
    return entry ? entry->nStreamType : 0;
}

// An unknown id gives DATA_SOURCE_NONE, so the result alone does not show whether the entry
// exists.
tuint32 CAppPlaybackStreamCtrl::GetStreamDataSource(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    const MainStreamInfo* entry = Find(id);
    return entry ? entry->dwDataSource : static_cast<tuint32>(DATA_SOURCE_NONE);
}

// For a search, CombineDataSources sets this according to whether segments were found; for a
// stream it changes through SetStreamSuccess.
bool CAppPlaybackStreamCtrl::IsSuccessStream(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    const MainStreamInfo* entry = Find(id);
    return entry && entry->bSuccess;
}

bool CAppPlaybackStreamCtrl::SetStreamSuccess(tuint32 id, bool success)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* entry = Find(id);
    if (!entry)
        return false;
    entry->bSuccess = success;
    return true;
}

bool CAppPlaybackStreamCtrl::IsStreamNormalEnd(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    const MainStreamInfo* entry = Find(id);
    return entry && entry->bNormalEnd;
}

// Route does not set this when a source stream ends; the caller decides that the end was a normal
// one.
bool CAppPlaybackStreamCtrl::SetStreamNormalEnd(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* entry = Find(id);
    if (!entry)
        return false;
    entry->bNormalEnd = true;
    return true;
}

bool CAppPlaybackStreamCtrl::IsKeyFrameStream(tuint32 id)
{
    CMySingleLock guard(&m_StreamLock);
    const MainStreamInfo* entry = Find(id);
    return entry && entry->bKeyFrame;
}

bool CAppPlaybackStreamCtrl::GetSegmentIndex(tuint32 id, int& index)
{
    CMySingleLock guard(&m_StreamLock);
    const MainStreamInfo* entry = Find(id);
    if (!entry)
        return false;
    // Can be one past the last segment, for example 2 for a stream of two segments, once a frame
    // later than the last segment's end has come through Route. Check it before using it as an
    // index.
    index = entry->nSegmentIndex;
    return true;
}

bool CAppPlaybackStreamCtrl::SetAttachStream(tuint32 id, tuint32 attachedId)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* entry = Find(id);
    if (!entry)
        return false;
    // The id is not checked, and its meaning depends on the entry: on a pending search it is the
    // stream DeviceEventDataReach will open, on a download it is the search BackupStreamStop will
    // delete.
    entry->dwAttachStream = attachedId;
    return true;
}

bool CAppPlaybackStreamCtrl::GetStreamTimeInfo(tuint32 id, tuint64& start, tuint64& end,
                                               tuint32& typeMask)
{
    CMySingleLock guard(&m_StreamLock);
    const MainStreamInfo* entry = Find(id);
    if (!entry || !entry->pSource)
        return false;
    // Answered by the source for its current stream, not from the entry's own ullStart and ullEnd.
    // An entry without a source gives false.
    return entry->pSource->GetStreamTimeInfo(entry->dwSourceStream, start, end, typeMask);
}

// ---- frames

void CAppPlaybackStreamCtrl::AddOutStreamObsever(CStreamCaptureObserver* observer)
{
    if (!observer)
        return;
    CMySingleLock guard(&m_OutStreamLock);
    auto iter = std::find(m_OutStreamPlayList.begin(), m_OutStreamPlayList.end(), observer);
    // Registering twice is a caller's mistake; the second entry is left out, since it would bring
    // that receiver a frame twice.
    QV_ASSERT(iter == m_OutStreamPlayList.end());
    if (iter == m_OutStreamPlayList.end())
        m_OutStreamPlayList.push_back(observer);
}

void CAppPlaybackStreamCtrl::DelOutStreamObsever(CStreamCaptureObserver* observer)
{
    // Waits for a Relay under way on another thread, after which the receiver is not called again.
    // A receiver must not call this from its own StreamCapture, where it would remove the list
    // element Relay stands on.
    CMySingleLock guard(&m_OutStreamLock);
    m_OutStreamPlayList.remove(observer);
}

bool CAppPlaybackStreamCtrl::HasOutStreamObsever(CStreamCaptureObserver* observer)
{
    CMySingleLock guard(&m_OutStreamLock);
    return std::find(m_OutStreamPlayList.begin(), m_OutStreamPlayList.end(), observer) !=
           m_OutStreamPlayList.end();
}

// Calls the receivers with the receiver lock held, so a slow receiver holds up registration and
// removal but not the stream entries. Null data tells them that the stream has ended, with flag as
// the reason.
void CAppPlaybackStreamCtrl::Relay(tuint32 mainStreamId, const char* data, unsigned long length,
                                   tuint32 flag)
{
    CMySingleLock guard(&m_OutStreamLock);
    for (CStreamCaptureObserver* observer : m_OutStreamPlayList)
        observer->StreamCapture(mainStreamId, data, length, flag);
}

void CAppPlaybackStreamCtrl::StreamCapture(unsigned int sourceStreamId, const char* data,
                                           unsigned long length, unsigned int flag)
{
    // Route fills this in when the frame or the end calls for another segment, and then returns 0.
    // So one call either switches or relays, not both.
    SegmentSwitch next;
    const tuint32 relayTo = Route(sourceStreamId, data, length, flag, next);
    if (next.dwMainStream != 0)
        FinishSwitch(next);
    // Relayed after the stream lock is left: the receivers' work (the media ports) does not
    // hold up the user-interface thread. Main ids are never reused, so a frame of a stream
    // destroyed meanwhile reaches no receiver.
    if (relayTo != 0)
        Relay(relayTo, data, length, flag);
}

// Finds the entry of a source stream, moves its segment index along with the frame times and
// returns the main id to relay to, or 0 for nothing. A needed switch is just prepared in change;
// StreamCapture completes it without the lock.
tuint32 CAppPlaybackStreamCtrl::Route(tuint32 sourceStreamId, const char* data,
                                      unsigned long length, tuint32 flag, SegmentSwitch& change)
{
    CMySingleLock guard(&m_StreamLock);
    MainStreamInfo* stream = nullptr;
    for (auto& entry : m_MainStreamInfoMap) {
        MainStreamInfo* e = entry.second;
        // Late frames of a stream being replaced match nothing here, because BeginSwitch has set
        // its source id to 0.
        if (e->nStreamType != EVENT_STREAM && e->dwSourceStream == sourceStreamId &&
            e->dwDataSource == DATA_SOURCE_DEVICE) {
            stream = e;
            break;
        }
    }
    if (!stream || stream->Segments.empty())
        return 0;
    const int count = static_cast<int>(stream->Segments.size());
    if (!data) {
        // The device ended this source stream: the next segment, or the end for the players.
        // An end with a reason (the connection lost, the device's failure) is no segment's
        // end: the receivers learn of it and the next segment is not asked for.
        if (flag == 0 && stream->nSegmentIndex + 1 < count) {
            // With two segments, a plain end at index 0 moves to index 1 and stays hidden from the
            // receivers; at index 1 the test 2 < 2 fails and the end is relayed.
            ++stream->nSegmentIndex;
            BeginSwitch(stream, stream->nSegmentIndex, change);
            return 0;
        }
        return stream->dwMainStream;
    }
    // Tested before the time is read from the frame's header; an unreadable frame neither moves
    // the index nor reaches a receiver.
    if (!CPlaybackFrame::IsReadable(data, length))
        return 0;
    const tuint64 time = CPlaybackFrame::UnixSeconds(data);
    // With segments 100-200 and 300-400 and index 0, a frame at 200 is still inside and is
    // relayed. One at 250 moves to index 1, is dropped and has the stream reopened at 300. One at
    // exactly 300 moves the index and is relayed without a switch.
    const int current = stream->nSegmentIndex;
    if (current >= 0 && current < count &&
        time > stream->Segments[static_cast<size_t>(current)].end) {
        if (current + 1 < count) {
            const DataSegment& next = stream->Segments[static_cast<size_t>(current) + 1];
            stream->nSegmentIndex = current + 1;
            // A frame of the gap, or beyond the next segment's start: reopen there. A frame at
            // its start plays on unless the data source changes.
            if (time != next.start ||
                next.dataSource != stream->Segments[static_cast<size_t>(current)].dataSource) {
                BeginSwitch(stream, stream->nSegmentIndex, change);
                return 0;
            }
        } else {
            // Past the last segment: with two segments, a frame at 401 sets the index to 2. That
            // frame and later ones are still relayed, and the test above is skipped from then on.
            // The end that follows finds no next segment and goes to the receivers.
            stream->nSegmentIndex = count;
        }
    }
    return stream->dwMainStream;
}
