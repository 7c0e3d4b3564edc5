// What the scheme and channel-group pages share about the dwell item: look-ups by kind, the
// name rules, the blocks they write and the submission (the page's save into the local
// settings: applied in memory, then the ini file written). GUI thread only.
#pragma once

#include "config/CCfgItem_DWellSolution.h"

#include <QString>

class CConfigPack;
class CFuncPageWorkLayerWidget;

class CDwellStore
{
public:
    typedef CCfgItem_DWellSolution::CItemInfo Item;

    // The entry of that kind (DWELL_ITEM_TYPE_SOLUTION or DWELL_ITEM_TYPE_GROUP); false when
    // there is none (out left as it was).
    static bool Find(int type, unsigned int id, Item& out);
    // Every entry of that kind, ascending id.
    static std::vector<Item> All(int type);
    // True when an entry of that kind other than exceptId bears exactly this name.
    static bool NameTaken(int type, const QString& name, unsigned int exceptId);

    // One block each: 0x20006 (88-byte record) and 0x20007 ({parent, member}).
    static void AddInfoBlock(CConfigPack& pack, const _tagDWell_Item_Info& record, int operation);
    static void AddRelateBlock(CConfigPack& pack, unsigned int parent, unsigned int member,
                               int operation);

    // The page stores the pack in the local settings and writes "AppBasicCfg.ini", then
    // returns to its group. When the file cannot be written an error box over the page says so
    // first; the change stays applied in memory (the shell writes the file again at exit).
    static void Submit(const CConfigPack& pack, CFuncPageWorkLayerWidget& page);
};
