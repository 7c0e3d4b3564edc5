/*
 * Settles a running release delay; a source that flickers off and on within it causes one open and
 * one close, not several.
 */
#include "CAlarmInStateDELAY.h"

#include "CAlarmIn.h"
#include "CAlarmOut.h"

void CAlarmInStateDELAY::AlarmIn(signed char on, const _net_alarm_state_info&)
{
    if (on == 0)
        return;
    m_pAlarmIn->StopDelay();
    m_pAlarmIn->SetCurrState(m_pAlarmIn->GetYESState());
}

void CAlarmInStateDELAY::DelayComplete()
{
    m_pAlarmIn->StopDelay();
    m_pAlarmIn->GetAlarmOut()->CloseAlarmOut();
    m_pAlarmIn->SetCurrState(m_pAlarmIn->GetNOState());
}
