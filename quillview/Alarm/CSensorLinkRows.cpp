/*
 * Builds, finds and removes the channel rows of a linkage list. The node id stored in column 0 is
 * the row's identity: AddItemToList writes it, and deleting or listing rows reads it back through
 * ItemChannelID, so the shown texts are never parsed.
 */
#include "CSensorLinkRows.h"

#include "device/CAreaHelper.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"

#include <QTreeWidget>

QString CSensorLinkRows::AreaNameOf(unsigned int nodeId)
{
    // Kept outside the block so that the node's lookup ends before the parent's begins.
    unsigned int parent = 0;
    {
        COneNodeIterator it(nodeId);
        if (it.GetNode() == nullptr)
            return QString();
        parent = it.GetNode()->GetAreaParentNodeID();
    }
    COneNodeIterator area(parent);
    if (area.GetNode() == nullptr || !area.GetNode()->IsArea())
        return QString();
    return CAreaHelper::NodeText(area.GetNode(), false);
}

QTreeWidgetItem* CSensorLinkRows::AddItemToList(QTreeWidget* list, unsigned int channelId)
{
    QString fullName;
    {
        COneNodeIterator it(channelId);
        const CLocalNode* node = it.GetNode();
        if (node == nullptr || !node->IsChannel())
            return nullptr;
        fullName = CAreaHelper::NodeText(node, true);
    }
    // Created only once the node has proved to be a channel; giving the list to the constructor
    // appends the row at once, so an earlier creation could leave a blank one.
    auto* item = new QTreeWidgetItem(list);
    item->setText(0, fullName);
    item->setText(1, AreaNameOf(channelId));
    item->setTextAlignment(0, Qt::AlignCenter);
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setData(0, Qt::UserRole, channelId);
    return item;
}

bool CSensorLinkRows::DeleteItemFromList(QTreeWidget* list, unsigned int channelId)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (ItemChannelID(list->topLevelItem(i)) == channelId) {
            // takeTopLevelItem only detaches the row and passes its ownership to the caller, hence
            // the delete.
            delete list->takeTopLevelItem(i);
            return true;
        }
    }
    return false;
}

unsigned int CSensorLinkRows::ItemChannelID(const QTreeWidgetItem* item)
{
    // A null item, or one without a stored id, gives 0.
    return item ? item->data(0, Qt::UserRole).toUInt() : 0;
}

QList<unsigned int> CSensorLinkRows::ChannelIDs(const QTreeWidget* list)
{
    QList<unsigned int> ids;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ids.append(ItemChannelID(list->topLevelItem(i)));
    return ids;
}
