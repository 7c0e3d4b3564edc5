/*
 * Holds dwell solutions and channel groups in one map keyed by item id, each with a name, a dwell
 * time and an ordered member list. Load and SaveTo convert the map from and to numbered ini
 * groups, in one pass per kind. UpdateData applies a pack block by block: info records add, change
 * or delete entries, relate records change their members, and one notice closes the update. The
 * iterators copy the matching entries at construction, so later updates do not reach them. No lock
 * is taken in this code.
 */
#include "CCfgItem_DWellSolution.h"

#include "CFieldText.h"
#include "CCfgItemIterator.h"
#include "CCfgLE32Array.h"
#include "Tessel.h"

#include <QDomDocument>
#include <QSettings>

#include <algorithm>
#include <cstring>

namespace {

const tuint32 ITEM_ID = 256;

// Ini names of the two kinds of entry.
struct DWellIniNames
{
    const char* infoGroup;
    const char* groupPrefix;
    const char* membersKey;
    const char* defaultName;
};

// Any type other than the solution type gets the group names. The tables are static, so the
// returned reference stays valid.
const DWellIniNames& IniNames(int nType)
{
    // These strings are the keys of existing ini files, the double underscore included; changing
    // one would make Load miss the entries already saved.
    static const DWellIniNames solution = {"SCHEME_DWELL__INFO", "SCHEME_DWELL_", "CHGROUPID",
                                           "DWellSolution"};
    static const DWellIniNames group = {"CH_GROUP_DWELL_INFO", "CH_GROUP_DWELL_", "CHID",
                                        "DWellCHGroup"};
    return nType == DWELL_ITEM_TYPE_SOLUTION ? solution : group;
}

} // namespace

CCfgItem_DWellSolution::CItemInfo::CItemInfo() : m_dwItemID(0), m_nItemType(0), m_nDWellTime(0)
{
}

CCfgItem_DWellSolution::CItemInfo::operator _tagDWell_Item_Info() const
{
    QV_ASSERT(IsDWellSolution() || IsDWellCHGroup());
    _tagDWell_Item_Info record;
    // Clears the whole record first, so padding and bytes not written below are zero. The member
    // list has no place in this record and is left out.
    std::memset(&record, 0, sizeof(record));
    record.dwItemID = m_dwItemID;
    CFieldText::Write(record.szItemName, m_strItemName);
    record.nDWellTime = m_nDWellTime;
    record.byItemType = static_cast<tuint8>(m_nItemType);
    return record;
}

CCfgItem_DWellSolution::CItemInfo CCfgItem_DWellSolution::CInfoIter::GetNext()
{
    QV_ASSERT(HasNext());
    // Past the end the caller gets an item with id 0, an id that neither Load nor an add puts into
    // the map.
    if (!HasNext())
        return CItemInfo();
    return m_Items[m_nCursor++];
}

// Copies the entries that pass both filters: nType 0 accepts either kind, and dwItemID counts only
// when bOneID is set. Asking for a solution by the id of a group therefore collects nothing.
void CCfgItem_DWellSolution::CInfoIter::Collect(int nType, bool bOneID, tuint32 dwItemID)
{
    const CCfgItem_DWellSolution* item = GetDWellCfgItem();
    if (!item)
        return;
    for (const auto& entry : item->m_ItemMap) {
        if (bOneID && entry.first != dwItemID)
            continue;
        if (nType != 0 && entry.second.m_nItemType != nType)
            continue;
        m_Items.push_back(entry.second);
    }
}

CCfgItem_DWellSolution::CDWellSolutionIter::CDWellSolutionIter()
{
    Collect(DWELL_ITEM_TYPE_SOLUTION, false, 0);
}

CCfgItem_DWellSolution::CDWellSolutionIter::CDWellSolutionIter(unsigned int dwItemID)
{
    Collect(DWELL_ITEM_TYPE_SOLUTION, true, dwItemID);
}

