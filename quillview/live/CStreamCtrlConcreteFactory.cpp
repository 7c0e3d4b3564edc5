/*
 * Creates the live player for device types that pass IsServedDeviceType and answers null for other
 * requests.
 */
#include "CStreamCtrlConcreteFactory.h"

#include "CQlu_RealStreamPlay.h"
#include "CTypeCheck.h"

bool CStreamCtrlConcreteFactory::IsServedDeviceType(unsigned int devType)
{
    return devType == CTypeCheck::CPUTypeCheck::GetObelDVRTypeValue() ||
           devType == CTypeCheck::CPUTypeCheck::GetObelIPCTypeValue() ||
           devType == CTypeCheck::CPUTypeCheck::GetTarnNVRTypeValue();
}

CSinglePlay* CStreamCtrlConcreteFactory::CreateStreamPlay(int devType, unsigned int playType)
{
    // The sign is tested before the cast, since -1 would turn into 4294967295 and be compared as a
    // device type.
    if (devType < 0 || !IsServedDeviceType(static_cast<unsigned int>(devType)))
        return nullptr;
    if (playType == PLAY_TYPE_LIVE)
        return new CQlu_RealStreamPlay;
    return nullptr;
}

CSingleBackup* CStreamCtrlConcreteFactory::CreateBackupStream(unsigned int)
{
    return nullptr;
}
