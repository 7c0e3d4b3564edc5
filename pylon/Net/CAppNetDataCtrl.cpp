#include "CAppNetDataCtrl.h"

#include "CMySingleLock.h"
#include "StreamHeader.h"

#include <algorithm>
#include <cstring>

namespace {

template <typename T>
void AddOnce(CLock& lock, std::list<T*>& list, T* observer)
{
    CMySingleLock guard(&lock);
    list.remove(observer);
    list.push_back(observer);
}

template <typename T>
void Append(CLock& lock, std::list<T*>& list, T* observer)
{
    CMySingleLock guard(&lock);
    list.push_back(observer);
}

template <typename T>
void RemoveFirst(CLock& lock, std::list<T*>& list, T* observer)
{
    CMySingleLock guard(&lock);
    auto it = std::find(list.begin(), list.end(), observer);
    if (it != list.end())
        list.erase(it);
}

} // namespace

CAppNetDataCtrl::CAppNetDataCtrl() {}

CAppNetDataCtrl::~CAppNetDataCtrl() {}

void CAppNetDataCtrl::AddObserver(CLiveTaskCompleteObserver* observer)
{
    AddOnce(m_LiveEndLock, m_LiveEndObservers, observer);
}

void CAppNetDataCtrl::DeleteObserver(CLiveTaskCompleteObserver* observer)
{
    RemoveFirst(m_LiveEndLock, m_LiveEndObservers, observer);
}

void CAppNetDataCtrl::AddObserver(CTaskStreamObserver* observer)
{
    AddOnce(m_PlaybackLock, m_PlaybackObservers, observer);
}

void CAppNetDataCtrl::DeleteObserver(CTaskStreamObserver* observer)
{
    RemoveFirst(m_PlaybackLock, m_PlaybackObservers, observer);
}

void CAppNetDataCtrl::AddObserver(CStreamObserver* observer)
{
    AddOnce(m_LiveLock, m_LiveObservers, observer);
}

void CAppNetDataCtrl::DeleteObserver(CStreamObserver* observer)
{
    RemoveFirst(m_LiveLock, m_LiveObservers, observer);
}

void CAppNetDataCtrl::AddObserver(CTalkbackStreamObserver* observer)
{
    Append(m_TalkLock, m_TalkObservers, observer);
}

void CAppNetDataCtrl::DeleteObserver(CTalkbackStreamObserver* observer)
{
    RemoveFirst(m_TalkLock, m_TalkObservers, observer);
}

void CAppNetDataCtrl::AddObserver(CTalkbackCompleteObserver* observer)
{
    Append(m_TalkEndLock, m_TalkEndObservers, observer);
}

void CAppNetDataCtrl::DeleteObserver(CTalkbackCompleteObserver* observer)
{
    RemoveFirst(m_TalkEndLock, m_TalkEndObservers, observer);
}

int CAppNetDataCtrl::RecvLiveStream(const char* data, unsigned long length)
{
    CMySingleLock guard(&m_LiveLock);
    for (CStreamObserver* observer : m_LiveObservers)
        observer->LiveStreamCapture(data, length);
    return 0;
}

int CAppNetDataCtrl::RecvPlayStream(GUID task, const char* data, unsigned long length)
{
    CMySingleLock guard(&m_PlaybackLock);
    for (CTaskStreamObserver* observer : m_PlaybackObservers)
        observer->PlayStreamCapture(task, data, length);
    return 0;
}

int CAppNetDataCtrl::RecvTalkbackStrem(const char* data, unsigned long length)
{
    CMySingleLock guard(&m_TalkLock);
    for (CTalkbackStreamObserver* observer : m_TalkObservers)
        observer->TalkbackStreamCapture(data, length);
    return 0;
}

void CAppNetDataCtrl::LiveTaskEnd(GUID& task, unsigned int reason)
{
    CMySingleLock guard(&m_LiveEndLock);
    for (CLiveTaskCompleteObserver* observer : m_LiveEndObservers)
        observer->LiveTaskComplete(task, reason);
}

void CAppNetDataCtrl::PlayTaskEnd(GUID& task, unsigned int reason)
{
    char notice[ZORM_DEFINE::TASK_END_NOTICE_LENGTH] = {0};
    ZORM_DEFINE::_stream_header_info header;
    std::memset(&header, 0, sizeof(header));
    header.swFlag = ZORM_DEFINE::STREAM_HEADER_FLAG;
    header.streamType = ZORM_DEFINE::STREAM_TYPE_TASK_END;
    header.length = ZORM_DEFINE::TASK_END_NOTICE_LENGTH - ZORM_DEFINE::NET_STREAM_HEADER_LENGTH;
    std::memcpy(notice, &header, sizeof(header));
    const tuint32 tag = ZORM_DEFINE::TASK_END_NOTICE_TAG;
    std::memcpy(notice + 32, &tag, 4);
    std::memcpy(notice + 36, &reason, 4);
    CMySingleLock guard(&m_PlaybackLock);
    for (CTaskStreamObserver* observer : m_PlaybackObservers)
        observer->PlayStreamCapture(task, notice, sizeof(notice));
}

void CAppNetDataCtrl::TalkbackEnd(GUID& task, unsigned int reason)
{
    CMySingleLock guard(&m_TalkEndLock);
    for (CTalkbackCompleteObserver* observer : m_TalkEndObservers)
        observer->TalkbackComplete(task, reason);
}
