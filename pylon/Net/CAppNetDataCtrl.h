// The single point where the transport's threads hand stream data and task ends to the SDK:
// five observer lists, each with its own recursive lock held while its observers are called.
// The only subscriber is the stream controller.
#pragma once

#include "BaseTypes.h"
#include "CLiveTaskCompleteObserver.h"
#include "CLock.h"
#include "CSingleton.h"
#include "CStreamObserver.h"
#include "CTalkbackCompleteObserver.h"
#include "CTalkbackStreamObserver.h"
#include "CTaskStreamObserver.h"

#include <list>

class CAppNetDataCtrl : public CSingleton<CAppNetDataCtrl>
{
public:
    CAppNetDataCtrl();
    ~CAppNetDataCtrl() override;

    // Live, playback and live-end observers are held once (adding again moves to the end);
    // talk and talk-end observers are appended as often as they are added.
    void AddObserver(CLiveTaskCompleteObserver* observer);
    void DeleteObserver(CLiveTaskCompleteObserver* observer);
    void AddObserver(CTaskStreamObserver* observer);
    void DeleteObserver(CTaskStreamObserver* observer);
    void AddObserver(CStreamObserver* observer);
    void DeleteObserver(CStreamObserver* observer);
    void AddObserver(CTalkbackStreamObserver* observer);
    void DeleteObserver(CTalkbackStreamObserver* observer);
    void AddObserver(CTalkbackCompleteObserver* observer);
    void DeleteObserver(CTalkbackCompleteObserver* observer);

    // The data is passed on unchanged and lent for the duration of the calls.
    int RecvLiveStream(const char* data, unsigned long length);
    int RecvPlayStream(GUID task, const char* data, unsigned long length);
    int RecvTalkbackStrem(const char* data, unsigned long length);
    void LiveTaskEnd(GUID& task, unsigned int reason);
    // Delivered as a 40-byte task-end notice in the stream-frame format.
    void PlayTaskEnd(GUID& task, unsigned int reason);
    void TalkbackEnd(GUID& task, unsigned int reason);

private:
    CLock m_LiveEndLock;
    std::list<CLiveTaskCompleteObserver*> m_LiveEndObservers;
    CLock m_PlaybackLock;
    std::list<CTaskStreamObserver*> m_PlaybackObservers;
    CLock m_LiveLock;
    std::list<CStreamObserver*> m_LiveObservers;
    CLock m_TalkLock;
    std::list<CTalkbackStreamObserver*> m_TalkObservers;
    CLock m_TalkEndLock;
    std::list<CTalkbackCompleteObserver*> m_TalkEndObservers;
};
