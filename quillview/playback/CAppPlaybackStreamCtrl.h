// The process-wide owner of every single-channel playback activity against a device: record
// searches (event streams), playback streams (file streams) and downloads (backup streams),
// each an entry under its own id (600 upward, one counter for all kinds, never reused).
//
// A search's answer becomes the entry's data segments; a playback or download opens a device
// stream at the right place inside them, its frames are relayed to every registered frame
// receiver under the entry's id, and at the end of a segment the next one is opened by itself.
// Every device request goes through the device source (CPB_DeviceStreamCtrl), created and
// owned here. Playback events, to the observers (the pages):
//   772 / 773  the device accepted / refused a playback stream (source stream id, node id,
//              0xC02, error code): look the entry up with GetMainStream(first, third)
//   778 / 779  the same for a download
//   777        a search was deleted (search id, window)
//   786        the records of a search for the time scale (window, address of the u64 day
//              start, address of the _event_info_list, channel): valid during the call only
//   787        a search found no records (window, channel, 1 playback search / 0 download)
//   788        a search was answered (search task id, node id): call DeviceEventDataReach
//              with it on the user-interface thread
//
// Threads: the device SDK's playback data thread calls StreamCapture (and switches segments
// from there); its result threads send 772/773/778/779/788 through the device source. All else
// runs on the user-interface thread. Locks, all recursive, in this order: the caller's own
// (a view controller's window lock), the stream lock (the map and every entry; held for every
// whole operation but the relay and the sending of acknowledged indexes), then the observer
// lock (held while events are sent), then the device source's locks. The out-stream lock
// (frame receivers, held while frames are relayed) is never taken under the stream lock: a
// frame is routed under the stream lock and relayed after it is left; a download's writer may
// call HoldBackup (stream lock) from inside a relay. Observers must not wait for another thread
// inside a call, nor receivers for one that adds or removes receivers.
#pragma once

#include "CFrameAckSender.h"
#include "CLockedObservable.h"
#include "shell/MV_INTERACTION_DEF.h"

#include "BaseTypes.h"
#include "CLock.h"
#include "CMarkupSTL.h"
#include "CSingleton.h"
#include "CStreamCaptureObserver.h"

#include <list>
#include <map>
#include <vector>

class CPB_DeviceStreamCtrl;
class CPB_StreamCtrlBase;

