/*
 * Maps a device type and a play type to a newly made player or backup stream. Both virtual methods
 * admit a request only through IsServedDeviceType; the player class then depends on the play type
 * alone, so a new device type needs no new case in the switch. Null is the answer to a refused
 * request, and callers must expect it.
 */
#include "CStreamCtrlConcreteFactory.h"

#include "live/CQlu_RealStreamPlay.h"
#include "CQlu_BackupStream.h"
#include "CQlu_FileStream_DevSync.h"
#include "CQlu_FileStream_Intelligent.h"

#include "CTypeCheck.h"
#include "QvAssert.h"

bool CStreamCtrlConcreteFactory::IsServedDeviceType(unsigned int devType)
{
    return devType == CTypeCheck::CPUTypeCheck::GetObelDVRTypeValue() ||
           devType == CTypeCheck::CPUTypeCheck::GetObelIPCTypeValue() ||
           devType == CTypeCheck::CPUTypeCheck::GetTarnNVRTypeValue();
}

CSinglePlay* CStreamCtrlConcreteFactory::CreateStreamPlay(int devType, unsigned int playType)
{
    // The sign is tested before the cast, since -1 would otherwise become 4294967295 and be
    // compared as a real type.
    if (devType < 0 || !IsServedDeviceType(static_cast<unsigned int>(devType)))
        return nullptr;
    return CreateQluStream(playType);
}

CSinglePlay* CStreamCtrlConcreteFactory::CreateQluStream(unsigned int playType)
{
    switch (playType) {
    case PLAY_TYPE_LIVE:
        return new CQlu_RealStreamPlay;
    case PLAY_TYPE_INTELLIGENT_PLAYBACK:
        return new CQlu_FileStream_Intelligent;
    case PLAY_TYPE_SYNC_PLAYBACK:
        return new CQlu_FileStream_DevSync;
    default:
        // The negated literal is false, so reaching this line fails the assertion.
        QV_ASSERT(!"a play type without player");
        return nullptr;
    }
}

CSingleBackup* CStreamCtrlConcreteFactory::CreateBackupStream(unsigned int devType)
{
    return IsServedDeviceType(devType) ? new CQlu_BackupStream : nullptr;
}
