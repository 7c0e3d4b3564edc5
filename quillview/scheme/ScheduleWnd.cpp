#include "ScheduleWnd.h"

#include "QScheduleCtl.h"
#include "ScheduleItem.h"

#include <Lexa.h>

ScheduleWnd::ScheduleWnd(QWidget* parent)
    : QWidget(parent)
{
    const char* const days[7] = {"IDCS_DEVC_SUNDAY",   "IDCS_DEVC_MONDAY", "IDCS_DEVC_TUESDAY",
                                 "IDCS_DEVC_WEDNESDAY", "IDCS_DEVC_THURSDAY", "IDCS_DEVC_FRIDAY",
                                 "IDCS_DEVC_SATURDAY"};
    for (const char* day : days)
        m_Rows.append(new ScheduleItem(LANGUAGE_SRC_GetResourceString(day), this));
}

ScheduleItem* ScheduleWnd::row(int day) const
{
    return day >= 0 && day < m_Rows.size() ? m_Rows[day] : nullptr;
}

void ScheduleWnd::resizeItem(int width, int height)
{
    m_nRowWidth = width;
    m_nRowHeight = height;
    for (int i = 0; i < m_Rows.size(); ++i) {
        m_Rows[i]->resizeItem(width, height);
        m_Rows[i]->setGeometry(0, i * (height - 1), width, height);
    }
}

void ScheduleWnd::manualInput(QTime start, QTime end)
{
    for (ScheduleItem* item : m_Rows) {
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
