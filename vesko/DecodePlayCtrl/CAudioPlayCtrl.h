// Talk-back sound: every queued frame is played on the next tick.
#pragma once

#include "CPlayCtrlBase.h"

class CAudioPlayCtrl : public CPlayCtrlBase
{
public:
    static constexpr unsigned QUEUE_LIMIT = 32;

    CAudioPlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port);

    void OnTimer(unsigned period) override;
    bool PushFrame(CDecodeFrame* frame) override;
};
