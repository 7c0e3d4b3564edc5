// Live view: starts after a few pictures are queued, plays them by their frame times, and after
// an overflow catches up at 1.5 times real time (keeping its time base) until the queue is back
// at the start threshold.
//
// Its play time follows real time: periods the clock missed while the thread was busy (a slow
// display) count, so every picture whose time has come is played on the next tick and the
// display draws only the newest of them; the pictures behind are not delayed.
#pragma once

#include "CTimedPlayCtrl.h"

#include <atomic>

class CRealtimePlayCtrl : public CTimedPlayCtrl
{
public:
    static constexpr unsigned START_THRESHOLD = 3;
    // The queue holds this many pictures beyond the start threshold.
    static constexpr unsigned LIMIT_MARGIN = 6;

    CRealtimePlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port);

    void OnTimer(unsigned period) override;
    void OnMissedTicks(unsigned period, unsigned count) override;
    bool PushFrame(CDecodeFrame* frame) override;
    bool AdjustDISFrameNum(unsigned n) override;
    void OnDecodeBufFull() override;
    // It has played and now holds fewer pictures than the start threshold (before the first
    // picture it only fills up).
    bool IsRunningDry() override;
    // Pictures of the ended stream would hold the next one back: its frame times start where
    // the device's clock is now, not where the old time base is.
    bool ResetStream() override;

    unsigned GetQueueLimit();
    unsigned GetStartThreshold();
    bool IsCatchingUp();

private:
    CDecodeFrame* GetPlayFrame(long long now, unsigned period);
    // Plays nothing until the start threshold is queued again, then from a new time base
    // (queue lock held).
    void WaitForStartBuffer();

    unsigned m_dwStartThreshold;
    unsigned m_dwQueueLimit;
    bool m_bCatchingUp;
    std::atomic<bool> m_bHasPlayed; // written by the clock thread only
};
