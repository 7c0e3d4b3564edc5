// The alarm input of one rule: the state machine of its source (NO, YES, DELAY), the schedule
// gate of the source's alarm starts and the release delay. Every call runs under the owning
// alarm's lock: state changes on the alarm timer thread, Quit also on the thread that removes
// the rule.
#pragma once

#include "AlarmStateInfo.h"

#include "CDelayTimer.h"

class CAlarmInState;
class CAlarmOut;
class CLocalNode;

class CAlarmIn
{
public:
    CAlarmIn();
    virtual ~CAlarmIn();
    CAlarmIn(const CAlarmIn&) = delete;
    CAlarmIn& operator=(const CAlarmIn&) = delete;

    // Makes the three states, NO current. The output is not owned and must not be null; the
    // release delay counts in the units the timer is fed.
    bool Initial(CAlarmOut* out, unsigned int delay);
    // Closes the output when in YES or DELAY, then forgets states, output and delay.
    void Quit();

    // An on first passes the schedule gate (dropped when out of schedule); every off goes on.
    void AlarmIn(signed char on, const _net_alarm_state_info& info);
    // Advances the release delay; when it runs out the DELAY state completes.
    void Timer(unsigned int elapsed);
    // Whether an alarm start of the source counts now; the base answers false.
    virtual bool IsInSchedule();

    // For the states.
    CAlarmInState* GetYESState() const { return m_pAlarmYES; }
    CAlarmInState* GetNOState() const { return m_pAlarmNO; }
    CAlarmInState* GetDelayState() const { return m_pAlarmDelay; }
    CAlarmInState* GetCurrState() const { return m_pCurrState; }
    void SetCurrState(CAlarmInState* state) { m_pCurrState = state; }
    CAlarmOut* GetAlarmOut() const { return m_pAlarmOut; }
    void StartDelay();
    void StopDelay();

protected:
    // The gate of motion and sensor inputs: the node must exist; with a schedule of the kind
    // the getter reads, the present moment must lie in it; without one the node is always in
    // schedule.
    static bool IsNodeInSchedule(unsigned int nodeId,
                                 bool (CLocalNode::*schedule)(unsigned int&));

private:
    CAlarmInState* m_pCurrState;
    CAlarmInState* m_pAlarmYES;
    CAlarmInState* m_pAlarmNO;
    CAlarmInState* m_pAlarmDelay;
    CAlarmOut* m_pAlarmOut;
    CDelayTimer m_DelayTimer;
    unsigned int m_dwDelay;
};
