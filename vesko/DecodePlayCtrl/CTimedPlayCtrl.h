// The time base shared by the realtime and file controllers: the first picture played after a
// restart becomes the base and is due at once; every later picture is due when the elapsed play
// time (microseconds) reaches its display time's distance from the base.
#pragma once

#include "BaseTypes.h"
#include "CPlayCtrlBase.h"

class CTimedPlayCtrl : public CPlayCtrlBase
{
public:
    bool IsPlaying();
    long long GetElapsed();

protected:
    CTimedPlayCtrl(CVideoOutput& video, CAudioOutput& audio, int port);

    // Queue lock held: play again from the next picture, which becomes the base.
    void RestartTimeBase();
    // Queue lock held: the due time of a picture in microseconds of elapsed play time.
    long long DueTime(const CDecodeFrame* picture);

    bool m_bTimeBaseValid;
    tuint64 m_ullBaseDisplayTime;
    bool m_bBaseTaken;
    bool m_bPlaying;
    long long m_llElapsed;
};
