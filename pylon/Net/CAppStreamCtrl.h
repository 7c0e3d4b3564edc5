// The stream controller: live, talk and broadcast streams, playback and backup, each under a
// stream id (100 to 0x7FFFFFFF, skipping ids of open streams). Opens wait in the registry until
// PYLON_Run puts a copy on the ready list for the worker pool; frames from the data controller
// are routed to the program's stream observers by stream id, passed on unchanged.
//
// Locks: registry, then counter, then live, then playback (Execute); registry, then ready,
// then live, then playback (Run); the live and playback locks are released before any
// observer-list lock is taken. Observers are called with their list's lock held and may
// remove themselves from inside the call.
#pragma once

#include "CDevChannelNameUpdateObserver.h"
#include "CDevChannelStreamUpdateObserver.h"
#include "CLiveTaskCompleteObserver.h"
#include "CLock.h"
#include "CObserverList.h"
#include "CRequestSupport.h"
#include "CSingleton.h"
#include "CStreamCaptureObserver.h"
#include "CStreamObserver.h"
#include "CTalkbackCompleteObserver.h"
#include "CTalkbackStreamObserver.h"
#include "CTaskStreamObserver.h"
#include "CThreadPool.h"

#include <atomic>
#include <cstring>
#include <list>
#include <map>

class CWaitObserver;

class CAppStreamCtrl : public CTaskStreamObserver,
                       public CStreamObserver,
                       public CTalkbackStreamObserver,
                       public CLiveTaskCompleteObserver,
                       public CTalkbackCompleteObserver,
                       public CSingleton<CAppStreamCtrl>
{
public:
    enum NET_CLIENT_WAITMODE { NET_CLIENT_SYNC = 0, NET_CLIENT_ASYNC = 1 };

    // One open live, talk or broadcast stream.
    struct LIVEINFO
    {
        tuint32 dwOpenCommand;
        tuint32 dwCloseCommand;
        tuint32 dwTargetNodeID;
        tuint32 dwNodeID;
        tuint32 dwMatchNodeID;
        tuint8 byChannelIndex;
        GUID taskGUID;
        tuint8 byStreamType;
        tuint8 byEnded;
    };
    // One started playback or backup stream.
    struct PLAYINFO
    {
        tuint8 byFromDevice;
        tuint8 byBackup;
        tuint32 dwTargetNodeID;
        tuint32 dwControlTargetNodeID;
        tuint32 dwChannelNodeID;
        tuint8 byChannelIndex;
        GUID taskGUID;
        tuint8 byControlFlag;
    };
    // One queued open or start.
    struct _cc_item_info
    {
        tuint32 dwStreamID;
        tuint8 byKind; // 1 live, talk, broadcast; 2 playback, backup
        tuint32 dwCommand;
        tuint32 dwTargetNodeID;
        tuint32 dwReportedNodeID;
        CCmdProcParam* pParam;
        void* pContext;
        CWaitObserver* pObserver;
    };

    CAppStreamCtrl();
    ~CAppStreamCtrl() override;

    int Initial();
    int Start();
    void Stop();
    void Quit();
    void ClearAllExecute();

    void AddObserver(CWaitObserver* observer) { m_WaitObservers.AddObserver(observer); }
    void DeleteObserver(CWaitObserver* observer) { m_WaitObservers.DeleteObserver(observer); }

    int AddLiveStreamObserver(CStreamCaptureObserver* o) { return m_LiveObservers.Add(o); }
    int DeleteLiveStreamObserver(CStreamCaptureObserver* o) { return m_LiveObservers.Del(o); }
    int AddPlaybackObserver(CStreamCaptureObserver* o) { return m_PlaybackObservers.Add(o); }
    int DeletePlaybackObserver(CStreamCaptureObserver* o) { return m_PlaybackObservers.Del(o); }
    int AddTalkStreamObserver(CStreamCaptureObserver* o) { return m_TalkObservers.Add(o); }
    int DeleteTalkStreamObserver(CStreamCaptureObserver* o) { return m_TalkObservers.Del(o); }
    int AddChannelNameChangeObserver(CDevChannelNameUpdateObserver* o)
    {
        return m_NameObservers.Add(o);
    }
    int DeleteChannelNameChangeObserver(CDevChannelNameUpdateObserver* o)
    {
        return m_NameObservers.Del(o);
    }
    int AddChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* o)
    {
        return m_StreamInfoObservers.Add(o);
    }
    int DeleteChannelStreamChangeObserver(CDevChannelStreamUpdateObserver* o)
    {
        return m_StreamInfoObservers.Del(o);
    }

    void NotifyLiveStreamObserver(tuint32 streamID, const char* data, unsigned long length,
                                  tuint32 flag);
    void NotifyPlaybackObserver(tuint32 streamID, const char* data, unsigned long length,
                                tuint32 flag);
    void NotifyTalkStreamObserver(tuint32 streamID, const char* data, unsigned long length,
                                  tuint32 flag);
    void NotifyChannelNameChangeObserver(unsigned int channelNodeID, const char* name);
    void NotifyChannelStreamChangeObserver(unsigned int id, const char* xml);

    tuint32 Execute(tuint32 command, tuint32 reportedNodeID, void* context, CCmdProcParam* param,
                    tuint32 targetNodeID, tuint8 kind, CWaitObserver* observer, tuint32 streamID);
    tuint32 CreateOptID();
    // Test hook: the next candidate CreateOptID tries.
    void SetNextOptID(tuint32 id);
    bool IsUsingStreamID(tuint32 streamID);
    void UpdateGUID(tuint32 streamID, _cc_item_info* item);
    void Run(tuint32 streamID);
    static void* RequestOPProc(void* param);
    void RequestOP();

    tuint32 RequestOpenNetStream(tuint32 nodeID, unsigned char streamType, unsigned char extra,
                                 void* context, NET_CLIENT_WAITMODE mode, tuint32 command,
                                 CWaitObserver* observer);
    tuint8 RequestCloseNetStream(tuint32 streamID, signed char wait);

    tuint32 PlaybackControlPlay(tuint32 channel, tuint32 typeMask, tuint64 start, tuint64 end,
                                unsigned char extra, NET_CLIENT_WAITMODE mode, void* context,
                                signed char fromDevice, tuint32 command, CWaitObserver* observer);
    tuint32 PlaybackControlPlay(int count, const tuint32* channels, tuint32 typeMask, tuint64 start,
                                tuint64 end, unsigned char extra, NET_CLIENT_WAITMODE mode,
                                void* context, CWaitObserver* observer);
    tuint8 PlaybackControl(tuint32 streamID, const void* data, tuint32 length, tuint32 command,
                           signed char wait);

    void PlayStreamCapture(const GUID& task, const char* data, unsigned long length) override;
    void LiveStreamCapture(const char* data, unsigned long length) override;
    void TalkbackStreamCapture(const char* data, unsigned long length) override;
    void LiveTaskComplete(GUID& task, unsigned int code) override;
    void TalkbackComplete(GUID& task, unsigned int code) override;

    // Largest channel count of one multi-channel playback (the count travels in 8 bits).
    static const int MAX_PLAYBACK_CHANNELS = 255;

