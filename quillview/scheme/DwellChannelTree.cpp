/*
 * Builds the tree of areas and channels in a single pass over the node tree. Areas become entries,
 * a device is only remembered with the entry of its area, and a channel is attached through either
 * map. This relies on the walk giving an area before its contents and a device before its
 * channels, because a parent not yet met counts as absent. The caller must take over the detached
 * roots.
 */
#include "DwellChannelTree.h"

#include "skin/SkinPictures.h"

#include <CIteratorBase.h>
#include <CLocalNode.h>

#include <QHash>
#include <QIcon>
#include <QTreeWidgetItem>

QString DwellChannelTree::FullName(const CLocalNode* node)
{
    char name[128] = {};
    // One byte less than the buffer is offered, so the last zero always ends the string.
    node->GetNodeFullName(name, sizeof(name) - 1);
    return QString::fromUtf8(name);
}

QTreeWidgetItem* DwellChannelTree::NewEntry(const QString& text, const QIcon& icon,
                                            unsigned int id)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setIcon(0, icon);
    item->setData(0, IdRole, id);
    // Qt draws a check box only where a check state is stored, so the unchecked state has to be
    // set as well.
    item->setData(0, Qt::CheckStateRole, Qt::Unchecked);
    return item;
}

DwellChannelTree::Fill DwellChannelTree::Build(const QSet<unsigned int>& chosen,
                                               QTreeWidgetItem* chosenRoot)
{
    Fill fill;
    // One icon object a picture: made per entry, the icons cost more than the rest of the fill.
    const QIcon areaIcon(SkinPicture::home);
    const QIcon channelIcon(SkinPicture::camera);
    QHash<unsigned int, QTreeWidgetItem*> areaEntries;
    // A device's channels belong to the area that holds the device.
    QHash<unsigned int, QTreeWidgetItem*> deviceAreas;
    CAreaTreeNLRIterator nodes;
    while (nodes.HasNext()) {
        const CLocalNode* node = nodes.GetNext();
        if (node == nullptr)
            continue;
        const unsigned int id = node->GetNodeID();
        const unsigned int parentId = node->GetAreaParentNodeID();
        if (node->IsArea()) {
            // A repeated area is skipped; a second entry would replace the first in the map and
            // split its children.
            if (areaEntries.contains(id))
                continue;
            QTreeWidgetItem* parent = areaEntries.value(parentId);
            // Parent id 0 marks a top-level area. An area whose non-zero parent has no entry is
            // left out, and so is everything below it.
            if (parent == nullptr && parentId != 0)
                continue;
            QTreeWidgetItem* entry = NewEntry(FullName(node), areaIcon, id);
            entry->setData(0, AreaRole, parentId);
            entry->setData(0, TypeRole, node->GetNodeType());
            if (parent)
                parent->addChild(entry);
            else
                fill.roots << entry;
            fill.areas << entry;
            areaEntries.insert(id, entry);
        } else if (node->IsChannel()) {
            QTreeWidgetItem* area = areaEntries.value(parentId);
            if (area == nullptr)
                area = deviceAreas.value(parentId);
            // A channel with no known area is dropped, and one met again keeps its first place.
            if (area == nullptr || fill.offered.contains(id))
                continue;
            // The area's id is used here, not parentId, which may be a device. For channel 30 on
            // device 20 in area 10, parentId is 20 but both area roles get 10.
            const unsigned int areaId = area->data(0, IdRole).toUInt();
            QTreeWidgetItem* entry = NewEntry(FullName(node), channelIcon, id);
            entry->setData(0, AreaRole, areaId);
            entry->setData(0, TypeRole, node->GetNodeType());
            entry->setData(0, ReturnRole, areaId);
            // Recorded before the branch, so the set covers chosen channels as well as those left
            // in their areas.
            fill.offered.insert(id);
            if (chosenRoot != nullptr && chosen.contains(id)) {
                chosenRoot->addChild(entry);
                fill.chosen << entry;
            } else {
                area->addChild(entry);
                fill.channels << entry;
            }
        } else if (QTreeWidgetItem* area = areaEntries.value(parentId)) {
            // Only a node held directly by a known area is remembered; channels below any other
            // node find no area.
            deviceAreas.insert(id, area);
        }
    }
    return fill;
}
