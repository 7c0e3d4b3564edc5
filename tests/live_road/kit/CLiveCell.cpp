/*
 * Follows a channel's frames from capture to the screen and counts what becomes of them on the
 * way. OnCapture feeds the play port, whose callbacks return through OnDisplay and OnDraw with the
 * cell as user pointer. OnDisplay leaves the record time and picture count from which OnDraw
 * measures latency. OnRun has to come before the frames of a new run, or they count as late.
 */
#include "CLiveCell.h"

#include "CRoadWindow.h"
#include "StreamHeader.h"

#include <chrono>
#include <climits>
#include <cstring>

namespace {

// 1970-01-01 in 100-ns units since 1601.
const std::uint64_t kFileTimeUnixEpoch = 116444736000000000ULL;

// A failed exchange reloads seen, so the loop ends once value is stored or another thread has
// stored one at least as large.
void Raise(std::atomic<std::uint64_t>& maximum, std::uint64_t value)
{
    std::uint64_t seen = maximum.load();
    while (value > seen && !maximum.compare_exchange_weak(seen, value)) {
    }
}

} // namespace

CLiveCell::CLiveCell(unsigned int channelID, unsigned char streamType,
                     std::unique_ptr<CRoadWindow> window)
    : m_dwChannelID(channelID), m_byStreamType(streamType), m_pWindow(std::move(window))
{}

// Defined here because unique_ptr needs the complete CRoadWindow to delete it.
CLiveCell::~CLiveCell() = default;

std::uint64_t CLiveCell::FileTimeNow()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return kFileTimeUnixEpoch +
           static_cast<std::uint64_t>(
               std::chrono::duration_cast<std::chrono::microseconds>(since).count()) *
               10;
}

void CLiveCell::OnCapture(const char* data, unsigned long length, unsigned int reason)
{
    if (!data) {
        m_dwEndReason = reason;
        m_bEnded = true;
        ++m_ullEnds;
        return;
    }
    ++m_ullReceived;
    if (m_bEnded)
        ++m_ullLate;
    if (length >= ZORM_DEFINE::NET_STREAM_HEADER_LENGTH) {
        // Copied out because data may not be aligned for the struct. A foreign frame is counted
        // but still fed to the port.
        ZORM_DEFINE::_stream_header_info header;
        std::memcpy(&header, data, sizeof(header));
        if (header.channelID != m_dwChannelID)
            ++m_ullForeign;
    }
    // The SDK's thread must not wait for the player: a frame the port cannot take now is lost.
    if (length <= static_cast<unsigned long>(INT_MAX) &&
        VESKO_InputData(m_iPort, reinterpret_cast<const unsigned char*>(data),
                        static_cast<int>(length)))
        ++m_ullFed;
    else
        ++m_ullRefused;
}

void CLiveCell::OnRun()
{
    m_bEnded = false;
    ++m_ullRuns;
}

void CLiveCell::OnRunResult(bool ok)
{
    m_bLastRunOk = ok;
    ++m_ullRunResults;
}

CLiveCell::Counts CLiveCell::Read() const
{
    // Each counter is loaded on its own, so totals may be a frame apart while the stream runs.
    Counts c;
    c.received = m_ullReceived;
    c.fed = m_ullFed;
    c.refused = m_ullRefused;
    c.foreign = m_ullForeign;
    c.late = m_ullLate;
    c.ends = m_ullEnds;
    c.decoded = m_ullDecoded;
    c.pictures = m_ullPictures;
    c.shown = m_ullShown;
    c.latencySum = m_ullLatencySum;
    c.latencyMax = m_ullLatencyMax;
    for (int i = 0; i < LATENCY_BINS; ++i)
        c.latency[i] = m_latency[i];
    return c;
}

void CLiveCell::OnDisplay(int, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user)
{
    if (frame.bAudio)
        return;
    CLiveCell* self = static_cast<CLiveCell*>(user);
    ++self->m_ullDecoded;
    if (frame.pData) {
        self->m_ullPlayedTime = info.ullTime;
        ++self->m_ullPictures;
        // Without a window the road ends here.
        if (!self->m_pWindow)
            self->RecordLatency(info.ullTime);
    }
}

void CLiveCell::OnDraw(int, void*, void* user)
{
    CLiveCell* self = static_cast<CLiveCell*>(user);
    // A redraw of the picture drawn last is not a picture shown.
    const std::uint64_t played = self->m_ullPictures;
    // Two pictures played between draws count as one shown, with the later one's time.
    if (played == self->m_ullShownSeq)
        return;
    self->m_ullShownSeq = played;
    ++self->m_ullShown;
    self->RecordLatency(self->m_ullPlayedTime);
}

void CLiveCell::RecordLatency(std::uint64_t recordTime)
{
    const std::uint64_t now = FileTimeNow();
    // A record time ahead of this clock gives 0 instead of wrapping around.
    const std::uint64_t us = now > recordTime ? (now - recordTime) / 10 : 0;
    m_ullLatencySum += us;
    Raise(m_ullLatencyMax, us);
    const std::uint64_t bin = us / LATENCY_BIN_US;
    // 5300 us falls in bin 2; 1200000 us would be bin 600 and goes to bin 500.
    ++m_latency[bin < LATENCY_BINS ? bin : LATENCY_BINS - 1];
}
