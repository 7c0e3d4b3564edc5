/*
 * Opens the output with the source's state info, then makes YES the current state.
 */
#include "CAlarmInStateNO.h"

#include "CAlarmIn.h"
#include "CAlarmOut.h"

void CAlarmInStateNO::AlarmIn(signed char on, const _net_alarm_state_info& info)
{
    if (on == 0)
        return;
    m_pAlarmIn->GetAlarmOut()->OpenAlarmOut(info);
    m_pAlarmIn->SetCurrState(m_pAlarmIn->GetYESState());
}
