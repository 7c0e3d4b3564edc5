/*
 * Ties one rule's input to its output and carries state changes from the reporting threads to the
 * tick. AlarmIn only appends to the queue; Timer later hands the entries to the input, which
 * drives the output. The input pointer doubles as the validity mark, so construction sets it last.
 */
#include "CAlarm.h"

#include "CAlarmAbstractFactory.h"
#include "CAlarmIn.h"
#include "CAlarmOut.h"

#include "CMySingleLock.h"

CAlarm::CAlarm(const CTriggerNode& rule, CAlarmAbstractFactory* factory)
    : m_pAlarmIn(nullptr), m_pAlarmOut(nullptr), m_Rule(rule.GetAlarmTriggerInfo()),
      m_pFactory(factory), m_nRuleCount(1)
{
    if (m_pFactory == nullptr)
        return;
    m_pAlarmOut = m_pFactory->CreateAlarmOut(m_Rule.GetTriggerType(), m_Rule.GetTriggerNodeID(),
                                             m_Rule.GetTriggerPara());
    CAlarmIn* in = m_pFactory->CreateAlarmIn(m_Rule.GetAlarmType(), m_Rule.GetNodeID());
    // A rule the factory has no input or no output for (trigger kind 4, unknown types) never
    // becomes an alarm.
    if (m_pAlarmOut == nullptr || in == nullptr) {
        // Either pointer may be null here and both calls accept that; the output pointer is
        // cleared, so the destructor releases nothing twice.
        delete in;
        m_pFactory->DestroyAlarmOut(m_pAlarmOut);
        return;
    }
    m_pAlarmOut->Action();
    in->Initial(m_pAlarmOut, RELEASE_DELAY);
    m_pAlarmIn = in;
}

CAlarm::~CAlarm()
{
    CMySingleLock guard(&m_Lock);
    m_Queue.clear();
    // The input goes first, because its Quit may still have to close the output that the factory
    // takes back below.
    if (m_pAlarmIn != nullptr) {
        m_pAlarmIn->Quit();
        delete m_pAlarmIn;
        m_pAlarmIn = nullptr;
    }
    if (m_pFactory != nullptr)
        m_pFactory->DestroyAlarmOut(m_pAlarmOut);
}

void CAlarm::AlarmIn(signed char on, const _net_alarm_state_info& info)
{
    CMySingleLock guard(&m_Lock);
    m_Queue.push_back({on, info});
}

void CAlarm::Timer(unsigned int elapsed)
{
    CMySingleLock guard(&m_Lock);
    if (m_pAlarmIn == nullptr) {
        m_Queue.clear();
        return;
    }
    // The delay advances before the queue is read, so an off queued for this tick starts a delay
    // that first counts at the next one.
    m_pAlarmIn->Timer(elapsed);
    while (!m_Queue.empty()) {
        const Pending change = m_Queue.front();
        m_Queue.pop_front();
        m_pAlarmIn->AlarmIn(change.on, change.info);
    }
}

bool CAlarm::operator==(const CTriggerNode& rule) const
{
    return m_Rule.GetNodeID() == rule.GetNodeID() &&
           m_Rule.GetAlarmType() == rule.GetAlarmType() &&
           m_Rule.GetTriggerType() == rule.GetTriggerType() &&
           m_Rule.GetTriggerNodeID() == rule.GetTriggerNodeID() &&
           m_Rule.GetTriggerPara() == rule.GetTriggerPara();
}
