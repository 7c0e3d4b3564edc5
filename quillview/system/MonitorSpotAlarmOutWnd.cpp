/*
 * Holds a group of checkable items in which checking one clears the rest, and lays them out in
 * rows. addItem only creates and connects an item; its place comes from adjustItems, which has to
 * run after the last addItem and again when the width changes. User clicks arrive through
 * slot_ItemCheck, while checkIndex sets the state from code with signals held back.
 */
#include "MonitorSpotAlarmOutWnd.h"

#include "AlarmOutItem.h"

#include <QSignalBlocker>

MonitorSpotAlarmOutWnd::MonitorSpotAlarmOutWnd(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("alarmOutBox"));
}

void MonitorSpotAlarmOutWnd::addItem(int index, const QString& text)
{
    AlarmOutItem* item = new AlarmOutItem(index, text, this);
    item->setChecked(false);
    item->show();
    connect(item, &AlarmOutItem::sig_check, this, &MonitorSpotAlarmOutWnd::slot_ItemCheck);
    m_Items.append(item);
}

void MonitorSpotAlarmOutWnd::slot_ItemCheck(AlarmOutItem* item)
{
    // An item being unchecked needs no work here, which is how the box can end with none checked.
    if (!item->isChecked())
        return;
    for (AlarmOutItem* other : m_Items) {
        if (other == item)
            continue;
        // Signals are held back so that clearing this item cannot re-enter the slot.
        const QSignalBlocker blocker(other);
        other->setChecked(false);
    }
}

int MonitorSpotAlarmOutWnd::checkedIndex() const
{
    for (AlarmOutItem* item : m_Items)
        if (item->isChecked())
            return item->index();
    return -1;
}

void MonitorSpotAlarmOutWnd::checkIndex(int index)
{
    for (AlarmOutItem* item : m_Items) {
        const QSignalBlocker blocker(item);
        item->setChecked(item->index() == index);
    }
}

QVector<QPoint> MonitorSpotAlarmOutWnd::Positions(int count, int width)
{
    QVector<QPoint> points;
    int x = 5;
    int y = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // At width 500 the items of a row stand at x = 5, 155 and 305; for a fourth, 305 + 300
            // = 605 exceeds 500, so it goes to (5, 25).
            if (x + 2 * ITEM_WIDTH <= width) {
                x += ITEM_WIDTH;
            } else {
                x = 5;
                y += ITEM_HEIGHT;
            }
        }
        points.append(QPoint(x, y));
    }
    return points;
}

void MonitorSpotAlarmOutWnd::adjustItems()
{
    const QVector<QPoint> points = Positions(m_Items.size(), width());
    for (int i = 0; i < m_Items.size(); ++i)
        m_Items.at(i)->setGeometry(points.at(i).x(), points.at(i).y(), ITEM_WIDTH, ITEM_HEIGHT);
}
