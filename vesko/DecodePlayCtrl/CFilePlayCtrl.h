// Playback: plays by frame times, can pause, step and change speed in powers of two, and skips
// long gaps between pictures.
#pragma once

#include "CTimedPlayCtrl.h"

class CFilePlayCtrl : public CTimedPlayCtrl
{
public:
    static constexpr unsigned QUEUE_LIMIT = 6;
    // A picture more than this many ticks ahead is brought to SKIP_TO ticks ahead.
    static constexpr unsigned SKIP_GAP_TICKS = 512;
    static constexpr unsigned SKIP_TO_TICKS = 128;

    CFilePlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port);

    void OnTimer(unsigned period) override;
    bool PushFrame(CDecodeFrame* frame) override;
    bool Pause() override;
    bool Fast() override;
    bool Slow() override;
    bool Next() override;

    int GetSpeedExponent();
    bool IsRunning();

private:
    CDecodeFrame* GetPlayFrame(long long now, unsigned tick);
    // Queue lock held.
    bool HasPicture() const;
    bool ChangeSpeed(int step);

    bool m_bRunning; // not paused
    // A step found no picture: the next one to come is shown on the next tick.
    bool m_bStepPending;
    int m_iSpeedExponent;
};
