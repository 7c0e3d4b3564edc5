#include "Almanac.h"

#include "CScheduleStore.h"

bool SCHE_Initial()
{
    return true;
}

void SCHE_Quit()
{
    CScheduleStore::Instance().Clear();
}

void SCHE_UpdateInfo(CConfigPack* pack)
{
    if (pack != nullptr)
        CScheduleStore::Instance().Apply(*pack);
}

void SCHE_GetAllNodeInfo(CConfigPack& pack)
{
    CScheduleStore::Instance().AppendAll(pack);
}

void SCHE_AddObserver(CUpdateCfgPack_No_Operator* observer)
{
    CScheduleStore::Instance().AddObserver(observer);
}

void SCHE_DeleteObserver(CUpdateCfgPack_No_Operator* observer)
{
    CScheduleStore::Instance().DelObserver(observer);
}