CCfgItem_DWellSolution::CDWellCHGroupIter::CDWellCHGroupIter()
{
    Collect(DWELL_ITEM_TYPE_GROUP, false, 0);
}

CCfgItem_DWellSolution::CDWellCHGroupIter::CDWellCHGroupIter(unsigned int dwItemID)
{
    Collect(DWELL_ITEM_TYPE_GROUP, true, dwItemID);
}

CCfgItem_DWellSolution::CDWellIter::CDWellIter(unsigned int dwItemID)
{
    // Type 0 finds the entry under this id whichever kind it is.
    Collect(0, true, dwItemID);
}

CCfgItem_DWellSolution::CCfgItem_DWellSolution()
{
}

CCfgItem_DWellSolution::~CCfgItem_DWellSolution()
{
}

// Returns the registered item, or null after an assertion when none is registered or it has
// another type; callers have to check for null. The item belongs to the configuration manager and
// must not be deleted through this pointer.
CCfgItem_DWellSolution* CCfgItem_DWellSolution::GetDWellCfgItem()
{
    CCfgItemIterator it(ITEM_ID);
    CCfgItem_DWellSolution* pDWellCfgItem =
        it.HasNext() ? dynamic_cast<CCfgItem_DWellSolution*>(it.GetNext()) : nullptr;
    QV_ASSERT(nullptr != pDWellCfgItem);
    return pDWellCfgItem;
}

bool CCfgItem_DWellSolution::GetItemInfo(QDomDocument&) const
{
    return false;
}

bool CCfgItem_DWellSolution::Load()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    if (!settings)
        return false;
    LoadGroups(*settings, DWELL_ITEM_TYPE_SOLUTION);
    LoadGroups(*settings, DWELL_ITEM_TYPE_GROUP);
    return true;
}

void CCfgItem_DWellSolution::LoadGroups(QSettings& settings, int nType)
{
    const DWellIniNames& names = IniNames(nType);
    const int count =
        ReadableGroupCount(settings, QLatin1String(names.groupPrefix),
                           QStringLiteral("%1/ItemNumber").arg(QLatin1String(names.infoGroup)));
    // Groups are numbered from 0 without gaps: a count of 2 reads SCHEME_DWELL_0 and
    // SCHEME_DWELL_1 for solutions. The number is only a position in the file; the entry's
    // identity is its ItemID.
    for (int i = 0; i < count; ++i) {
        const QString group = QLatin1String(names.groupPrefix) + QString::number(i);
        settings.beginGroup(group);
        CItemInfo info;
        const bool idOk = ParseItemID(settings.value(QStringLiteral("ItemID")), info.m_dwItemID);
        if (!idOk) {
            // The group has to be closed before moving on. Otherwise the next beginGroup would
            // nest, and the keys would be looked for under SCHEME_DWELL_0/SCHEME_DWELL_1.
            settings.endGroup();
            LogIniSkip(
                QStringLiteral("group %1 skipped: ItemID missing, unreadable or 0").arg(group));
            continue;
        }
        // The kind is not stored as a value; the prefix of the group tells it.
        info.m_nItemType = nType;
        info.m_strItemName =
            settings.value(QStringLiteral("ItemName"), QLatin1String(names.defaultName)).toString();
        // The dwell packs carry 16 bits; a dwell of 0 s would never turn.
        info.m_nDWellTime = ReadIntIn(settings, QStringLiteral("DWellTime"), 60, 1, 65535);
        // The count only says whether members are stored; the byte length says how many.
        if (settings.value(QStringLiteral("ItemNumber"), 0).toInt() != 0) {
            const std::vector<tuint32> members = CCfgLE32Array::Unpack(
                settings.value(QLatin1String(names.membersKey)).toByteArray());
            info.m_ItemList.assign(members.begin(), members.end());
        }
        settings.endGroup();
        // insert keeps an entry that already has this id, so the first of two duplicates stays.
        // Solutions are loaded before groups, so a solution wins over a group with the same id.
        m_ItemMap.insert(std::make_pair(info.m_dwItemID, info));
    }
}

