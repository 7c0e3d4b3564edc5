// How the player manager obtains players: one new player (owned by the caller) for a device
// type and a play type, or null when the implementation has none for them.
#pragma once

class CSinglePlay;
class CSingleBackup;

class CStreamCtrlAbstractFactroy
{
public:
    // Play types.
    enum {
        PLAY_TYPE_LIVE = 1,
        PLAY_TYPE_INTELLIGENT_PLAYBACK = 2,
        PLAY_TYPE_SYNC_PLAYBACK = 3,
    };

    virtual ~CStreamCtrlAbstractFactroy() {}
    virtual CSinglePlay* CreateStreamPlay(int devType, unsigned int playType) = 0;
    virtual CSingleBackup* CreateBackupStream(unsigned int devType) = 0;
};