private:
    struct GuidLess
    {
        bool operator()(const GUID& a, const GUID& b) const
        {
            return std::memcmp(&a, &b, sizeof(GUID)) < 0;
        }
    };
    static void ReleaseItem(_cc_item_info* item);
    // Takes every item of the id off both lists (ready, then registry).
    void PurgeItems(tuint32 streamID);
    void CaptureToLive(const char* data, unsigned long length, bool talk);
    void NotifyCapture(CObserverList<CStreamCaptureObserver>& observers, tuint32 streamID,
                       const char* data, unsigned long length, tuint32 flag);

    tuint32 m_dwNextID;
    CLock m_IDLock;
    std::atomic<tuint8> m_bInitial;
    std::atomic<tuint8> m_bRunning;
    std::list<_cc_item_info*> m_ReadyList;
    CLock m_ReadyLock;
    std::list<_cc_item_info*> m_RegistryList;
    CLock m_RegistryLock;
    CThreadPool m_Pool;
    CRequestSupport m_WaitObservers;

    std::map<tuint32, LIVEINFO> m_LiveInfo;
    std::map<GUID, tuint32, GuidLess> m_LiveTasks;
    CLock m_LiveLock;
    std::map<tuint32, PLAYINFO> m_PlayInfo;
    std::map<GUID, tuint32, GuidLess> m_PlayTasks;
    CLock m_PlayLock;

    CObserverList<CStreamCaptureObserver> m_PlaybackObservers;
    CObserverList<CStreamCaptureObserver> m_LiveObservers;
    CObserverList<CStreamCaptureObserver> m_TalkObservers;
    CObserverList<CDevChannelNameUpdateObserver> m_NameObservers;
    CObserverList<CDevChannelStreamUpdateObserver> m_StreamInfoObservers;
};
