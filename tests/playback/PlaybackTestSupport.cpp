#include "PlaybackTestSupport.h"

#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CAppPlaybackStreamCtrl.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "CPlayerManager.h"
#include "playback/DevSyncPlaybackSignal.h"
#include "playback/IntelligentPlaybackSignal.h"
#include "LiveTestSupport.h"

#include "config/CAppBasicConfig.h"

#include "CConfigPack.h"
#include "CSingleton.h"
#include "NodeConfigStruct.h"
#include "StreamHeader.h"
#include "Warden.h"

#include <QCoreApplication>

#include <cstdlib>
#include <cstring>
#include <list>
#include <ctime>
#include <thread>

namespace playback_test {

using MV_INTERACTION_DEF::event_notify_param;

// Events are processed before the condition is tested, and the condition before the deadline, so
// even a zero limit gives one pass and one test. The condition runs on the calling thread between
// passes, and the short sleep leaves time to the threads being waited for.
bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The loop tests its time at the end, so Pump(0) still makes one pass over the events already
// queued.
void Pump(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (std::chrono::steady_clock::now() < until);
}

void LogInAdministrator()
{
    const unsigned int admin = 7;
    WARDEN_Initial(live_test::kClientNodeType);
    CONFIGPACK_STRUCT::_user_info u;
    std::memset(&u, 0, sizeof(u));
    u.userID = admin;
    // The copy stops one byte short of the array, and the memset before it leaves that last byte
    // as the terminator.
    std::strncpy(u.name, "admin", sizeof(u.name) - 1);
    u.userLevel = CONFIGPACK_STRUCT::USER_LEVEL_SUPER_ADMIN;
    u.type = 1;
    CConfigPack users;
    users.AddListItemInfo(std::list<CONFIGPACK_STRUCT::_user_info>{u},
                          CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
    WARDEN_UpdateNodeInfo(&users);
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(admin);
}

void LogOutAdministrator()
{
    WARDEN_Quit();
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(0);
}

std::vector<char> MakeFrame(unsigned int channel, unsigned long long seconds, int picture,
                            unsigned int sendIndex)
{
    // 32 bytes of stream header, 24 of frame header, 12 of extension and 8 of data make 76; the
    // last 20 stay zero.
    std::vector<char> frame(32 + 24 + 12 + 8, 0);
    ZORM_DEFINE::_stream_header_info stream = {};
    stream.swFlag = ZORM_DEFINE::STREAM_HEADER_FLAG;
    stream.streamType = 1;
    stream.channelID = channel;
    // The length counts what follows the stream header: 76 - 32 = 44.
    stream.length = static_cast<tuint32>(frame.size() - 32);
    // Time is counted in 100 ns units, so a picture of 40 ms is 400000 of them: picture 5 lies 0.2
    // s after the second, and picture 25 falls on the next one.
    const unsigned long long time =
        FILE_TIME_UNIX_EPOCH + seconds * 10000000ULL + static_cast<unsigned long long>(picture) * 400000ULL;
    stream.recordTime = time;
    stream.sendIndex = sendIndex;
    ZORM_DEFINE::_frame_header_info header = {};
    header.exLength = 12;
    header.dataLength = 8;
    header.frameTime = time;
    std::memcpy(frame.data(), &stream, sizeof(stream));
    std::memcpy(frame.data() + 32, &header, sizeof(header));
    return frame;
}

CZone::CZone(const char* zone)
{
    if (const char* old = std::getenv("TZ")) {
        // Copied before setenv, which may invalidate the pointer getenv returned.
        m_old = old;
        m_hadOld = true;
    }
    setenv("TZ", zone, 1);
    tzset();
}

CZone::~CZone()
{
    if (m_hadOld)
        setenv("TZ", m_old.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library takes up the changed TZ only through tzset.
    tzset();
}

void CFrameLog::StreamCapture(unsigned int stream, const char* data, unsigned long length,
                              unsigned int flag)
{
    Frame f = {stream, data == nullptr, 0, 0, flag};
    // Both headers need 32 + 24 = 56 bytes. A shorter frame is still logged, with channel and time
    // left at 0, and null data is logged as the stream's end.
    if (data && length >= 56) {
        ZORM_DEFINE::_stream_header_info header;
        std::memcpy(&header, data, sizeof(header));
        ZORM_DEFINE::_frame_header_info frame;
        std::memcpy(&frame, data + 32, sizeof(frame));
        f.channel = header.channelID;
        // The integer division drops the fraction, so the 25 pictures of one second all log the
        // same value.
        f.seconds = frame.frameTime / 10000000ULL - 11644473600ULL;
    }
    std::lock_guard<std::mutex> guard(m_mutex);
    m_frames.push_back(f);
}

std::vector<CFrameLog::Frame> CFrameLog::Frames()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_frames;
}

// Filters a copy taken by Frames(), which locks the mutex itself; holding the lock here as well
// would deadlock, as std::mutex is not recursive.
std::vector<CFrameLog::Frame> CFrameLog::Of(unsigned int stream)
{
    std::vector<Frame> out;
    for (const Frame& f : Frames())
        if (f.stream == stream)
            out.push_back(f);
    return out;
}

size_t CFrameLog::Count(unsigned int stream)
{
    size_t n = 0;
    // End markers are left out, so 25 pictures and an end count as 25.
    for (const Frame& f : Of(stream))
        n += f.end ? 0 : 1;
    return n;
}

bool CFrameLog::Ended(unsigned int stream)
{
    for (const Frame& f : Of(stream))
        if (f.end)
            return true;
    return false;
}

void CFrameLog::Clear()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_frames.clear();
}

CPageStandIn::CPageStandIn()
{
    // Queued with this object as context, the acknowledgement runs on its thread, which is why the
    // counter needs no lock.
    connect(IntelligentPlaybackSignal::GetInstance(), &PlaybackRefreshSignal::sig_RefreshPlay,
            this,
            [this](tuint32 stream, tint32 index) {
                ++m_iAcknowledged;
                CAppPlaybackStreamCtrl::GetInstance()->RefreshPlay(stream,
                                                                   static_cast<tuint32>(index));
            },
            Qt::QueuedConnection);
    connect(DevSyncPlaybackSignal::GetInstance(), &PlaybackRefreshSignal::sig_RefreshPlay, this,
            [this](tuint32 stream, tint32 index) {
                ++m_iAcknowledged;
                CAppDevSynPlaybackStreamCtrl::GetInstance()->RefreshPlay(
                    stream, static_cast<tuint32>(index));
            },
            Qt::QueuedConnection);
    CAppPlaybackStreamCtrl::GetInstance()->AddObserver(this);
    CAppDevSynPlaybackStreamCtrl::GetInstance()->AddObserver(this);
    CPlayerManager::GetInstance()->AddObserver(this);
}

CPageStandIn::~CPageStandIn()
{
    CAppPlaybackStreamCtrl::GetInstance()->DeleteObserver(this);
    CAppDevSynPlaybackStreamCtrl::GetInstance()->DeleteObserver(this);
    // Asked first, so that the destructor turns to the player manager only while there is one.
    if (CPlayerManager::HasInstance())
        CPlayerManager::GetInstance()->DeleteObserver(this);
}

void CPageStandIn::Update(event_notify_param event, CObservable<event_notify_param>* source)
{
    CObservable<event_notify_param>* playback = CAppPlaybackStreamCtrl::GetInstance();
    CObservable<event_notify_param>* sync = CAppDevSynPlaybackStreamCtrl::GetInstance();
    // The source is resolved to two flags before queuing, so the queued work carries no pointer to
    // it.
    const bool fromPlayback = source == playback;
    const bool fromSync = source == sync;
    // Called on SDK threads too: the work is queued by value.
    QMetaObject::invokeMethod(
        this,
        [this, event, fromPlayback, fromSync] {
            const tuint32 first = static_cast<tuint32>(event.ullParam1);
            CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
            CAppDevSynPlaybackStreamCtrl* syncStreams = CAppDevSynPlaybackStreamCtrl::GetInstance();
            switch (event.dwEvent) {
            case 788:
                if (fromPlayback)
                    streams->DeviceEventDataReach(first);
                else if (fromSync)
                    syncStreams->DeviceEventDataReach(first);
                break;
            case 772:
                // The playback controller's event names a source stream, which GetMainStream maps
                // back to the entry using the data source in ullParam3; the sync controller's id
                // is used as it came.
                if (fromPlayback)
                    streams->SetStreamSuccess(
                        streams->GetMainStream(first, static_cast<tuint32>(event.ullParam3)), true);
                else if (fromSync)
                    syncStreams->SetStreamSuccess(first, true);
                break;
            case 776:
                // An end with a reason is the stream lost, not the recording's end.
                if (!fromPlayback && !fromSync && first == 0xD01 && m_pCtrl) {
                    const int window = static_cast<int>(event.ullParam2);
                    const tuint32 reason = static_cast<tuint32>(event.ullParam3);
                    if (reason != 0)
                        m_pCtrl->NotifyStreamLost(window, reason);
                    else
                        m_pCtrl->NotifyStreamNormalEnd(window);
                }
                break;
            default:
                break;
            }
        },
        Qt::QueuedConnection);
}

} // namespace playback_test