bool CCfgItem_DWellSolution::SaveTo(QSettings& settings)
{
    SaveGroups(settings, DWELL_ITEM_TYPE_SOLUTION);
    SaveGroups(settings, DWELL_ITEM_TYPE_GROUP);
    return true;
}

void CCfgItem_DWellSolution::SaveGroups(QSettings& settings, int nType) const
{
    const DWellIniNames& names = IniNames(nType);
    int written = 0;
    for (const auto& entry : m_ItemMap) {
        const CItemInfo& info = entry.second;
        if (info.m_nItemType != nType)
            continue;
        QV_ASSERT(info.m_dwItemID != 0);
        // written counts the entries of this kind only. With a solution, a group and another
        // solution in the map, the solutions get numbers 0 and 1, the unbroken run that LoadGroups
        // walks.
        settings.beginGroup(QLatin1String(names.groupPrefix) + QString::number(written));
        // Channel groups keep their ids as signed 32-bit numbers in the file.
        if (nType == DWELL_ITEM_TYPE_SOLUTION)
            settings.setValue(QStringLiteral("ItemID"), info.m_dwItemID);
        else
            settings.setValue(QStringLiteral("ItemID"), static_cast<tint32>(info.m_dwItemID));
        settings.setValue(QStringLiteral("ItemName"), info.m_strItemName);
        settings.setValue(QStringLiteral("DWellTime"), info.m_nDWellTime);
        // An empty list writes no member key; its ItemNumber of 0 tells LoadGroups not to read
        // one, even if the file still has it.
        if (!info.m_ItemList.empty()) {
            const std::vector<tuint32> members(info.m_ItemList.begin(), info.m_ItemList.end());
            settings.setValue(QLatin1String(names.membersKey), CCfgLE32Array::Pack(members));
        }
        settings.setValue(QStringLiteral("ItemNumber"), static_cast<int>(info.m_ItemList.size()));
        settings.endGroup();
        ++written;
    }
    // Written even when it is 0, so a kind whose last entry was deleted does not keep its old
    // count.
    settings.setValue(QStringLiteral("%1/ItemNumber").arg(QLatin1String(names.infoGroup)), written);
}

bool CCfgItem_DWellSolution::UpdateData(const CConfigPack& pack)
{
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetConfigDataList(blocks);
    // Carries the id of the newest created entry from one block to the next within this call. If
    // an info record with id 0 is given the new id 57, relate records that add members with id 0
    // later in the same pack go to entry 57.
    tuint32 dwLastNewID = 0;
    bool bChanged = false;
    for (const CConfigPack::_data_block_info& block : blocks) {
        CExplainBlock head(block);
        const tuint64 itemID = head.GetItemHead().itemID;
        const int operation = head.GetItemHead().operatorType;
        if (itemID != CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DWELL_ITEM_INFO &&
            itemID != CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DWELL_ITEM_RELATE)
            continue;
        // The range test relies on ADD having the lowest and MODIFY the highest number of the
        // three operations.
        if (operation < CONFIGPACK_STRUCT::OPERATOR_ADD ||
            operation > CONFIGPACK_STRUCT::OPERATOR_MODIFY) {
            QV_ASSERT(!"dwell block with an unknown operation");
            continue;
        }
        // Set once a block is accepted, whatever becomes of its records, so a notice can follow
        // even if no entry changed.
        bChanged = true;
        if (itemID == CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DWELL_ITEM_INFO) {
            ReadBlockRecords<_tagDWell_Item_Info>(block,
                                                  [&](const _tagDWell_Item_Info& record, int op) {
                                                      ApplyInfoRecord(record, op, dwLastNewID);
                                                  });
        } else {
            ReadBlockRecords<_tagDWell_Item_Relate>(
                block, [&](const _tagDWell_Item_Relate& record, int op) {
                    ApplyRelateRecord(record, op, dwLastNewID);
                });
        }
    }
    // One notice for the whole pack, sent after the last block, so receivers do not read a new
    // entry whose members are still to come.
    if (bChanged) {
        QDomDocument doc;
        doc.setContent(QStringLiteral("<root><Operator>UpdateCompleted</Operator>"
                                      "<Info_Type>DWell_Solution</Info_Type></root>"));
        SendNotice(doc);
    }
    return true;
}

