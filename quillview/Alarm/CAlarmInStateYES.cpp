/*
 * Answers an off by timing the release; the output stays open meanwhile.
 */
#include "CAlarmInStateYES.h"

#include "CAlarmIn.h"
#include "CAlarmOut.h"

void CAlarmInStateYES::AlarmIn(signed char on, const _net_alarm_state_info&)
{
    if (on != 0)
        return;
    m_pAlarmIn->StartDelay();
    m_pAlarmIn->SetCurrState(m_pAlarmIn->GetDelayState());
}
