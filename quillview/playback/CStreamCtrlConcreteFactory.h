// The program's player factory, handed to the player manager by the main window. It serves the
// maker's DVRs and IP cameras and the Tarn NVR with the live player (play type 1), the playback
// player (2) and the synchronised playback player (3), and with the recording backup stream.
#pragma once

#include "live/CStreamCtrlAbstractFactroy.h"

class CStreamCtrlConcreteFactory : public CStreamCtrlAbstractFactroy
{
public:
    CSinglePlay* CreateStreamPlay(int devType, unsigned int playType) override;
    CSingleBackup* CreateBackupStream(unsigned int devType) override;
    // The player of a play type, whatever the device.
    static CSinglePlay* CreateQluStream(unsigned int playType);

    static bool IsServedDeviceType(unsigned int devType);
};
