/*
 * Exposes the trigger store as plain functions: each one forwards to the single CTriggerStore
 * instance, which does the locking. Only the pack pointer is checked for null here; AddObserver
 * checks its own argument.
 */
#include "Belfry.h"

#include "CTriggerStore.h"

bool BELFRY_Initial(unsigned int nodeType)
{
    CTriggerStore::Instance().SetNodeType(nodeType);
    return true;
}

void BELFRY_Quit()
{
    CTriggerStore::Instance().Clear();
}

void BELFRY_UpdateInfo(CConfigPack* pack)
{
    if (pack != nullptr)
        CTriggerStore::Instance().Apply(*pack);
}

void BELFRY_GetAllTriggerInfo(CConfigPack& pack)
{
    CTriggerStore::Instance().AppendAll(pack);
}

void BELFRY_AddTriggerUpdateObserver(CTrigggerUpdate* observer)
{
    CTriggerStore::Instance().AddObserver(observer);
}

void BELFRY_DelTriggerUpdateObserver(CTrigggerUpdate* observer)
{
    CTriggerStore::Instance().DelObserver(observer);
}
