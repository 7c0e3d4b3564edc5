// The refresh signal of the playback page's players (CQlu_FileStream_Intelligent).
#pragma once

#include "PlaybackRefreshSignal.h"

class IntelligentPlaybackSignal : public PlaybackRefreshSignal
{
    Q_OBJECT
public:
    static IntelligentPlaybackSignal* GetInstance()
    {
        static IntelligentPlaybackSignal* instance = new IntelligentPlaybackSignal;
        return instance;
    }

private:
    IntelligentPlaybackSignal() {}
};
