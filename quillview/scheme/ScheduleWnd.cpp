/*
 * Holds a week as seven ScheduleItem rows and turns it into time section records and back. Loading
 * clears the rows and adds the stored sections day by day; reading walks the rows and joins each
 * start and end into one record. The sections themselves live in each row's bar, so this class
 * keeps no second copy that could differ from what is drawn.
 */
#include "ScheduleWnd.h"

#include "QScheduleCtl.h"
#include "ScheduleItem.h"
#include "device/TimeSectionInputBox.h"

#include <Almanac.h>
#include <DatabaseRecords.h>
#include <Lexa.h>

#include <QDialog>

ScheduleWnd::ScheduleWnd(QWidget* parent)
    : QWidget(parent)
{
    // The position in this list is the day number used throughout, 0 for Sunday to 6 for Saturday,
    // so the order must match the stored weekDay.
    const char* const days[7] = {"IDCS_DEVC_SUNDAY",   "IDCS_DEVC_MONDAY", "IDCS_DEVC_TUESDAY",
                                 "IDCS_DEVC_WEDNESDAY", "IDCS_DEVC_THURSDAY", "IDCS_DEVC_FRIDAY",
                                 "IDCS_DEVC_SATURDAY"};
    for (const char* day : days)
        m_Rows.append(new ScheduleItem(LANGUAGE_SRC_GetResourceString(day), this));
}

// Gives null for a day outside the week; the callers here turn that into a result of 0.
ScheduleItem* ScheduleWnd::row(int day) const
{
    return day >= 0 && day < m_Rows.size() ? m_Rows[day] : nullptr;
}

void ScheduleWnd::setReadOnly(bool readOnly)
{
    for (ScheduleItem* item : m_Rows)
        item->setReadOnly(readOnly);
}

void ScheduleWnd::loadSections(
    const std::list<CONFIGPACK_STRUCT::_schedule_time_section>& sections)
{
    clear();
    for (const CONFIGPACK_STRUCT::_schedule_time_section& section : sections) {
        // 86400 is 24 * 3600, the end of the day, and is accepted. A section beyond the limits is
        // left out and the rest still load.
        if (section.weekDay > 6 || section.startTime > 86400 || section.endTime > 86400)
            continue;
        addScheduleTimeSection(static_cast<int>(section.weekDay),
                               static_cast<unsigned int>(section.startTime),
                               static_cast<unsigned int>(section.endTime));
    }
}

bool ScheduleWnd::loadSchedule(unsigned int scheduleID)
{
    CSchItemIterator schedule(scheduleID);
    std::list<CONFIGPACK_STRUCT::_schedule_time_section> sections;
    // Without a matching schedule the list stays empty, and loading it below just clears the week.
    const bool found = schedule.GetNext() && schedule.GetSchTimeSection(sections);
    loadSections(sections);
    return found;
}

QVector<SCHE_TIME_SECTION> ScheduleWnd::readSections() const
{
    QVector<SCHE_TIME_SECTION> records;
    for (int day = 0; day < m_Rows.size(); ++day) {
        QVector<tagPairPointAndTime> pairs;
        getScheduleTimeSection(day, pairs);
        // Entries come as start, end, start, end: four of them give one record from entries 0 and
        // 1 and one from 2 and 3. The bound i + 1 keeps an unpaired last entry from being read
        // past the end.
        for (int i = 0; i + 1 < pairs.size(); i += 2)
            records.append(SCHE_TIME_SECTION{day, pairs[i].time, pairs[i + 1].time});
    }
    return records;
}

void ScheduleWnd::resizeItem(int width, int height)
{
    m_nRowWidth = width;
    m_nRowHeight = height;
    for (int i = 0; i < m_Rows.size(); ++i) {
        m_Rows[i]->resizeItem(width, height);
        // Each row starts on the last line of the row above. With height 85 the rows begin at 0,
        // 84, 168 and so on, the last at 504.
        m_Rows[i]->setGeometry(0, i * (height - 1), width, height);
    }
}

void ScheduleWnd::manualInput(QTime start, QTime end)
{
    for (ScheduleItem* item : m_Rows) {
        // The mode is asked of each row's own bar; setEarse gives all of them the same one.
        if (item->bar()->isErase())
            item->bar()->earseVectorPt(start, end);
        else
            item->bar()->addVectorPt(start, end);
    }
}

void ScheduleWnd::allSelect()
{
    for (ScheduleItem* item : m_Rows)
        item->bar()->selectAll();
}

void ScheduleWnd::reverseSelect()
{
    for (ScheduleItem* item : m_Rows)
        item->bar()->reverse();
}

void ScheduleWnd::clear()
{
    for (ScheduleItem* item : m_Rows)
        item->bar()->clear();
}

void ScheduleWnd::setEarse(bool erase)
{
    for (ScheduleItem* item : m_Rows)
        item->bar()->setErase(erase);
}

int ScheduleWnd::getScheduleTimeSection(int day, QVector<tagPairPointAndTime>& out) const
{
    // Cleared before the lookup, so a day outside the week also leaves no old pairs behind.
    out.clear();
    const ScheduleItem* item = row(day);
    return item ? item->bar()->getMyTime(out) : 0;
}

int ScheduleWnd::addScheduleTimeSection(int day, unsigned int start, unsigned int end)
{
    ScheduleItem* item = row(day);
    if (item == nullptr)
        return 0;
    return item->bar()->addVectorPt(static_cast<int>(start), static_cast<int>(end));
}

bool ScheduleWnd::askTimeSection(bool erase, QWidget* parent, QTime& begin, QTime& end)
{
    DEVICE::TimeSectionInputBox box(LANGUAGE_SRC_GetResourceString(
                                        erase ? "IDCS_MANUAL_INPUT_DELETE_TIME" : "IDCS_MANUAL_INPUT_ADD_TIME"),
                                    parent);
    // When the box isn't accepted, begin and end keep the caller's values.
    if (box.exec() != QDialog::Accepted)
        return false;
    begin = box.getBeginTime();
    end = box.getEndTime();
    return true;
}
