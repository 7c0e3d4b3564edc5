/*
 * Stands in for a cell's play callbacks to time its pictures: OnDisplay notes the record time of
 * the picture played and, without a window, records its latency at once; otherwise the next OnDraw
 * does.
 */
#include "CLatencyProbe.h"

#include "CLiveCell.h"
#include "CRoadWindow.h"
#include "SimFileTime.h"

#include <unistd.h>

std::atomic<pid_t> CLatencyProbe::s_clockThread{0};

CLatencyProbe::CLatencyProbe(CLiveCell& cell) : m_cell(cell), m_bDrawn(cell.Window() != nullptr)
{}

bool CLatencyProbe::Attach()
{
    if (!VESKO_SetDisplayCBFun(m_cell.Port(), &CLatencyProbe::OnDisplay, this))
        return false;
    return !m_bDrawn || VESKO_SetDrawFun(m_cell.Port(), &CLatencyProbe::OnDraw, this);
}

std::vector<std::uint64_t> CLatencyProbe::Take()
{
    std::lock_guard<std::mutex> guard(m_lock);
    std::vector<std::uint64_t> values;
    values.swap(m_values);
    return values;
}

void CLatencyProbe::OnDisplay(int port, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user)
{
    CLatencyProbe* self = static_cast<CLatencyProbe*>(user);
    static thread_local const pid_t thread = gettid();
    s_clockThread.store(thread, std::memory_order_relaxed);
    if (!frame.bAudio && frame.pData) {
        self->m_ullPlayedTime = info.ullTime;
        ++self->m_ullPlayed;
        if (!self->m_bDrawn)
            self->Record(info.ullTime);
    }
    // The port's user pointer is the probe, so the cell's callback is handed the cell instead.
    CLiveCell::OnDisplay(port, frame, info, &self->m_cell);
}

void CLatencyProbe::OnDraw(int port, void* context, void* user)
{
    CLatencyProbe* self = static_cast<CLatencyProbe*>(user);
    // Pictures played between two draws give one value: if m_ullPlayed went from 7 to 9, only the
    // 9th is recorded, and a redraw adds nothing.
    if (self->m_ullPlayed != self->m_ullShownSeq) {
        self->m_ullShownSeq = self->m_ullPlayed;
        self->Record(self->m_ullPlayedTime);
    }
    CLiveCell::OnDraw(port, context, &self->m_cell);
}

void CLatencyProbe::Record(std::uint64_t recordTime)
{
    if (!m_bCollect)
        return;
    const std::uint64_t now = devsim::FileTimeNow();
    // 100-ns units to microseconds: 400000 becomes 40000 (40 ms). A record time ahead of the clock
    // gives 0, as the unsigned difference would wrap.
    const std::uint64_t us = now > recordTime ? (now - recordTime) / 10 : 0;
    std::lock_guard<std::mutex> guard(m_lock);
    m_values.push_back(us);
}
