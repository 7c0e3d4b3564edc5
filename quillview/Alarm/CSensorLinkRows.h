// The rows of a sensor's linkage channel lists (the sensor list page and the linkage page): the
// channel's full name in column 0, with its node id under Qt::UserRole, and the name of the
// area that holds it in column 1 (empty when it lies in no area), both centred.
#pragma once

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

class CSensorLinkRows
{
public:
    // Appends a row for the channel; nothing (null) when the node is no channel of the tree.
    static QTreeWidgetItem* AddItemToList(QTreeWidget* list, unsigned int channelId);
    // Deletes the first row of the channel; false when it has none.
    static bool DeleteItemFromList(QTreeWidget* list, unsigned int channelId);
    static unsigned int ItemChannelID(const QTreeWidgetItem* item);
    // The channel ids of the rows, in list order.
    static QList<unsigned int> ChannelIDs(const QTreeWidget* list);
    // The name of the area the node lies in; empty when it is in none.
    static QString AreaNameOf(unsigned int nodeId);
};
