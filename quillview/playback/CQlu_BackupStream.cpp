#include "CQlu_BackupStream.h"

#include "CAppPlaybackStreamCtrl.h"

#include "Mantle.h"
#include "QvAssert.h"
#include "StreamHeader.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

const tuint64 kFileTimeToUnix = 11644473600ULL;
const tuint64 kProgressStep = 5;
// The port's queue. A download comes as fast as the device sends, in bursts of many frames,
// faster than the port writes at times; with the automatic size (a few key pictures) most
// frames were refused and kept aside, a copy and an allocation each, and tried again with
// every frame that followed. Not much larger: a fresh ring's memory is faulted in by the
// device's reader thread, one huge page at a time, at every download's start.
const int kPortBufferSize = 4 * 1024 * 1024;
// After the relayed end the feeder gives up once the port has taken no frame for this long
// (frames are then lost: the end is a failure). The port's writer frees room in well under a
// millisecond, so the pause between tries is short.
const auto kDrainStallLimit = std::chrono::seconds(5);
const auto kDrainPause = std::chrono::microseconds(200);

std::mutex g_FreeSpaceLock;
CQlu_BackupStream::FreeSpaceFunction g_FreeSpace;

unsigned long long FreeSpace(const QString& folder)
{
    {
        std::lock_guard<std::mutex> guard(g_FreeSpaceLock);
        if (g_FreeSpace)
            return g_FreeSpace(folder);
    }
    QByteArray path = folder.toUtf8();
    return getFileSystemFreeSize(path.data());
}

} // namespace

CQlu_BackupStream::CQlu_BackupStream()
    : m_lPort(-1), m_PendingBytes(0), m_bHeld(false), m_bFeeding(false), m_bEnding(false),
      m_bStopFeeder(false), m_ullProgressTime(0), m_uEndFlag(0)
{
}

CQlu_BackupStream::~CQlu_BackupStream()
{
    StopFeeder();
    QV_ASSERT(m_lPort == -1);
}

void CQlu_BackupStream::SetFreeSpaceFunction(FreeSpaceFunction function)
{
    std::lock_guard<std::mutex> guard(g_FreeSpaceLock);
    g_FreeSpace = std::move(function);
}

int CQlu_BackupStream::Initial(const QString& folder)
{
    m_strFolder = folder;
    CAppPlaybackStreamCtrl::GetInstance()->AddOutStreamObsever(this);
    int port = -1;
    if (!VESKO_CreatePort(port))
        return -1;
    m_lPort = port;
    return 0;
}

void CQlu_BackupStream::Quit()
{
    CAppPlaybackStreamCtrl::GetInstance()->DelOutStreamObsever(this);
    StopFeeder();
    if (m_lPort != -1) {
        // Ends the recording: the current file is closed complete and plays.
        VESKO_StopDataRecord(m_lPort);
        VESKO_DestroyPort(m_lPort);
    }
    m_lPort = -1;
    // No frame comes any more: what is kept goes now, not when the retired backup is deleted.
    std::lock_guard<std::mutex> guard(m_PendingLock);
    std::deque<QByteArray>().swap(m_Pending);
    m_PendingBytes = 0;
}

int CQlu_BackupStream::Attach(tuint32 streamId, tuint64 start, tuint64)
{
    m_strBasePath = MakeBasePath(m_strFolder, start, streamId);
    m_dwStreamID = streamId;
    m_dwState = STATE_RECORDING;
    if (m_lPort != -1) {
        VESKO_StartDataRecord(m_lPort, m_strBasePath.toUtf8().constData(), 0);
        VESKO_AdjustBufPoolSize(m_lPort, kPortBufferSize);
        VESKO_SetWriteFileCBFun(m_lPort, &CQlu_BackupStream::WrittenOneFrameCB, this);
    }
    return 1;
}

tuint32 CQlu_BackupStream::Detach()
{
    const tuint32 stream = m_dwStreamID.exchange(0);
    m_dwState = STATE_IDLE;
    return stream;
}

