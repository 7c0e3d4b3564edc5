// How the settings pages read and store one local settings item: the item's XML description,
// and a pack with one "modify" block that the page stores in the local settings through the
// save path (CFuncPageWorkLayerWidget::CommitSettings): applied on the GUI thread, followed
// (for all but the log page) by a write of every item to "AppBasicCfg.ini", a write that fails
// being said (for the log page: a file that write could not take now); then the page returns
// to its group.
#pragma once

#include "funcpage/CFuncPageWorkLayerWidget.h"

#include "CConfigPack.h"
#include "ConfigPackStruct.h"

#include <QDomDocument>
#include <QString>

class LocalSettingStore
{
public:
    // The item's description; false when there is no item or it gives none.
    static bool ReadItem(unsigned int itemId, QDomDocument& doc);
    // The text of the first element of that name (text node or node value); false when absent.
    static bool ElementText(const QDomDocument& doc, const char* name, QString& text);

    // The page's save of the record; the page returns to its group.
    template <typename T>
    static void Store(CFuncPageWorkLayerWidget& page, const T& record, unsigned long blockId,
                      bool saveAll)
    {
        CConfigPack pack;
        Fill(pack, record, blockId);
        page.CommitSettings(pack, saveAll);
    }
    // The same without a page: true when the record is in force and, when asked, written.
    template <typename T>
    static bool Store(const T& record, unsigned long blockId, bool saveAll)
    {
        CConfigPack pack;
        Fill(pack, record, blockId);
        return Store(pack, saveAll);
    }

    // Whether text fits a fixed field of size bytes with its terminating NUL.
    static bool FitsField(const QString& text, int size);

private:
    template <typename T> static void Fill(CConfigPack& pack, const T& record, unsigned long blockId)
    {
        pack.AddArrayItemInfo(&record, 1, blockId, CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
    }
    static bool Store(const CConfigPack& pack, bool saveAll);
};
