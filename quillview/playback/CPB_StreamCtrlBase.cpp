/*
 * Holds the bookkeeping shared by the source controllers: one map owns the task records, the other
 * keeps the recordings of answered searches, both keyed by the request's id. A derived controller
 * files a record when it makes a request; the answer to a search then puts the stretches into that
 * record and the recordings into the second map. Readers get copies, except from GetStreamTask,
 * which hands out the record itself. A record lives until one of the delete methods or the
 * destructor frees it.
 */
#include "CPB_StreamCtrlBase.h"

#include "CPlaybackDay.h"

#include "CMySingleLock.h"
#include "QvAssert.h"

#include <algorithm>
#include <utility>

CPB_StreamCtrlBase::CPB_StreamCtrlBase() {}

CPB_StreamCtrlBase::~CPB_StreamCtrlBase()
{
    CMySingleLock guard(&m_TaskLock);
    for (auto& entry : m_StreamInfoMap)
        delete entry.second;
    m_StreamInfoMap.clear();
}

// A source that does not override a request looks to its caller like one that refused it, since 0
// is also the answer to a refusal.
tuint32 CPB_StreamCtrlBase::CreateFileStream(tuint32, tuint64, tuint64, tuint32)
{
    return 0;
}

tuint32 CPB_StreamCtrlBase::CreateFindRecEventInfo(tuint32, tuint64, tuint64, tuint32)
{
    return 0;
}

tuint32 CPB_StreamCtrlBase::BackupStreamStart(tuint32, tuint64, tuint64, tuint32)
{
    return 0;
}

bool CPB_StreamCtrlBase::BackupStreamStop(tuint32, bool)
{
    return false;
}

bool CPB_StreamCtrlBase::OpenKeyFrameStream(tuint32)
{
    return false;
}

bool CPB_StreamCtrlBase::CloseKeyFrameStream(tuint32)
{
    return false;
}

bool CPB_StreamCtrlBase::ExecuteTask(tuint32)
{
    return false;
}

void CPB_StreamCtrlBase::DestroyStream(tuint32) {}

void CPB_StreamCtrlBase::Pause(tuint32) {}

void CPB_StreamCtrlBase::Resume(tuint32) {}

// Takes ownership of the task in either case: after a false return the caller's pointer is dead
// and must not be used.
bool CPB_StreamCtrlBase::AddStreamTask(CStreamTask* task)
{
    CMySingleLock guard(&m_TaskLock);
    const bool fresh = m_StreamInfoMap.find(task->m_dwRealStreamID) == m_StreamInfoMap.end();
    QV_ASSERT(fresh);
    if (!fresh) {
        delete task;
        return false;
    }
    m_StreamInfoMap[task->m_dwRealStreamID] = task;
    return true;
}

bool CPB_StreamCtrlBase::HasStreamTask(tuint32 id)
{
    CMySingleLock guard(&m_TaskLock);
    return m_StreamInfoMap.count(id) > 0;
}

CStreamTask* CPB_StreamCtrlBase::GetStreamTask(tuint32 id)
{
    CMySingleLock guard(&m_TaskLock);
    auto it = m_StreamInfoMap.find(id);
    return it == m_StreamInfoMap.end() ? nullptr : it->second;
}

bool CPB_StreamCtrlBase::DeleteStreamTask(tuint32 id)
{
    {
        // The inner block releases the event lock before the task lock is taken. The recordings go
        // even when the id has no record.
        CMySingleLock guard(&m_EventLock);
        m_EventRecordMap.erase(id);
    }
    CMySingleLock guard(&m_TaskLock);
    auto it = m_StreamInfoMap.find(id);
    if (it == m_StreamInfoMap.end())
        return false;
    delete it->second;
    m_StreamInfoMap.erase(it);
    return true;
}

bool CPB_StreamCtrlBase::DeleteEventStream(tuint32 id)
{
    {
        CMySingleLock guard(&m_EventLock);
        m_EventRecordMap.erase(id);
    }
    CMySingleLock guard(&m_TaskLock);
    auto it = m_StreamInfoMap.find(id);
    // A playback or download record under this id is left alone and the answer is false, whereas
    // DeleteStreamTask would drop it.
    if (it == m_StreamInfoMap.end() || it->second->m_dwType != CStreamTask::EVENT_STREAM)
        return false;
    delete it->second;
    m_StreamInfoMap.erase(it);
    return true;
}

tuint32 CPB_StreamCtrlBase::GetStreamType(tuint32 id)
{
    CMySingleLock guard(&m_TaskLock);
    auto it = m_StreamInfoMap.find(id);
    // The kinds are 100 to 102, so 0 cannot be mistaken for one.
    return it == m_StreamInfoMap.end() ? 0 : it->second->m_dwType;
}