void CQlu_BackupStream::StreamCapture(unsigned int streamID, const char* data,
                                      unsigned long length, unsigned int reason)
{
    const tuint32 attached = m_dwStreamID;
    if (attached == 0 || streamID != attached)
        return;
    if (!data) {
        End(reason);
        return;
    }
    // Without a port nothing is recorded, so nothing is kept either.
    if (m_lPort == -1)
        return;
    bool hold = false;
    {
        std::lock_guard<std::mutex> guard(m_PendingLock);
        if (FlushPending() &&
            InputToPort(reinterpret_cast<const unsigned char*>(data), static_cast<int>(length)))
            return;
        m_Pending.emplace_back(data, static_cast<int>(length));
        m_PendingBytes += length;
        hold = !m_bHeld && m_PendingBytes > HOLD_BYTES;
        if (hold)
            m_bHeld = true;
    }
    if (hold) {
        // The device pauses; what is under way still comes, and the feeder drains it all.
        HoldDevice(true);
        StartFeeder();
    }
}

size_t CQlu_BackupStream::PendingFrames()
{
    std::lock_guard<std::mutex> guard(m_PendingLock);
    return m_Pending.size();
}

size_t CQlu_BackupStream::PendingBytes()
{
    std::lock_guard<std::mutex> guard(m_PendingLock);
    return m_PendingBytes;
}

bool CQlu_BackupStream::InputToPort(const unsigned char* data, int length)
{
    return VESKO_InputData(m_lPort, data, length);
}

void CQlu_BackupStream::HoldDevice(bool hold)
{
    CAppPlaybackStreamCtrl::GetInstance()->HoldBackup(m_dwStreamID, hold);
}

bool CQlu_BackupStream::FlushPending()
{
    while (!m_Pending.empty()) {
        const QByteArray& oldest = m_Pending.front();
        if (!InputToPort(reinterpret_cast<const unsigned char*>(oldest.constData()),
                         oldest.size()))
            return false;
        m_PendingBytes -= static_cast<size_t>(oldest.size());
        m_Pending.pop_front();
    }
    return true;
}

void CQlu_BackupStream::End(unsigned int flag)
{
    if (m_lPort == -1) {
        Notify(flag == 0 ? EVENT_END : EVENT_WRITE_FAIL, flag == 0 ? 0 : END_FAILED);
        return;
    }
    // The relayed end comes before the media library has written the frames it holds: an end
    // marker behind them makes the write callback report the end once they are in the file.
    m_uEndFlag = flag;
    {
        std::lock_guard<std::mutex> guard(m_FeederLock);
        m_bEnding = true;
        // The running feeder puts the marker behind the frames it hands over.
        if (m_bFeeding)
            return;
    }
    bool flushed;
    {
        std::lock_guard<std::mutex> guard(m_PendingLock);
        flushed = FlushPending();
    }
    if (flushed)
        InputEndMarker(false);
    else
        StartFeeder();
}

void CQlu_BackupStream::StartFeeder()
{
    {
        std::lock_guard<std::mutex> guard(m_FeederLock);
        if (m_bFeeding)
            return;
        m_bFeeding = true;
    }
    // One that ran before has left its loop.
    if (m_Feeder.joinable())
        m_Feeder.join();
    m_Feeder = std::thread(&CQlu_BackupStream::Feed, this);
}

