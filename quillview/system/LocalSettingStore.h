// How the settings pages read and store one local settings item: the item's XML description,
// and a pack with one "modify" block handed to the local configuration manager on the GUI
// thread, followed (for all but the log page) by a write of every item to "AppBasicCfg.ini".
#pragma once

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

    template <typename T>
    static void Store(const T& record, unsigned long blockId, bool saveAll)
    {
        CConfigPack pack;
        pack.AddArrayItemInfo(&record, 1, blockId, CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
        Apply(pack, saveAll);
    }

    // Whether text fits a fixed field of size bytes with its terminating NUL.
    static bool FitsField(const QString& text, int size);

private:
    static void Apply(CConfigPack& pack, bool saveAll);
};
