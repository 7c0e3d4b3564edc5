// Base of the playback source controllers: turns the playback stream controller's requests into
// requests to one data source, keeping a task record for every request made (by the SDK's id)
// and the recordings of every answered record search (its search result document is made
// from them when asked for). This base serves no source:
// its requests answer 0 or false. The device source (CPB_DeviceStreamCtrl) is the only one.
//
// Threads: requests come from the user-interface thread and, during segment switches, from the
// device SDK's playback data thread; answers arrive on SDK threads. The task lock guards the
// task records, the event lock the recordings; both are recursive, taken after the playback
// stream controller's stream lock, and never held together.
#pragma once

#include "CEventStreamTask.h"
#include "CFileStreamTask.h"
#include "CRecordSearchReply.h"

#include "BaseTypes.h"
#include "CLock.h"
#include "CMarkupSTL.h"

#include <map>
#include <vector>

class CPB_StreamCtrlBase
{
public:
    CPB_StreamCtrlBase();
    virtual ~CPB_StreamCtrlBase();
    CPB_StreamCtrlBase(const CPB_StreamCtrlBase&) = delete;
    CPB_StreamCtrlBase& operator=(const CPB_StreamCtrlBase&) = delete;

    // Each answers the SDK's id of the new request, 0 when refused.
    virtual tuint32 CreateFileStream(tuint32 channel, tuint64 start, tuint64 end,
                                     tuint32 typeMask);
    virtual tuint32 CreateFindRecEventInfo(tuint32 channel, tuint64 start, tuint64 end,
                                           tuint32 typeMask);
    virtual tuint32 BackupStreamStart(tuint32 channel, tuint64 start, tuint64 end,
                                      tuint32 typeMask);
    virtual bool BackupStreamStop(tuint32 id, bool flag);
    virtual bool OpenKeyFrameStream(tuint32 id);
    virtual bool CloseKeyFrameStream(tuint32 id);
    virtual bool ExecuteTask(tuint32 id);
    virtual void DestroyStream(tuint32 id);
    virtual void Pause(tuint32 id);
    virtual void Resume(tuint32 id);

    // The record itself; only for a caller that holds the playback stream controller's stream
    // lock, under which records are dropped.
    CStreamTask* GetStreamTask(tuint32 id);
    // Drops the recordings and the record of the id; true when a record was dropped. No request.
    bool DeleteStreamTask(tuint32 id);
    // Drops the recordings, and the record when it is a record search.
    bool DeleteEventStream(tuint32 id);
    // The record's kind, 0 when unknown.
    tuint32 GetStreamType(tuint32 id);
    // Records held.
    size_t TaskCount();
    // A search's result document; false when the search has no recordings.
    bool GetEventInfo(tuint32 id, CMarkupSTL& out);
    // A search's recordings (copied), in reply order; false when it has none.
    bool GetEventRecords(tuint32 id, std::vector<CRecordSearchReply::Entry>& out);
    // A playback or backup record's range and mask.
    bool GetStreamTimeInfo(tuint32 id, tuint64& start, tuint64& end, tuint32& typeMask);
    // A record search's stretches (copied); false when the id is no search.
    bool GetEventTimeSections(tuint32 id, std::vector<PlaybackTimeSection>& out);
    // Stores a search's stretches cut to its day (see ClipSections).
    void _SetEventTimeSectionVec(tuint32 id, const std::vector<PlaybackTimeSection>& sections);

    // Stretches raised to start and lowered to dayEnd, sorted by start, overlapping or touching
    // ones merged, empty ones (start not before end) dropped.
    static std::vector<PlaybackTimeSection> ClipSections(
        const std::vector<PlaybackTimeSection>& sections, tuint64 start, tuint64 dayEnd);

protected:
    // Files a new record; false (record deleted) when the id has one already.
    bool AddStreamTask(CStreamTask* task);
    void StoreRecords(tuint32 id, std::vector<CRecordSearchReply::Entry> records);
    bool HasStreamTask(tuint32 id);

    CLock m_TaskLock;
    std::map<tuint32, CStreamTask*> m_StreamInfoMap;
    CLock m_EventLock;
    // Kept as records: making the document of a large reply costs more than the day's list.
    std::map<tuint32, std::vector<CRecordSearchReply::Entry>> m_EventRecordMap;
};
