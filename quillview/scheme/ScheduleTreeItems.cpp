/*
 * Turns each stored schedule into a tree item and reads the id back from such an item.
 */
#include "ScheduleTreeItems.h"

#include "skin/SkinPictures.h"

#include <Almanac.h>

#include <QIcon>
#include <QTreeWidgetItem>

QList<QTreeWidgetItem*> ScheduleTreeItems::All()
{
    QList<QTreeWidgetItem*> items;
    const QIcon icon(SkinPicture::Schedule);
    CSchItemIterator schedules;
    while (schedules.GetNext()) {
        // Zeroed for each schedule, so no name can show text left from the one before.
        char name[255] = {};
        schedules.GetItemName(name, sizeof(name));
        auto* item = new QTreeWidgetItem(QStringList(QString::fromUtf8(name)));
        item->setIcon(0, icon);
        item->setData(0, Qt::UserRole, schedules.GetItemID());
        items << item;
    }
    return items;
}

unsigned int ScheduleTreeItems::IdOf(const QTreeWidgetItem* item)
{
    // A null item and an item without a stored id both give 0.
    return item ? item->data(0, Qt::UserRole).toUInt() : 0;
}
