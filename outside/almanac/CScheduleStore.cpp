/*
 * Keeps names and sections, which arrive in separate blocks, in two raw maps, and derives from
 * them a third map of finished schedules, the one readers are served from. Apply walks a pack
 * under the data lock; the block handlers edit the raw maps and call Republish for the ids they
 * touch; observers are told once at the end. Reads copy shared pointers under the same lock, so a
 * snapshot stays intact while later packs are applied. Code that edits a raw map must republish
 * the id, or readers keep the old schedule.
 */
#include "CScheduleStore.h"

#include "CConfigPack.h"
#include "CUtf8Text.h"
#include "ConfigPackItemID.h"

#include <cstring>
#include <set>

using namespace CONFIGPACK_STRUCT;

namespace {

const unsigned int SECTION_ITEM = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SCHEDULE_TIME_SECTION;
const unsigned int NAME_ITEM = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_SCHEDULE_NAME;

// A delete block of either item lists u32 schedule ids.
std::vector<unsigned int> DeletedIDs(CExplainBlock& block)
{
    std::vector<unsigned int> ids;
    while (const tuint32* id = block.GetNext<tuint32>())
        ids.push_back(*id);
    return ids;
}

} // namespace

CScheduleStore& CScheduleStore::Instance()
{
    static CScheduleStore store;
    return store;
}

CScheduleStore::CScheduleStore() : m_Observers(this) {}

void CScheduleStore::Clear()
{
    m_Observers.Clear();
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Names.clear();
    m_Sections.clear();
    m_Published.clear();
}

void CScheduleStore::Apply(const CConfigPack& pack)
{
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetConfigDataList(blocks);
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (const CConfigPack::_data_block_info& info : blocks) {
            CExplainBlock block(info);
            const tuint64 item = block.GetItemHead().itemID;
            // The handler call stands left of the || so that it runs even when an earlier block
            // has already set changed.
            if (item == NAME_ITEM)
                changed = ApplyNameBlock(block) || changed;
            else if (item == SECTION_ITEM)
                changed = ApplySectionBlock(block) || changed;
        }
    }
    // The inner scope has released the data lock by now. It is not recursive, so an observer that
    // makes an iterator from its callback would otherwise deadlock.
    if (changed)
        m_Observers.Notify();
}

bool CScheduleStore::ApplyNameBlock(CExplainBlock& block)
{
    const tuint16 operation = block.GetItemHead().operatorType;
    bool changed = false;
    if (operation == OPERATOR_DELETE) {
        // A schedule's sections do not outlive it.
        for (unsigned int id : DeletedIDs(block)) {
            // Only the name counts as a change: sections without a name were never published, so
            // dropping them alters nothing a reader sees.
            changed = m_Names.erase(id) != 0 || changed;
            m_Sections.erase(id);
            Republish(id);
        }
        return changed;
    }
    if (operation != OPERATOR_ADD && operation != OPERATOR_MODIFY)
        return false;
    while (const _schedule_name* record = block.GetNext<_schedule_name>()) {
        const unsigned int id = static_cast<unsigned int>(record->itemID);
        if (id == 0)
            continue;
        // strnlen stops at the field's size, so a name that fills it without a terminator is not
        // read past its end.
        m_Names[id] = std::string(record->name, strnlen(record->name, sizeof(record->name)));
        Republish(id);
        changed = true;
    }
    return changed;
}

bool CScheduleStore::ApplySectionBlock(CExplainBlock& block)
{
    const tuint16 operation = block.GetItemHead().operatorType;
    bool changed = false;
    if (operation == OPERATOR_DELETE) {
        for (unsigned int id : DeletedIDs(block)) {
            changed = m_Sections.erase(id) != 0 || changed;
            Republish(id);
        }
        return changed;
    }
    if (operation != OPERATOR_ADD && operation != OPERATOR_MODIFY)
        return false;
    // A modify replaces the sections of every schedule it names.
    std::set<unsigned int> replaced;
    std::set<unsigned int> touched;
    while (const _schedule_time_section* section = block.GetNext<_schedule_time_section>()) {
        const unsigned int id = static_cast<unsigned int>(section->itemID);
        if (id == 0)
            continue;
        // insert().second is true only at an id's first record in this block: for ids 5, 5, 7 the
        // old sections of 5 are cleared once and both new ones kept.
        if (operation == OPERATOR_MODIFY && replaced.insert(id).second)
            m_Sections[id].clear();
        // Noted before the usability test: a modify whose sections are all passed over has still
        // cleared the old ones and must be republished.
        touched.insert(id);
        // The week editor cannot show a section outside one day; such a record is passed over.
        if (CSchedule::IsUsableSection(*section))
            m_Sections[id].push_back(*section);
    }
    for (unsigned int id : touched)
        Republish(id);
    changed = !touched.empty();
    return changed;
}

// Sections that come before their name wait in m_Sections unpublished; the name's arrival
// publishes them, so either block order works.
void CScheduleStore::Republish(unsigned int id)
{
    const auto name = m_Names.find(id);
    if (name == m_Names.end()) {
        m_Published.erase(id);
        return;
    }
    const auto sections = m_Sections.find(id);
    // A new object replaces the map entry instead of editing the old one, which iterators may
    // still be reading without the lock.
    m_Published[id] = std::make_shared<const CSchedule>(
        id, name->second, sections == m_Sections.end() ? Sections() : sections->second);
}

std::vector<CScheduleStore::SchedulePtr> CScheduleStore::All() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    std::vector<SchedulePtr> out;
    for (const auto& entry : m_Published)
        out.push_back(entry.second);
    return out;
}

std::vector<CScheduleStore::SchedulePtr> CScheduleStore::ByID(unsigned int id) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto it = m_Published.find(id);
    return it == m_Published.end() ? std::vector<SchedulePtr>()
                                   : std::vector<SchedulePtr>(1, it->second);
}

void CScheduleStore::AppendAll(CConfigPack& pack) const
{
    std::list<_schedule_name> names;
    std::list<_schedule_time_section> sections;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (const auto& entry : m_Published) {
            _schedule_name name;
            std::memset(&name, 0, sizeof(name));
            name.itemID = entry.first;
            CUtf8Text::CopyIn(name.name, entry.second->GetName().c_str());
            names.push_back(name);
            for (const _schedule_time_section& section : entry.second->GetSections())
                sections.push_back(section);
        }
    }
    pack.AddListItemInfo(names, NAME_ITEM, OPERATOR_ADD, 0);
    pack.AddListItemInfo(sections, SECTION_ITEM, OPERATOR_ADD, 0);
}

void CScheduleStore::AddObserver(CUpdateCfgPack_No_Operator* observer)
{
    m_Observers.Add(observer);
}

void CScheduleStore::DelObserver(CUpdateCfgPack_No_Operator* observer)
{
    m_Observers.Remove(observer);
}
