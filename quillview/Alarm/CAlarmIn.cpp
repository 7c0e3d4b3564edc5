/*
 * Runs the three-state machine between one alarm source and its output. AlarmIn and Timer pass
 * events to the current state, which switches states and opens or closes the output through this
 * object. Initial must come first; before it and after Quit, events are dropped.
 */
#include "CAlarmIn.h"

#include "CAlarmInStateDELAY.h"
#include "CAlarmInStateNO.h"
#include "CAlarmInStateYES.h"
#include "CAlarmOut.h"

#include "Almanac.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "QvAssert.h"

CAlarmIn::CAlarmIn()
    : m_pCurrState(nullptr), m_pAlarmYES(nullptr), m_pAlarmNO(nullptr), m_pAlarmDelay(nullptr),
      m_pAlarmOut(nullptr), m_dwDelay(0)
{
}

CAlarmIn::~CAlarmIn()
{
    Quit();
}

bool CAlarmIn::Initial(CAlarmOut* out, unsigned int delay)
{
    QV_ASSERT(out != nullptr);
    QV_ASSERT(m_pCurrState == nullptr);
    if (out == nullptr)
        return false;
    m_pAlarmOut = out;
    m_dwDelay = delay;
    m_pAlarmNO = new CAlarmInStateNO(this);
    m_pAlarmYES = new CAlarmInStateYES(this);
    m_pAlarmDelay = new CAlarmInStateDELAY(this);
    m_pCurrState = m_pAlarmNO;
    return true;
}

void CAlarmIn::Quit()
{
    // YES and DELAY both hold the output open, so it is closed here while the pointer is still
    // set. A second Quit, such as the destructor's, finds no current state and skips this.
    if (m_pCurrState != nullptr && m_pCurrState != m_pAlarmNO)
        m_pAlarmOut->CloseAlarmOut();
    m_DelayTimer.StopDelay();
    delete m_pAlarmNO;
    delete m_pAlarmYES;
    delete m_pAlarmDelay;
    m_pAlarmNO = m_pAlarmYES = m_pAlarmDelay = m_pCurrState = nullptr;
    m_pAlarmOut = nullptr;
    m_dwDelay = 0;
}

void CAlarmIn::AlarmIn(signed char on, const _net_alarm_state_info& info)
{
    if (m_pCurrState == nullptr)
        return;
    // Only starts are gated: an off must reach the state even outside the schedule, or an open
    // output would not begin its release.
    if (on != 0 && !IsInSchedule())
        return;
    m_pCurrState->AlarmIn(on, info);
}

void CAlarmIn::Timer(unsigned int elapsed)
{
    unsigned long long rest = 0;
    if (m_pCurrState != nullptr && m_DelayTimer.Delaykeeper(elapsed, rest) == TIMER_TIMER_END)
        m_pCurrState->DelayComplete();
}

bool CAlarmIn::IsInSchedule()
{
    return false;
}

void CAlarmIn::StartDelay()
{
    m_DelayTimer.StartDelay(m_dwDelay);
}

void CAlarmIn::StopDelay()
{
    m_DelayTimer.StopDelay();
}

bool CAlarmIn::IsNodeInSchedule(unsigned int nodeId, bool (CLocalNode::*schedule)(unsigned int&))
{
    unsigned int scheduleId = 0;
    {
        // This block ends the node lookup before the schedule is queried; only the schedule id
        // leaves it.
        COneNodeIterator lookup(nodeId);
        CLocalNode* node = lookup.GetNode();
        if (node == nullptr)
            return false;
        if (!(node->*schedule)(scheduleId))
            return true;
    }
    return SCHE_IsInSchedule(scheduleId);
}
