// The single point where the transport's threads hand stream data and task ends to the SDK:
// five observer lists, each with its own recursive lock held while its observers are called
// (an observer may remove itself from inside its call).
// The only subscriber is the stream controller.
#pragma once

#include "BaseTypes.h"
#include "CLiveTaskCompleteObserver.h"
#include "CObserverList.h"
#include "CSingleton.h"
#include "CStreamObserver.h"
#include "CTalkbackCompleteObserver.h"
#include "CTalkbackStreamObserver.h"
#include "CTaskStreamObserver.h"


class CAppNetDataCtrl : public CSingleton<CAppNetDataCtrl>
{
public:
    CAppNetDataCtrl();
    ~CAppNetDataCtrl() override;

    // Live, playback and live-end observers are held once (adding again moves to the end);
    // talk and talk-end observers are appended as often as they are added.
    void AddObserver(CLiveTaskCompleteObserver* o) { m_LiveEndObservers.Add(o); }
    void DeleteObserver(CLiveTaskCompleteObserver* o) { m_LiveEndObservers.Del(o); }
    void AddObserver(CTaskStreamObserver* o) { m_PlaybackObservers.Add(o); }
    void DeleteObserver(CTaskStreamObserver* o) { m_PlaybackObservers.Del(o); }
    void AddObserver(CStreamObserver* o) { m_LiveObservers.Add(o); }
    void DeleteObserver(CStreamObserver* o) { m_LiveObservers.Del(o); }
    void AddObserver(CTalkbackStreamObserver* o) { m_TalkObservers.Add(o); }
    void DeleteObserver(CTalkbackStreamObserver* o) { m_TalkObservers.Del(o); }
    void AddObserver(CTalkbackCompleteObserver* o) { m_TalkEndObservers.Add(o); }
    void DeleteObserver(CTalkbackCompleteObserver* o) { m_TalkEndObservers.Del(o); }

    // The data is passed on unchanged and lent for the duration of the calls.
    int RecvLiveStream(const char* data, unsigned long length);
    int RecvPlayStream(GUID task, const char* data, unsigned long length);
    int RecvTalkbackStrem(const char* data, unsigned long length);
    void LiveTaskEnd(GUID& task, unsigned int reason);
    // Delivered as a 40-byte task-end notice in the stream-frame format.
    void PlayTaskEnd(GUID& task, unsigned int reason);
    void TalkbackEnd(GUID& task, unsigned int reason);

private:
    CObserverList<CLiveTaskCompleteObserver> m_LiveEndObservers{
        CObserverList<CLiveTaskCompleteObserver>::MOVE_TO_END};
    CObserverList<CTaskStreamObserver> m_PlaybackObservers{
        CObserverList<CTaskStreamObserver>::MOVE_TO_END};
    CObserverList<CStreamObserver> m_LiveObservers{CObserverList<CStreamObserver>::MOVE_TO_END};
    CObserverList<CTalkbackStreamObserver> m_TalkObservers;
    CObserverList<CTalkbackCompleteObserver> m_TalkEndObservers;
};
