// The signal through which a playback player reports, from the media library's clock thread,
// the frame index to acknowledge to the device; the video panes connect it with queued
// connections and call the stream controller's RefreshPlay(streamId, frameIndex). One
// process-wide object per kind of player (IntelligentPlaybackSignal, DevSyncPlaybackSignal),
// made on first use on the user-interface thread's side and never deleted.
#pragma once

#include "BaseTypes.h"

#include <QObject>

class PlaybackRefreshSignal : public QObject
{
    Q_OBJECT
public:
    void EmitRefreshPlay(tuint32 streamId, tint32 frameIndex)
    {
        emit sig_RefreshPlay(streamId, frameIndex);
    }

signals:
    void sig_RefreshPlay(tuint32 streamId, tint32 frameIndex);

protected:
    PlaybackRefreshSignal();
};
