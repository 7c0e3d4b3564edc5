/*
 * Reads one local settings item as XML, picks texts out of it, and hands a filled pack to the
 * current save path, reporting whether it was stored.
 */
#include "LocalSettingStore.h"

#include "config/CCfgItemIterator.h"
#include "config/CConfigItemBase.h"
#include "funcpage/CSavePath.h"

bool LocalSettingStore::ReadItem(unsigned int itemId, QDomDocument& doc)
{
    CCfgItemIterator items(itemId);
    CConfigItemBase* item = items.HasNext() ? items.GetNext() : nullptr;
    return item && item->GetItemInfo(doc);
}

bool LocalSettingStore::ElementText(const QDomDocument& doc, const char* name, QString& text)
{
    // When no element has the name, text keeps the value the caller gave it.
    const QDomNodeList nodes = doc.elementsByTagName(QString::fromLatin1(name));
    if (nodes.isEmpty())
        return false;
    const QDomNode node = nodes.item(0);
    // The items write either a child text node or the element's own node value.
    text = node.hasChildNodes() ? node.toElement().text() : node.nodeValue();
    return true;
}

bool LocalSettingStore::Store(const CConfigPack& pack, bool saveAll)
{
    // Starts as false, so a save that gives no answer before Save returns counts as not stored.
    bool stored = false;
    CSavePath::Current().Settings().Save(
        pack, saveAll, CSaveAnswer([&stored](const CSaveOutcome& outcome) { stored = outcome.Stored(); }));
    return stored;
}

bool LocalSettingStore::FitsField(const QString& text, int size)
{
    // Counts UTF-8 bytes, not characters: size 32 admits 31 bytes, and "é" takes two of them.
    return text.toUtf8().size() < size;
}
