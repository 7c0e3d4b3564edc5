// The refresh signal of the synchronised playback players (CQlu_FileStream_DevSync).
#pragma once

#include "PlaybackRefreshSignal.h"

class DevSyncPlaybackSignal : public PlaybackRefreshSignal
{
    Q_OBJECT
public:
    static DevSyncPlaybackSignal* GetInstance()
    {
        static DevSyncPlaybackSignal* instance = new DevSyncPlaybackSignal;
        return instance;
    }

private:
    DevSyncPlaybackSignal() {}
};
