// Tree items of the stored schedules, as the schedule list and the picker show them: the name
// (UTF-8) in column 0 with the schedule icon and the id under Qt::UserRole, in libAlmanac's
// order. The caller owns the items until it adds them to a tree.
#pragma once

#include <QList>

class QTreeWidgetItem;

class ScheduleTreeItems
{
public:
    static QList<QTreeWidgetItem*> All();
    static unsigned int IdOf(const QTreeWidgetItem* item);
};
