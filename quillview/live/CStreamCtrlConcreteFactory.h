// The program's player factory, handed to the player manager by the main window. It serves the
// maker's DVRs and IP cameras and the Tarn NVR; the live player is the only one built so far,
// so the playback play types and backup streams answer null for now.
#pragma once

#include "CStreamCtrlAbstractFactroy.h"

class CStreamCtrlConcreteFactory : public CStreamCtrlAbstractFactroy
{
public:
    CSinglePlay* CreateStreamPlay(int devType, unsigned int playType) override;
    CSingleBackup* CreateBackupStream(unsigned int devType) override;

    static bool IsServedDeviceType(unsigned int devType);
};
