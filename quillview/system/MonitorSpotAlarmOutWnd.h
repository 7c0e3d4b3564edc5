// The framed box of one device's alarm outputs: at most one is checked at a time, none may be.
// Items are 150 x 25 pixels, in rows from (5, 0); a row takes another item while the next
// item's right edge plus one more item's width stays within the box.
#pragma once

#include <QLabel>
#include <QList>
#include <QPoint>
#include <QVector>

class AlarmOutItem;

class MonitorSpotAlarmOutWnd : public QLabel
{
    Q_OBJECT
public:
    static const int ITEM_WIDTH = 150;
    static const int ITEM_HEIGHT = 25;

    explicit MonitorSpotAlarmOutWnd(QWidget* parent);

    void addItem(int index, const QString& text);
    void adjustItems();
    const QList<AlarmOutItem*>& items() const { return m_Items; }
    // The index of the first checked item, or -1.
    int checkedIndex() const;
    // Checks the item of that index and unchecks all others (none for an unknown index).
    void checkIndex(int index);

    // The items' top-left corners for a box width.
    static QVector<QPoint> Positions(int count, int width);

private slots:
    void slot_ItemCheck(AlarmOutItem* item);

private:
    QList<AlarmOutItem*> m_Items;
};