size_t CPB_StreamCtrlBase::TaskCount()
{
    CMySingleLock guard(&m_TaskLock);
    return m_StreamInfoMap.size();
}

bool CPB_StreamCtrlBase::GetEventInfo(tuint32 id, CMarkupSTL& out)
{
    std::vector<CRecordSearchReply::Entry> records;
    // Made outside the event lock: the answer of another search need not wait for it.
    return GetEventRecords(id, records) && CRecordSearchReply::BuildDocument(records, out);
}

bool CPB_StreamCtrlBase::GetEventRecords(tuint32 id, std::vector<CRecordSearchReply::Entry>& out)
{
    CMySingleLock guard(&m_EventLock);
    auto it = m_EventRecordMap.find(id);
    if (it == m_EventRecordMap.end())
        return false;
    // Copied under the lock, because an answer on an SDK thread may replace or add recordings
    // meanwhile.
    out = it->second;
    return true;
}

void CPB_StreamCtrlBase::StoreRecords(tuint32 id, std::vector<CRecordSearchReply::Entry> records)
{
    CMySingleLock guard(&m_EventLock);
    // A second answer for the same id replaces the recordings of the first.
    m_EventRecordMap[id] = std::move(records);
}

bool CPB_StreamCtrlBase::GetStreamTimeInfo(tuint32 id, tuint64& start, tuint64& end,
                                           tuint32& typeMask)
{
    CMySingleLock guard(&m_TaskLock);
    auto it = m_StreamInfoMap.find(id);
    if (it == m_StreamInfoMap.end())
        return false;
    // Playback and download records share this class, so one cast accepts both. A search record
    // has no end time: it gives false and leaves the outputs untouched.
    const CFileStreamTask* file = dynamic_cast<const CFileStreamTask*>(it->second);
    if (!file)
        return false;
    start = file->m_ullStart;
    end = file->m_ullEnd;
    typeMask = file->m_dwTypeMask;
    return true;
}

bool CPB_StreamCtrlBase::GetEventTimeSections(tuint32 id, std::vector<PlaybackTimeSection>& out)
{
    CMySingleLock guard(&m_TaskLock);
    auto it = m_StreamInfoMap.find(id);
    if (it == m_StreamInfoMap.end() || it->second->m_dwType != CStreamTask::EVENT_STREAM)
        return false;
    // The kind test above is what makes the static cast valid, so kind 101 must only be filed as a
    // CEventStreamTask.
    out = static_cast<const CEventStreamTask*>(it->second)->m_TimeSections;
    return true;
}

void CPB_StreamCtrlBase::_SetEventTimeSectionVec(tuint32 id,
                                                 const std::vector<PlaybackTimeSection>& sections)
{
    CMySingleLock guard(&m_TaskLock);
    auto it = m_StreamInfoMap.find(id);
    if (it == m_StreamInfoMap.end() || it->second->m_dwType != CStreamTask::EVENT_STREAM)
        return;
    CEventStreamTask* search = static_cast<CEventStreamTask*>(it->second);
    // The search's start is the lower bound and also picks the day: a search from 10:00 keeps what
    // lies between 10:00 and 23:59:59 of that local day.
    search->m_TimeSections =
        ClipSections(sections, search->m_ullStart, CPlaybackDay::DayEnd(search->m_ullStart));
}

// With start 100 and dayEnd 200, the stretches 150-180, 90-120, 120-130 and 210-220 are first cut
// to 150-180, 100-120, 120-130 and 210-200. Sorted and merged they give 100-130 and 150-180; the
// last one is dropped because its start now lies after its end.
std::vector<PlaybackTimeSection> CPB_StreamCtrlBase::ClipSections(
    const std::vector<PlaybackTimeSection>& sections, tuint64 start, tuint64 dayEnd)
{
    std::vector<PlaybackTimeSection> clipped;
    clipped.reserve(sections.size());
    for (PlaybackTimeSection section : sections) {
        section.start = std::max(section.start, start);
        section.end = std::min(section.end, dayEnd);
        clipped.push_back(section);
    }
    // The merge below compares each stretch with the last merged one only, which works only when
    // the starts ascend.
    std::stable_sort(clipped.begin(), clipped.end(),
                     [](const PlaybackTimeSection& a, const PlaybackTimeSection& b) {
                         return a.start < b.start;
                     });
    std::vector<PlaybackTimeSection> merged;
    for (const PlaybackTimeSection& section : clipped) {
        // A stretch cut away entirely (or recorded backwards) has nothing to play.
        if (section.start >= section.end)
            continue;
        if (!merged.empty() && section.start <= merged.back().end) {
            // The larger end is kept because a stretch may lie inside the one before: 100-200
            // followed by 120-150 must stay 100-200.
            merged.back().end = std::max(merged.back().end, section.end);
            continue;
        }
        merged.push_back(section);
    }
    return merged;
}