void CQlu_BackupStream::Feed()
{
    auto giveUp = std::chrono::steady_clock::now() + kDrainStallLimit;
    while (!m_bStopFeeder) {
        bool flushed;
        bool resume = false;
        bool stalled = false;
        const auto now = std::chrono::steady_clock::now();
        {
            std::lock_guard<std::mutex> guard(m_PendingLock);
            const size_t before = m_Pending.size();
            flushed = FlushPending();
            if (m_Pending.size() < before)
                giveUp = now + kDrainStallLimit;
            if (m_bHeld && m_PendingBytes <= RESUME_BYTES) {
                m_bHeld = false;
                resume = true;
            }
        }
        if (resume)
            HoldDevice(false);
        {
            std::lock_guard<std::mutex> guard(m_FeederLock);
            if (m_bEnding) {
                // Nothing more comes: the marker behind the last frame, or the end failed.
                stalled = !flushed && now >= giveUp;
                if (flushed || stalled)
                    m_bFeeding = false;
            } else if (!m_bHeld) {
                // The device goes on; the relaying thread hands over what is still kept.
                m_bFeeding = false;
                return;
            }
        }
        if (flushed || stalled) {
            if (stalled) {
                std::lock_guard<std::mutex> guard(m_PendingLock);
                m_Pending.clear();
                m_PendingBytes = 0;
            }
            InputEndMarker(stalled);
            return;
        }
        std::this_thread::sleep_for(kDrainPause);
    }
}

void CQlu_BackupStream::InputEndMarker(bool framesLost)
{
    const unsigned int flag = m_uEndFlag;
    if (framesLost) {
        Notify(EVENT_WRITE_FAIL, END_FAILED);
        return;
    }
    const std::vector<unsigned char> marker = EndMarker();
    if (!InputToPort(marker.data(), static_cast<int>(marker.size())))
        Notify(flag == 0 ? EVENT_END : EVENT_WRITE_FAIL, flag == 0 ? 0 : END_FAILED);
}

void CQlu_BackupStream::StopFeeder()
{
    m_bStopFeeder = true;
    if (m_Feeder.joinable())
        m_Feeder.join();
    m_bStopFeeder = false;
}

std::vector<unsigned char> CQlu_BackupStream::EndMarker()
{
    std::vector<unsigned char> marker(ZORM_DEFINE::NET_STREAM_HEADER_LENGTH +
                                      ZORM_DEFINE::FRAME_HEADER_INFO_LENGTH);
    ZORM_DEFINE::_stream_header_info stream;
    std::memset(&stream, 0, sizeof(stream));
    stream.swFlag = ZORM_DEFINE::STREAM_HEADER_FLAG;
    stream.length = ZORM_DEFINE::FRAME_HEADER_INFO_LENGTH;
    ZORM_DEFINE::_frame_header_info frame;
    std::memset(&frame, 0, sizeof(frame));
    frame.frameType = ZORM_DEFINE::FRAME_TYPE_END;
    std::memcpy(marker.data(), &stream, sizeof(stream));
    std::memcpy(marker.data() + ZORM_DEFINE::NET_STREAM_HEADER_LENGTH, &frame, sizeof(frame));
    return marker;
}

void CQlu_BackupStream::WrittenOneFrameCB(int port, const FRAME_TYPE& frame,
                                          const std::uint64_t& time, void* user)
{
    CQlu_BackupStream* backup = static_cast<CQlu_BackupStream*>(user);
    if (!backup || backup->m_lPort != port)
        return;
    backup->FrameWritten(frame, time);
}

void CQlu_BackupStream::FrameWritten(const FRAME_TYPE& frame, tuint64 time)
{
    if (frame.pData) {
        if (frame.bAudio)
            return;
        const tuint64 t = time / 10000000ULL - kFileTimeToUnix;
        const tuint64 last = m_ullProgressTime;
        if (t > last + kProgressStep || t < last) {
            Notify(EVENT_PROGRESS_TIME, t);
            m_ullProgressTime = t;
        }
        return;
    }
    if (frame.iLength <= 0) {
        const unsigned int flag = m_uEndFlag;
        Notify(flag == 0 ? EVENT_END : EVENT_WRITE_FAIL, flag == 0 ? 0 : END_FAILED);
        return;
    }
    const unsigned long long free = FreeSpace(m_strFolder);
    Notify(free < static_cast<unsigned long long>(frame.iLength) ? EVENT_DISK_FULL : EVENT_WRITE_FAIL, 0);
}
