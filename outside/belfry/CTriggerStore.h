// The alarm trigger rules (item 1539) as the database keeps them: the seven stored fields of
// each rule, in the order the rules arrived, and the observers told of every change.
//
// Threads: any. Lock order: the observer lock (recursive), then the data lock. Apply holds the
// observer lock from the change until its observers have been called, so observers hear the
// changes of two packs in the order the store made them; the data lock is released before
// any observer runs.
#pragma once

#include "CTriggerNode.h"
#include "DatabaseRecords.h"

#include <functional>
#include <mutex>
#include <vector>

class CConfigPack;
class CTrigggerUpdate;

class CTriggerStore
{
public:
    static CTriggerStore& Instance();

    void SetNodeType(unsigned int nodeType);
    // Forgets every rule and observer.
    void Clear();
    // An add appends each rule; a delete removes every rule equal to it in all stored fields;
    // a modify, which names a rule by all its fields, changes nothing (as in the database).
    // Then each observer hears of every rule added and removed, in that order, and, when
    // anything changed, TriggerUpdateCompleted.
    void Apply(const CConfigPack& pack);
    void AppendAll(CConfigPack& pack) const;
    // Copies of the rules the filter accepts, in arrival order.
    std::vector<CONFIGPACK_STRUCT::_alarm_trigger_info> Select(
        const std::function<bool(const CTriggerNode&)>& filter) const;

    // Registers (again: moved to the end) or removes an observer; no call reaches an observer
    // after its removal has returned.
    void AddObserver(CTrigggerUpdate* observer);
    void DelObserver(CTrigggerUpdate* observer);

    // The rule as the database stores it: ids in 32 bits, reserved bytes zero.
    static CONFIGPACK_STRUCT::_alarm_trigger_info Stored(
        const CONFIGPACK_STRUCT::_alarm_trigger_info& rule);

private:
    CTriggerStore() : m_dwNodeType(0) {}

    std::recursive_mutex m_ObserverLock;
    std::vector<CTrigggerUpdate*> m_Observers;
    mutable std::mutex m_Lock;
    std::vector<CONFIGPACK_STRUCT::_alarm_trigger_info> m_Rules;
    unsigned int m_dwNodeType;
};
