/*
 * Copies the function under the lock and calls it after release, so Set need not wait for a pause
 * to end.
 */
#include "CPassPause.h"

#include "CSysHelper.h"

void CPassPause::Set(const Function& pause)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Pause = pause;
}

void CPassPause::Pause(unsigned long ms)
{
    Function pause;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        pause = m_Pause;
    }
    if (pause)
        pause(ms);
    else
        CSysHelper::Sleep(ms);
}
