#include "LocalSettingStore.h"

#include "config/CCfgItemIterator.h"
#include "config/CConfigItemBase.h"
#include "config/CLocalConfigManager.h"

bool LocalSettingStore::ReadItem(unsigned int itemId, QDomDocument& doc)
{
    CCfgItemIterator items(itemId);
    CConfigItemBase* item = items.HasNext() ? items.GetNext() : nullptr;
    return item && item->GetItemInfo(doc);
}

bool LocalSettingStore::ElementText(const QDomDocument& doc, const char* name, QString& text)
{
    const QDomNodeList nodes = doc.elementsByTagName(QString::fromLatin1(name));
    if (nodes.isEmpty())
        return false;
    const QDomNode node = nodes.item(0);
    // The items write either a child text node or the element's own node value.
    text = node.hasChildNodes() ? node.toElement().text() : node.nodeValue();
    return true;
}

bool LocalSettingStore::FitsField(const QString& text, int size)
{
    return text.toUtf8().size() < size;
}

void LocalSettingStore::Apply(CConfigPack& pack, bool saveAll)
{
    CLocalConfigManager* manager = CLocalConfigManager::GetInstance();
    manager->Update(&pack);
    if (saveAll)
        manager->SaveAllConfig();
}
