// One alarm linkage rule in the engine: its own copy of the rule, the alarm input (state
// machine) and the output the factory made for it, and the queue of state changes the
// transport reported since the last tick. Equal rules reported more than once share one alarm,
// which counts them.
//
// Threads: AlarmIn on the transport's threads (a locked append); Timer on the alarm timer
// thread; construction and destruction on the thread that changes rules. The alarm's lock
// guards the queue, the input and the output; it comes after the manager's lock and before the
// output's.
#pragma once

#include "AlarmStateInfo.h"

#include "CLock.h"
#include "CTriggerNode.h"

#include <deque>

class CAlarmAbstractFactory;
class CAlarmIn;
class CAlarmOut;

class CAlarm
{
public:
    // Makes the output and the input through the factory. When the factory has both, the
    // output's Action runs once and the input starts in NO with the release delay; otherwise
    // the alarm is not valid and nothing else happens.
    CAlarm(const CTriggerNode& rule, CAlarmAbstractFactory* factory);
    // Empties the queue, quits the input (closing an open output) and hands the output back
    // to the factory.
    virtual ~CAlarm();
    CAlarm(const CAlarm&) = delete;
    CAlarm& operator=(const CAlarm&) = delete;

    bool IsValid() const { return m_pAlarmIn != nullptr; }
    const CTriggerNode& GetRule() const { return m_Rule; }

    // Queues a state change for the next tick.
    void AlarmIn(signed char on, const _net_alarm_state_info& info);
    // One tick: the release delay first, then the queued changes in arrival order.
    void Timer(unsigned int elapsed);

    // Node id, alarm type, trigger kind, trigger node and parameter equal; the rule's id does
    // not count.
    bool operator==(const CTriggerNode& rule) const;

    // How many equal rules the alarm stands for.
    int AddRule() { return ++m_nRuleCount; }
    int DropRule() { return --m_nRuleCount; }

    // The units of the release delay every rule's input gets (the tick counts 500 at a time).
    static const unsigned int RELEASE_DELAY = 5;

private:
    struct Pending
    {
        signed char on;
        _net_alarm_state_info info;
    };

    CAlarmIn* m_pAlarmIn;
    CAlarmOut* m_pAlarmOut;
    CTriggerNode m_Rule;
    CLock m_Lock;
    std::deque<Pending> m_Queue;
    CAlarmAbstractFactory* m_pFactory;
    int m_nRuleCount;
};
