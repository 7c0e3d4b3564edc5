// The schedule store behind the SCHE_ functions: schedule names (item 520) and time sections
// (item 519) as the database keeps them, and the update observers.
//
// Threads: Apply runs on whichever thread hands over a pack; iterators snapshot under the data
// lock. Observers are called after the data lock is released (CUpdateObserverList). Lock
// order: observer list lock, then data lock.
#pragma once

#include "CSchedule.h"
#include "CUpdateObserverList.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

class CConfigPack;
class CExplainBlock;

class CScheduleStore : public CCfgObservable_No_Operator
{
public:
    typedef std::shared_ptr<const CSchedule> SchedulePtr;

    static CScheduleStore& Instance();

    // Forgets every schedule and observer.
    void Clear();
    // Applies the 519 and 520 blocks in pack order; tells the observers when anything changed.
    void Apply(const CConfigPack& pack);

    std::vector<SchedulePtr> All() const;
    std::vector<SchedulePtr> ByID(unsigned int id) const;
    void AppendAll(CConfigPack& pack) const;

    void AddObserver(CUpdateCfgPack_No_Operator* observer);
    void DelObserver(CUpdateCfgPack_No_Operator* observer);

private:
    typedef std::vector<CONFIGPACK_STRUCT::_schedule_time_section> Sections;

    CScheduleStore();
    // Each returns true when the store changed; the caller holds the data lock.
    bool ApplyNameBlock(CExplainBlock& block);
    bool ApplySectionBlock(CExplainBlock& block);
    // Publishes the schedule anew from its name and sections, or withdraws it without a name.
    void Republish(unsigned int id);

    mutable std::mutex m_Lock;
    std::map<unsigned int, std::string> m_Names;
    std::map<unsigned int, Sections> m_Sections;
    std::map<unsigned int, SchedulePtr> m_Published;

    CUpdateObserverList m_Observers;
};
