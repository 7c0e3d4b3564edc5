// The week editor: seven day rows (ScheduleItem), Sunday first, stacked so that neighbouring
// rows share their border line. Week operations act on every row's bar.
#pragma once

#include "ScheduleSection.h"
#include "tagPairPointAndTime.h"

#include <list>

#include <QList>
#include <QTime>
#include <QVector>
#include <QWidget>

class ScheduleItem;

namespace CONFIGPACK_STRUCT {
struct _schedule_time_section;
}

class ScheduleWnd : public QWidget
{
    Q_OBJECT
public:
    explicit ScheduleWnd(QWidget* parent);

    void setReadOnly(bool readOnly);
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

    // Clears the week and adds the stored sections in list order; each day sorts and merges
    // them.
    void loadSections(const std::list<CONFIGPACK_STRUCT::_schedule_time_section>& sections);
    // Clears the week and loads the stored schedule with that id, when libAlmanac has it;
    // false when it has none.
    bool loadSchedule(unsigned int scheduleID);
    // The week as records, Sunday first and each day in its order; empty for an empty week.
    QVector<SCHE_TIME_SECTION> readSections() const;

    ScheduleItem* row(int day) const;

    // Runs the begin/end time box titled for adding or erasing; true with the two times when it
    // was accepted.
    static bool askTimeSection(bool erase, QWidget* parent, QTime& begin, QTime& end);

private:
    QList<ScheduleItem*> m_Rows;
    int m_nRowWidth = 0;
    int m_nRowHeight = 0;
};
