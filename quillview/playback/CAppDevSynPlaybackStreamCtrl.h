// The process-wide owner of the device requests of synchronised playback: multi-channel
// playback streams (one stream from one device carrying several of its channels), single-
// channel playback streams and record searches, one record per request under the device SDK's
// id. It relays the frames of its streams to every registered frame receiver (the players keep
// their own channel's frames), keeps the search result documents, turns a search into one
// day's record list, and reports to its observers (synchronised playback family):
//   772 / 773  a playback stream accepted / refused (task id, node id, error code)
//   777        a search deleted (search id, its first window)
//   786        the records of a search (first window, address of the u64 day start, address
//              of the _event_info_list, first channel): valid during the call only
//   787        a search found no records (window, channel)
//   788        a search was answered (task id, node id): call DeviceEventDataReach with it
//
// Threads: device SDK threads call StreamCapture and OnWaitForResult (772, 773 and 788 go out
// there); the page's thread calls everything else. Locks, all recursive: the stream-record lock
// may be held while the document lock or the observer lock is taken, never the reverse; the
// relay releases the stream-record lock before it takes the out-stream lock.
#pragma once

#include "CFrameAckSender.h"
#include "CLockedObservable.h"
#include "shell/MV_INTERACTION_DEF.h"

#include "BaseTypes.h"
#include "CLock.h"
#include "CMarkupSTL.h"
#include "CSingleton.h"
#include "CStreamCaptureObserver.h"
#include "CWaitObserver.h"

#include <list>
#include <map>
#include <vector>

class CAppDevSynPlaybackStreamCtrl
    : public CStreamCaptureObserver,
      public CSingleton<CAppDevSynPlaybackStreamCtrl>,
      public CWaitObserver,
      public CLockedObservable<MV_INTERACTION_DEF::event_notify_param>
{
    friend class CSingleton<CAppDevSynPlaybackStreamCtrl>;

public:
    enum : tuint32 {
        FILE_STREAM = 100,
        EVENT_STREAM = 101,
        EVENT_PLAYBACK_OPENED = 772,
        EVENT_PLAYBACK_REFUSED = 773,
        EVENT_SEARCH_DELETED = 777,
        EVENT_RECORDS = 786,
        EVENT_NO_RECORDS = 787,
        EVENT_SEARCH_ANSWERED = 788,
    };

    struct StreamInfo {
        tuint32 dwID = 0;
        tuint32 dwType = 0;
        tuint64 ullStart = 0;
        std::vector<tuint32> Channels;
        std::vector<int> Windows;
        bool bSuccess = false;
        bool bNormalEnd = false;
        bool bKeyFrame = false;
    };

    ~CAppDevSynPlaybackStreamCtrl() override;

    bool Initial() { return true; }
    bool Ready();
    bool Start() { return true; }
    void Stop() {}
    void UnReady();
    // Forgets every record.
    void Quit();

    // A multi-channel playback stream of one device: channels[i] shows in windows[i]. 0 when
    // refused (unknown channels, channels of different devices).
    tuint32 CreateFileStream(int count, const tuint32* channels, tuint64 start, tuint64 end,
                             const int* windows, tuint32 typeMask);
    tuint32 CreateFileStream(tuint32 channel, tuint64 start, tuint64 end, int window,
                             tuint32 typeMask);
    tuint32 CreateFindRecEventInfo(tuint32 channel, tuint64 start, tuint64 end, int window,
                                   tuint32 typeMask);
    // Starts a created request; false for an unknown id.
    bool ExecuteTask(tuint32 id);
    // Stops and forgets a playback stream; false for an unknown id or a search.
    bool DestroyStream(tuint32 id);
    // Forgets any record and its document; false when there was no record.
    bool DeleteStreamTask(tuint32 id);
    // Forgets a search and sends 777; false for an unknown id or a playback stream.
    bool DeleteEventStream(tuint32 id);
    bool StartupKeyframeStream(tuint32 id, _file_time& time);
    bool ResetKeyframeStream(tuint32 id, _file_time& time);
    bool IsKeyFrameStream(tuint32 id);
    bool IsSuccessStream(tuint32 id);
    bool IsStreamNormalEnd(tuint32 id);
    bool SetStreamSuccess(tuint32 id, bool success);
    bool SetStreamNormalEnd(tuint32 id);
    // Sent from the acknowledgement thread, outside the stream-record lock.
    void RefreshPlay(tuint32 id, tuint32 frameIndex);
    // Builds a finished search's record list and sends 786 or 787.
    void DeviceEventDataReach(tuint32 id);
    bool GetEventInfo(tuint32 id, CMarkupSTL& out);
    // A copy of the record; false for an unknown id.
    bool GetStreamInfo(tuint32 id, StreamInfo& out);

    void AddOutStreamObsever(CStreamCaptureObserver* observer);
    void DelOutStreamObsever(CStreamCaptureObserver* observer);

    void StreamCapture(unsigned int streamId, const char* data, unsigned long length,
                       unsigned int flag) override;
    void OnWaitForResult(unsigned int taskId, unsigned int nodeId, signed char ok,
                         CBufferData* reply, void* user) override;

private:
    CAppDevSynPlaybackStreamCtrl() {}

    tuint32 Insert(tuint32 id, tuint32 type, tuint64 start, std::vector<tuint32> channels,
                   std::vector<int> windows);
    // Stream-record lock held.
    StreamInfo* Find(tuint32 id);
    void Notify(tuint32 code, tuint32 first, tuint64 second, tuint64 third, tuint32 fourth);

    std::map<tuint32, StreamInfo*> m_StreamInfoMap;
    CLock m_StreamLock;
    std::list<CStreamCaptureObserver*> m_OutStreamPlayList;
    CLock m_OutStreamLock;
    std::map<tuint32, CMarkupSTL> m_EventDocMap;
    CLock m_DocLock;
    CFrameAckSender m_FrameAcks;
};