void CCfgItem_DWellSolution::ApplyInfoRecord(const _tagDWell_Item_Info& record, int operation,
                                             tuint32& dwLastNewID)
{
    const tuint32 id = static_cast<tuint32>(record.dwItemID);
    switch (operation) {
    case CONFIGPACK_STRUCT::OPERATOR_ADD: {
        // An entry of another type would match neither pass of SaveTo and be lost at the next
        // save.
        if (record.byItemType != DWELL_ITEM_TYPE_SOLUTION &&
            record.byItemType != DWELL_ITEM_TYPE_GROUP) {
            DEBUG_ABNORMAL("dwell add refused: the item type is neither scheme nor group\n");
            break;
        }
        CItemInfo info;
        info.m_dwItemID = id;
        // Id 0 asks for a new entry. The id comes from TESSEL_GetNodeIDValue, and a 0 from there
        // refuses the add, since 0 would not be read back by LoadGroups.
        if (id == 0) {
            info.m_dwItemID = TESSEL_GetNodeIDValue();
            if (info.m_dwItemID == 0) {
                DEBUG_ABNORMAL("dwell add refused: no new node id could be had\n");
                break;
            }
            // Only ids generated here are remembered; an add that brings its own id leaves the
            // earlier value in place.
            dwLastNewID = info.m_dwItemID;
        }
        info.m_nItemType = record.byItemType;
        info.m_strItemName = CFieldText::Read(record.szItemName);
        info.m_nDWellTime = static_cast<int>(record.nDWellTime);
        // Adding an id that already exists changes nothing: the old name, dwell time and members
        // stay.
        m_ItemMap.insert(std::make_pair(info.m_dwItemID, info));
        break;
    }
    case CONFIGPACK_STRUCT::OPERATOR_DELETE:
        // The entry goes together with its own member list; the lists of other entries are not
        // searched for its id.
        m_ItemMap.erase(id);
        break;
    case CONFIGPACK_STRUCT::OPERATOR_MODIFY: {
        // A modify changes the name and the dwell time but keeps the type and the members. An
        // unknown id is ignored, not created.
        auto found = m_ItemMap.find(id);
        if (found != m_ItemMap.end()) {
            found->second.m_strItemName = CFieldText::Read(record.szItemName);
            found->second.m_nDWellTime = static_cast<int>(record.nDWellTime);
        }
        break;
    }
    default:
        break;
    }
}

void CCfgItem_DWellSolution::ApplyRelateRecord(const _tagDWell_Item_Relate& record, int operation,
                                               tuint32 dwLastNewID)
{
    tuint32 id = static_cast<tuint32>(record.dwItemID);
    const tuint32 member = static_cast<tuint32>(record.dwSubItemID);
    // Only an add may leave the id open. If the pack has created no entry so far, dwLastNewID is
    // still 0, the lookup below finds nothing and the record is dropped.
    if (operation == CONFIGPACK_STRUCT::OPERATOR_ADD && id == 0)
        id = dwLastNewID;
    auto found = m_ItemMap.find(id);
    if (found == m_ItemMap.end())
        return;
    std::list<tuint32>& members = found->second.m_ItemList;
    // The search keeps an add from entering a member twice. New members go to the end, so the list
    // keeps the order in which they came. A modify falls through both branches and leaves the list
    // alone.
    auto pos = std::find(members.begin(), members.end(), member);
    if (operation == CONFIGPACK_STRUCT::OPERATOR_ADD) {
        if (pos == members.end())
            members.push_back(member);
    } else if (operation == CONFIGPACK_STRUCT::OPERATOR_DELETE) {
        if (pos != members.end())
            members.erase(pos);
    }
}
