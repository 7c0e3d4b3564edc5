// The week editor: seven day rows (ScheduleItem), Sunday first, stacked so that neighbouring
// rows share their border line. Week operations act on every row's bar.
#pragma once

#include "tagPairPointAndTime.h"

#include <QList>
#include <QTime>
#include <QVector>
#include <QWidget>

class ScheduleItem;

class ScheduleWnd : public QWidget
{
    Q_OBJECT
public:
    explicit ScheduleWnd(QWidget* parent);

    // Row i at y = i * (height - 1), width x height.
    void resizeItem(int width, int height);
    // On every row: erase [start, end] in erase mode, add it in brush mode.
    void manualInput(QTime start, QTime end);
    void allSelect();
    void reverseSelect();
    void clear();
    // true: the mouse erases on every row; false: it adds.
    void setEarse(bool erase);
    // out becomes the day's (start, end) pairs; returns their number (0 for a day outside 0-6).
    int getScheduleTimeSection(int day, QVector<tagPairPointAndTime>& out) const;
    // Adds [start, end] in seconds to the day, merged with what is there; returns the day's
    // number of sections.
    int addScheduleTimeSection(int day, unsigned int start, unsigned int end);

    ScheduleItem* row(int day) const;

private:
    QList<ScheduleItem*> m_Rows;
    int m_nRowWidth = 0;
    int m_nRowHeight = 0;
};