class CAppPlaybackStreamCtrl : public CLockedObservable<MV_INTERACTION_DEF::event_notify_param>,
                               public CStreamCaptureObserver,
                               public CSingleton<CAppPlaybackStreamCtrl>
{
    friend class CSingleton<CAppPlaybackStreamCtrl>;

public:
    enum : tuint32 {
        FIRST_ID = 600,
        // Kinds of entry.
        FILE_STREAM = 100,
        EVENT_STREAM = 101,
        BACKUP_STREAM = 102,
        // Data sources.
        DATA_SOURCE_NONE = 0xC01,
        DATA_SOURCE_DEVICE = 0xC02,
        DATA_SOURCE_LOCAL = 0xC03,
        DATA_SOURCE_ALL = 0xC05,
        // Events sent here (the device source sends 772, 773, 778, 779 and 788).
        EVENT_SEARCH_DELETED = 777,
        EVENT_RECORDS = 786,
        EVENT_NO_RECORDS = 787,
        // A playback opened with its search's answer could not be (main stream id, window,
        // channel, the SDK's refusal code, or 0 when its start lies after every recording).
        EVENT_OPEN_FAILED = 789,
    };

    struct DataSegment {
        tuint64 start;
        tuint64 end;
        tuint32 dataSource;
    };

    struct MainStreamInfo {
        tuint32 dwMainStream = 0;
        tuint32 nStreamType = 0;
        tuint32 dwSourceStream = 0;
        // File or backup stream: the search it plays. Search: a file or backup stream opened
        // while it was pending.
        tuint32 dwAttachStream = 0;
        tuint32 dwChannel = 0;
        int nWindow = -1;
        bool bSuccess = false;
        bool bNormalEnd = false;
        // Search: not answered yet. File or backup stream: no source stream requested yet.
        bool bPending = true;
        // Search only: a playback search (records drawn, none reported) or a download's.
        bool bNotifyPage = false;
        bool bKeyFrame = false;
        tuint32 dwEventTask = 0;
        std::vector<DataSegment> Segments;
        tuint32 dwDataSource = DATA_SOURCE_NONE;
        int nSegmentIndex = -1;
        CPB_StreamCtrlBase* pSource = nullptr;
        tuint64 ullStart = 0;
        tuint64 ullEnd = 0;
        tuint32 dwTypeMask = 0;
        // Counts the segment switches begun, so that a switch overtaken by another (or by the
        // entry's end) while its device requests ran discards the stream it opened.
        tuint32 dwSwitches = 0;
        // Paused while a segment switch had no source stream: the new one is paused when it
        // opens.
        bool bPauseOnOpen = false;
        // A download held at the device while its writer catches up (its next source stream
        // too, after a segment switch).
        bool bHeld = false;
    };

    ~CAppPlaybackStreamCtrl() override;

    bool Initial() { return true; }
    // Registers for the frames of every playback stream of the device SDK.
    bool Ready();
    bool Start() { return true; }
    void Stop() {}
    void UnReady();
    // Forgets every entry, without device requests.
    void Quit();

    // Searches. Only data sources 0xC02 and 0xC05 are served; 0 when refused.
    tuint32 CreateFindRecEventInfo(tuint32 channel, tuint64 start, tuint64 end, int window,
                                   tuint32 typeMask, tuint32 dataSource);
    // The same for a download: nothing drawn, an empty result reported with 0.
    tuint32 CreateFindBackupEventInfo(tuint32 channel, tuint64 start, tuint64 end, int window,
                                      tuint32 typeMask, tuint32 dataSource);
    // Handles a search's answer (event 788's first parameter); user-interface thread.
    void DeviceEventDataReach(tuint32 eventTaskId);
    bool GetEventInfo(tuint32 id, CMarkupSTL& out, tuint32 dataSource);
    // Drops a search (only a search) and sends 777.
    bool DeleteEventStream(tuint32 id);

    // Playback: prepared here, no frame flows before ExecuteTask. A stream over a search still
    // pending gets its id at once and opens when the answer has been handled. 0 when refused.
    tuint32 CreateFileStream(tuint32 channel, tuint64 start, tuint64 end, int window,
                             tuint32 typeMask, tuint32 eventStreamId);
    bool ExecuteTask(tuint32 id);
    void DestroyStream(tuint32 id);
    // Forgets any entry; the device source drops its record (no device request).
    bool DeleteStreamTask(tuint32 id);
    void Pause(tuint32 id);
    void Resume(tuint32 id);
    // A step wants the next picture, which a stream paused at the device may not have sent
    // yet: the device sends again, no further ahead of the shown picture than the frame
    // acknowledgements let it.
    void NextFrame(tuint32 id) { Resume(id); }
    // Tells the device which frame index was shown, so that it keeps sending; the message goes
    // from the acknowledgement thread, the caller never waits for the connection.
    void RefreshPlay(tuint32 id, tuint32 frameIndex);
    bool StartupKeyframeStream(tuint32 id);
    bool ResetKeyframeStream(tuint32 id);
    // Moves on to the next segment of another data source; false when there is none.
    bool RequestSwitchStream(tuint32 id);

    // Downloads. The node must be a channel; 0 when refused.
    tuint32 BackupStreamStart(tuint32 channel, tuint64 start, tuint64 end, int window,
                              tuint32 typeMask, tuint32 eventStreamId);
    // Stops the download and forgets it and its search.
    bool BackupStreamStop(tuint32 id, bool flag);
    // Holds a download at the device (it pauses sending) or lets it go on; false when the id is
    // no download. Its writer's flow control, so that a download's memory stays bounded when
    // the disk is slower than the device.
    bool HoldBackup(tuint32 id, bool hold);

    // The entry itself, valid while nothing removes it (user-interface thread); null when none.
    MainStreamInfo* GetMainStreamInfo(tuint32 id);
    // Entries held, and the device source's task records.
    size_t EntryCount();
    size_t SourceTaskCount();
    // The first entry (by id) on this source stream and data source; 0 when none.
    tuint32 GetMainStream(tuint32 sourceStreamId, tuint32 dataSource);
    bool GetNodeIDByStreamID(tuint32 id, tuint32& channel);
    bool GetIndexByStreamID(tuint32 id, int& window);
    tuint32 GetStreamType(tuint32 id);
    tuint32 GetStreamDataSource(tuint32 id);
    bool IsSuccessStream(tuint32 id);
    bool SetStreamSuccess(tuint32 id, bool success);
    bool IsStreamNormalEnd(tuint32 id);
    bool SetStreamNormalEnd(tuint32 id);
    bool IsKeyFrameStream(tuint32 id);
    bool GetSegmentIndex(tuint32 id, int& index);
    bool SetAttachStream(tuint32 id, tuint32 attachedId);
    bool GetStreamTimeInfo(tuint32 id, tuint64& start, tuint64& end, tuint32& typeMask);

    // Frame receivers (players, download writers): every relayed frame of every stream goes to
    // each, on the SDK's playback data thread, under the out-stream lock.
    void AddOutStreamObsever(CStreamCaptureObserver* observer);
    void DelOutStreamObsever(CStreamCaptureObserver* observer);
    bool HasOutStreamObsever(CStreamCaptureObserver* observer);

    using CLockedObservable<MV_INTERACTION_DEF::event_notify_param>::NotifyObserver;
    void NotifyObserver(tuint32 code, tuint32 first, tuint32 second);

    // Frames of every playback stream of the device SDK (its playback data thread).
    void StreamCapture(unsigned int sourceStreamId, const char* data, unsigned long length,
                       unsigned int flag) override;

    // The segment that a stream starting at `start` plays: the first that contains it, or the
    // first that begins later (start moves up to its beginning); false when it lies after them
    // all.
    static bool ChooseSegment(const std::vector<DataSegment>& segments, tuint64& start,
                              int& index);
    // A playback's end: one that lies before the local day of `now` becomes the last segment's
    // end, any other stays.
    static tuint64 AdjustEnd(const std::vector<DataSegment>& segments, tuint64 end, tuint64 now);

private:
    CAppPlaybackStreamCtrl();

    tuint32 CreateSearch(tuint32 channel, tuint64 start, tuint64 end, int window,
                         tuint32 typeMask, tuint32 dataSource, bool notifyPage);
    tuint32 OpenStream(tuint32 kind, tuint32 channel, tuint64 start, tuint64 end, int window,
                       tuint32 typeMask, tuint32 eventStreamId);
    // A segment switch begun under the stream lock; its device requests are made after the
    // lock is left, since they take as long as the SDK and the network do.
    struct SegmentSwitch {
        tuint32 dwMainStream = 0; // 0: no switch
        tuint32 dwGeneration = 0;
        tuint32 nStreamType = 0;
        tuint32 dwChannel = 0;
        CPB_StreamCtrlBase* pOldSource = nullptr;
        tuint32 dwOldStream = 0;
        bool bOpen = false; // a device segment: a new source stream opens at its start
        tuint64 ullStart = 0;
        tuint64 ullEnd = 0;
        tuint32 dwTypeMask = 0;
    };

    // Takes the stream lock. Where a frame (or, for null data, a source stream's end) of a
    // source stream goes: the main stream id to relay it under, 0 when it is not relayed.
    // A segment switch it begins is left in `change` for FinishSwitch.
    tuint32 Route(tuint32 sourceStreamId, const char* data, unsigned long length, tuint32 flag,
                  SegmentSwitch& change);
    // Under the out-stream lock alone.
    void Relay(tuint32 mainStreamId, const char* data, unsigned long length, tuint32 flag);
    // Stream lock held for all below.
    MainStreamInfo* Find(tuint32 id);
    tuint32 Insert(MainStreamInfo* entry);
    void Erase(tuint32 id);
    void CombineDataSources(MainStreamInfo* search);
    void SendRecordEvents(const MainStreamInfo* search, tuint64 dayTime);
    // False when the stream could not be opened; reason: the SDK's refusal code, or 0 when
    // its start lies after every recording.
    bool OpenDeferred(MainStreamInfo* stream, const MainStreamInfo* search, tuint32& reason);
    // Requests the source stream of a file or download entry from its start to its end.
    tuint32 RequestSource(MainStreamInfo* stream, tuint64 start, tuint64 end, tuint32 typeMask);
    static tuint32 RequestSource(CPB_StreamCtrlBase* source, tuint32 kind, tuint32 channel,
                                 tuint64 start, tuint64 end, tuint32 typeMask);
    static void CloseSource(CPB_StreamCtrlBase* source, tuint32 kind, tuint32 sourceStream);
    // Moves the entry to segment `index`: it takes no frame of its old source stream from now
    // on; FinishSwitch closes that stream and opens the new one.
    void BeginSwitch(MainStreamInfo* stream, int index, SegmentSwitch& next);
    // Without the stream lock held.
    void FinishSwitch(const SegmentSwitch& next);

    std::map<tuint32, MainStreamInfo*> m_MainStreamInfoMap;
    CLock m_StreamLock;
    tuint32 m_dwNextID;
    std::list<CStreamCaptureObserver*> m_OutStreamPlayList;
    CLock m_OutStreamLock;
    CPB_DeviceStreamCtrl* m_pDeviceSource;
    CFrameAckSender m_FrameAcks;
};
