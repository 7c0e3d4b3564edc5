/*
 * Exposes the one CScheduleStore as C functions, adding only a null check on the incoming pack and
 * the test of the present moment against a schedule.
 */
#include "Almanac.h"

#include "CScheduleStore.h"

#include <ctime>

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

bool SCHE_IsInSchedule(unsigned int scheduleID)
{
    const std::vector<CScheduleStore::SchedulePtr> found =
        CScheduleStore::Instance().ByID(scheduleID);
    if (found.empty())
        return false;
    const std::time_t now = std::time(nullptr);
    std::tm local;
    if (localtime_r(&now, &local) == nullptr)
        return false;
    // Seconds since local midnight: 08:30:15 gives 8 * 3600 + 30 * 60 + 15 = 30615. Like tm_wday,
    // the sections count weekdays from Sunday as 0, so both values go to Contains unconverted.
    const unsigned int second =
        static_cast<unsigned int>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    return found.front()->Contains(static_cast<unsigned int>(local.tm_wday), second);
}

void SCHE_AddObserver(CUpdateCfgPack_No_Operator* observer)
{
    CScheduleStore::Instance().AddObserver(observer);
}

void SCHE_DeleteObserver(CUpdateCfgPack_No_Operator* observer)
{
    CScheduleStore::Instance().DelObserver(observer);
}
