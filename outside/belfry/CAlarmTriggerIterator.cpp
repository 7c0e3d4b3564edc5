/*
 * Copies the matching rules out of the trigger store at construction, then walks the copy with a
 * cursor. The constructors differ just in how many fields their filter compares. After that the
 * store and its lock are not used again.
 */
#include "CAlarmTriggerIterator.h"

#include "CTriggerStore.h"

CAlarmTriggerIterator::CAlarmTriggerIterator(unsigned int nodeID, ULMO_ALARM_TYPE alarmType)
    : m_Cursor(0)
{
    // Select calls the filter under the store's lock, so the filter must do no more than read the
    // node it is given. The vector it returns lives until the loop ends.
    for (const CONFIGPACK_STRUCT::_alarm_trigger_info& rule :
         CTriggerStore::Instance().Select([&](const CTriggerNode& r) {
             return r.GetNodeID() == nodeID && r.GetAlarmType() == alarmType;
         }))
        m_Rules.emplace_back(rule);
}

CAlarmTriggerIterator::CAlarmTriggerIterator(unsigned int nodeID, ULMO_ALARM_TYPE alarmType,
                                             ZORM_DEFINE::ALARM_TRIGGER_TYPE triggerType)
    : m_Cursor(0)
{
    for (const CONFIGPACK_STRUCT::_alarm_trigger_info& rule :
         CTriggerStore::Instance().Select([&](const CTriggerNode& r) {
             return r.GetNodeID() == nodeID && r.GetAlarmType() == alarmType &&
                    r.GetTriggerType() == triggerType;
         }))
        m_Rules.emplace_back(rule);
}

CAlarmTriggerIterator::CAlarmTriggerIterator(unsigned int nodeID, ULMO_ALARM_TYPE alarmType,
                                             ZORM_DEFINE::ALARM_TRIGGER_TYPE triggerType,
                                             unsigned int triggerNodeID, unsigned int para)
    : m_Cursor(0)
{
    for (const CONFIGPACK_STRUCT::_alarm_trigger_info& rule :
         CTriggerStore::Instance().Select([&](const CTriggerNode& r) {
             return r.GetNodeID() == nodeID && r.GetAlarmType() == alarmType &&
                    r.GetTriggerType() == triggerType && r.GetTriggerNodeID() == triggerNodeID &&
                    r.GetTriggerPara() == para;
         }))
        m_Rules.emplace_back(rule);
}

CAlarmTriggerIterator::~CAlarmTriggerIterator() {}

bool CAlarmTriggerIterator::HasNext() const
{
    return m_Cursor < m_Rules.size();
}

CTriggerNode* CAlarmTriggerIterator::GetNext()
{
    // The pointer goes into m_Rules, which does not grow after construction, so earlier results
    // stay valid. Calling this without HasNext is fine.
    return m_Cursor < m_Rules.size() ? &m_Rules[m_Cursor++] : nullptr;
}
