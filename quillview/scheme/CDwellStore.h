// What the scheme and channel-group pages share about the dwell item: look-ups by kind, the
// name rules, the blocks they write and the submission (applied in memory, then the ini file
// written). No widget but the error box of a failed write; GUI thread only.
#pragma once

#include "config/CCfgItem_DWellSolution.h"

#include <QString>

class CConfigPack;
class QWidget;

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

    // Hands the pack to the local configuration and writes "AppBasicCfg.ini". When the file
    // cannot be written an error box over the page says so and false is returned; the change
    // stays applied in memory (the shell writes the file again at exit).
    static bool Submit(CConfigPack& pack, QWidget* page);
};
