/*
 * Passes a reported pack through five library update calls, once the sender proves to be the
 * database manager.
 */
#include "CCfgUpdateMananger.h"

#include "Almanac.h"
#include "Belfry.h"
#include "CDatabaseManager.h"
#include "Garnet.h"
#include "Warden.h"

void CCfgUpdateMananger::Update(CConfigPack* pack, CSyncObservable<CConfigPack*>* from)
{
    // HasInstance is tested first, so GetInstance is not reached while no manager exists.
    if (!CDatabaseManager::HasInstance()
        || from != static_cast<CSyncObservable<CConfigPack*>*>(CDatabaseManager::GetInstance()))
        return;
    GARNET_UpdateNodeInfo(pack);
    GARNET_UpdateOtherInfo(pack);
    SCHE_UpdateInfo(pack);
    WARDEN_UpdateNodeInfo(pack);
    BELFRY_UpdateInfo(pack);
}
