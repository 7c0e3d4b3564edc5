/*
 * Reads schemes and channel groups through the iterators of CCfgItem_DWellSolution and packs
 * changes to them as configuration blocks. Callers collect their blocks in one CConfigPack and
 * pass it to Submit() last, since the Add methods only fill the pack. No state is held here: each
 * look-up walks the configuration again.
 */
#include "CDwellStore.h"

#include "funcpage/CFuncPageWorkLayerWidget.h"

#include <CConfigPack.h>

namespace {

// Serves both iterator types, which need only HasNext() and GetNext() in common. Items are
// appended; what out already holds stays.
template <class Iter> void Collect(Iter& iter, std::vector<CDwellStore::Item>& out)
{
    while (iter.HasNext())
        out.push_back(iter.GetNext());
}

} // namespace

bool CDwellStore::Find(int type, unsigned int id, Item& out)
{
    std::vector<Item> found;
    // Every type other than DWELL_ITEM_TYPE_SOLUTION is looked up as a group.
    if (type == DWELL_ITEM_TYPE_SOLUTION) {
        CCfgItem_DWellSolution::CDWellSolutionIter iter(id);
        Collect(iter, found);
    } else {
        CCfgItem_DWellSolution::CDWellCHGroupIter iter(id);
        Collect(iter, found);
    }
    if (found.empty())
        return false;
    out = found.front();
    return true;
}

std::vector<CDwellStore::Item> CDwellStore::All(int type)
{
    std::vector<Item> all;
    if (type == DWELL_ITEM_TYPE_SOLUTION) {
        CCfgItem_DWellSolution::CDWellSolutionIter iter;
        Collect(iter, all);
    } else {
        CCfgItem_DWellSolution::CDWellCHGroupIter iter;
        Collect(iter, all);
    }
    return all;
}

// The comparison is case-sensitive, so "Door" and "door" may coexist. The entry exceptId is passed
// over and can therefore keep its own name.
bool CDwellStore::NameTaken(int type, const QString& name, unsigned int exceptId)
{
    for (const Item& item : All(type))
        if (item.m_dwItemID != exceptId && item.m_strItemName.compare(name) == 0)
            return true;
    return false;
}

void CDwellStore::AddInfoBlock(CConfigPack& pack, const _tagDWell_Item_Info& record, int operation)
{
    pack.AddArrayItemInfo(&record, 1, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DWELL_ITEM_INFO,
                          static_cast<CONFIGPACK_STRUCT::OPERATOR_TYPE>(operation), 0u, 1);
}

// To take group 7 out of scheme 3, pass parent 3, member 7 and OPERATOR_DELETE. The operation is
// cast unchecked, so it must be an OPERATOR_TYPE value.
void CDwellStore::AddRelateBlock(CConfigPack& pack, unsigned int parent, unsigned int member,
                                 int operation)
{
    _tagDWell_Item_Relate relate;
    relate.dwItemID = parent;
    relate.dwSubItemID = member;
    pack.AddArrayItemInfo(&relate, 1, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DWELL_ITEM_RELATE,
                          static_cast<CONFIGPACK_STRUCT::OPERATOR_TYPE>(operation), 0u, 1);
}

void CDwellStore::Submit(const CConfigPack& pack, CFuncPageWorkLayerWidget& page)
{
    page.CommitSettings(pack, true);
}
