/*
 * Passes each buffer or task end to the observers registered for that kind, on the calling thread,
 * so a call returns only when its observers have returned. Live and talk ends have their own
 * observer lists. A playback end is packed as a stream frame instead and goes to the playback data
 * observers.
 */
#include "CAppNetDataCtrl.h"

#include "StreamHeader.h"

#include <cstring>

CAppNetDataCtrl::CAppNetDataCtrl() {}

CAppNetDataCtrl::~CAppNetDataCtrl() {}

int CAppNetDataCtrl::RecvLiveStream(const char* data, unsigned long length)
{
    m_LiveObservers.ForEach([&](CStreamObserver* observer) {
        observer->LiveStreamCapture(data, length);
    });
    return 0;
}

int CAppNetDataCtrl::RecvPlayStream(GUID task, const char* data, unsigned long length)
{
    m_PlaybackObservers.ForEach([&](CTaskStreamObserver* observer) {
        observer->PlayStreamCapture(task, data, length);
    });
    return 0;
}

int CAppNetDataCtrl::RecvTalkbackStrem(const char* data, unsigned long length)
{
    m_TalkObservers.ForEach([&](CTalkbackStreamObserver* observer) {
        observer->TalkbackStreamCapture(data, length);
    });
    return 0;
}

void CAppNetDataCtrl::LiveTaskEnd(GUID& task, unsigned int reason)
{
    m_LiveEndObservers.ForEach([&](CLiveTaskCompleteObserver* observer) {
        observer->LiveTaskComplete(task, reason);
    });
}

void CAppNetDataCtrl::PlayTaskEnd(GUID& task, unsigned int reason)
{
    // The notice is a stream header at the front, the tag at offset 32 and the reason at offset
    // 36, 40 bytes in all. CAppStreamCtrl::PlayStreamCapture reads the reason back from offset 36,
    // so both places must change together.
    char notice[ZORM_DEFINE::TASK_END_NOTICE_LENGTH] = {0};
    ZORM_DEFINE::_stream_header_info header;
    std::memset(&header, 0, sizeof(header));
    header.swFlag = ZORM_DEFINE::STREAM_HEADER_FLAG;
    header.streamType = ZORM_DEFINE::STREAM_TYPE_TASK_END;
    // The header's length field counts only the bytes after the network header, not the whole
    // notice.
    header.length = ZORM_DEFINE::TASK_END_NOTICE_LENGTH - ZORM_DEFINE::NET_STREAM_HEADER_LENGTH;
    std::memcpy(notice, &header, sizeof(header));
    const tuint32 tag = ZORM_DEFINE::TASK_END_NOTICE_TAG;
    std::memcpy(notice + 32, &tag, 4);
    std::memcpy(notice + 36, &reason, 4);
    m_PlaybackObservers.ForEach([&](CTaskStreamObserver* observer) {
        observer->PlayStreamCapture(task, notice, sizeof(notice));
    });
}

void CAppNetDataCtrl::TalkbackEnd(GUID& task, unsigned int reason)
{
    m_TalkEndObservers.ForEach([&](CTalkbackCompleteObserver* observer) {
        observer->TalkbackComplete(task, reason);
    });
}
