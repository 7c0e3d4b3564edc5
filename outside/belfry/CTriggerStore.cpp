/*
 * Holds the trigger rules and their observers for the process. Apply turns the trigger blocks of a
 * pack into changes to m_Rules, notes each change, and afterwards reports them to the observers.
 * m_Lock guards the rules and m_ObserverLock the observer list; where both are needed, the
 * observer lock is taken first. Readers get copies, so they need no lock once AppendAll or Select
 * has returned.
 */
#include "CTriggerStore.h"

#include "CConfigPack.h"
#include "CTrigggerUpdate.h"
#include "ConfigPackItemID.h"

#include <algorithm>
#include <cstring>
#include <list>

using namespace CONFIGPACK_STRUCT;

namespace {

const unsigned int TRIGGER_ITEM = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_TRIGGER;

// Compares raw bytes, padding included, so both sides must come from Stored, which zeroes the
// record before filling it.
bool Same(const _alarm_trigger_info& a, const _alarm_trigger_info& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

struct Change
{
    bool added;
    _alarm_trigger_info rule;
};

} // namespace

CTriggerStore& CTriggerStore::Instance()
{
    static CTriggerStore store;
    return store;
}

void CTriggerStore::SetNodeType(unsigned int nodeType)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_dwNodeType = nodeType;
}

void CTriggerStore::Clear()
{
    // Same lock order as in Apply; the reverse order could deadlock with it.
    std::lock_guard<std::recursive_mutex> observers(m_ObserverLock);
    m_Observers.clear();
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Rules.clear();
    m_dwNodeType = 0;
}

_alarm_trigger_info CTriggerStore::Stored(const _alarm_trigger_info& rule)
{
    _alarm_trigger_info stored;
    // Fields not copied below stay zero, so they play no part when a delete looks for equal rules.
    std::memset(&stored, 0, sizeof(stored));
    stored.indexID = static_cast<tuint32>(rule.indexID);
    stored.aduNodeID = static_cast<tuint32>(rule.aduNodeID);
    stored.nodeID = static_cast<tuint32>(rule.nodeID);
    stored.alarmType = rule.alarmType;
    stored.triggerType = rule.triggerType;
    stored.triggerInfo1 = static_cast<tuint32>(rule.triggerInfo1);
    stored.triggerInfo2 = static_cast<tuint32>(rule.triggerInfo2);
    return stored;
}

void CTriggerStore::Apply(const CConfigPack& pack)
{
    // Held until the last observer has been called, so a DelObserver on another thread waits for
    // the delivery to finish.
    std::lock_guard<std::recursive_mutex> observers(m_ObserverLock);
    // Changes are collected first and reported after m_Lock is released. That lock is not
    // recursive, so an observer that reads the store from its callback would otherwise deadlock.
    std::vector<Change> changes;
    {
        CBlockInfoIterator blocks(pack, static_cast<int>(TRIGGER_ITEM));
        std::lock_guard<std::mutex> guard(m_Lock);
        while (blocks.HasNext()) {
            CExplainBlock block(blocks.GetNext());
            const tuint16 operation = block.GetItemHead().operatorType;
            while (const _alarm_trigger_info* rule = block.GetNext<_alarm_trigger_info>()) {
                const _alarm_trigger_info stored = Stored(*rule);
                if (operation == OPERATOR_ADD) {
                    m_Rules.push_back(stored);
                    changes.push_back({true, stored});
                } else if (operation == OPERATOR_DELETE) {
                    // Partitioning keeps the removed rules intact at the end, where they can be
                    // reported, and keeps the others in arrival order. Deleting A from A B A C
                    // gives B C A A: two removals are noted and B C remains.
                    const auto gone =
                        std::stable_partition(m_Rules.begin(), m_Rules.end(),
                                              [&](const _alarm_trigger_info& r) {
                                                  return !Same(r, stored);
                                              });
                    for (auto it = gone; it != m_Rules.end(); ++it)
                        changes.push_back({false, *it});
                    m_Rules.erase(gone, m_Rules.end());
                }
            }
        }
    }
    if (changes.empty())
        return;
    // Observers may remove themselves or others from inside a call (the lock is recursive);
    // one that has gone hears nothing more.
    const std::vector<CTrigggerUpdate*> targets = m_Observers;
    // Looks in the live list before each call, because a callback may have removed an observer
    // that is still in targets. Only the pointer is compared, so one whose object is gone is not
    // touched.
    auto registered = [this](CTrigggerUpdate* observer) {
        return std::find(m_Observers.begin(), m_Observers.end(), observer) != m_Observers.end();
    };
    for (CTrigggerUpdate* observer : targets) {
        for (const Change& change : changes) {
            if (!registered(observer))
                break;
            // The node lives for this one call; an observer that wants to keep the rule has to
            // copy it.
            CTriggerNode rule(change.rule);
            if (change.added)
                observer->AddAlarmTrigger(&rule);
            else
                observer->DelAlarmTrigger(&rule);
        }
        if (registered(observer))
            observer->TriggerUpdateCompleted();
    }
}

void CTriggerStore::AppendAll(CConfigPack& pack) const
{
    std::list<_alarm_trigger_info> rules;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Copied under the lock so that the pack is filled without holding it.
        rules.assign(m_Rules.begin(), m_Rules.end());
    }
    pack.AddListItemInfo(rules, TRIGGER_ITEM, OPERATOR_ADD, 0);
}

std::vector<_alarm_trigger_info> CTriggerStore::Select(
    const std::function<bool(const CTriggerNode&)>& filter) const
{
    std::vector<_alarm_trigger_info> out;
    // The filter runs with the lock held and must not call back into the store.
    std::lock_guard<std::mutex> guard(m_Lock);
    for (const _alarm_trigger_info& rule : m_Rules)
        if (filter(CTriggerNode(rule)))
            out.push_back(rule);
    return out;
}

void CTriggerStore::AddObserver(CTrigggerUpdate* observer)
{
    if (observer == nullptr)
        return;
    std::lock_guard<std::recursive_mutex> guard(m_ObserverLock);
    // Removing first keeps an observer from being listed, and called, twice. One added from inside
    // a callback is not in that delivery's targets and hears the next change.
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer),
                      m_Observers.end());
    m_Observers.push_back(observer);
}

void CTriggerStore::DelObserver(CTrigggerUpdate* observer)
{
    // A callback can get here on its own thread because the lock is recursive.
    std::lock_guard<std::recursive_mutex> guard(m_ObserverLock);
    m_Observers.erase(std::remove(m_Observers.begin(), m_Observers.end(), observer),
                      m_Observers.end());
}
