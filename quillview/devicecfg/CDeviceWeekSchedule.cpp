/*
 * Converts a week schedule between the device's texts and the editor's points, and runs the editor
 * on the latter. TimeToTick checks each part of a time through Part, and ToWeek takes a section
 * only when both of its ends pass. FromWeek relies on the strict start, end order that this leaves
 * in each day.
 */
#include "CDeviceWeekSchedule.h"

#include <QStringList>

namespace {

const int kDaySeconds = 24 * 3600;

// value is written even on failure (0 for text that is no number, the number itself when out of
// range), so only the result tells whether it counts.
bool Part(const QString& text, int max, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && value >= 0 && value <= max;
}

} // namespace

bool CDeviceWeekSchedule::TimeToTick(const QString& text, int& seconds)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    int h = 0;
    int m = 0;
    int s = 0;
    // 24:0:00 is how the end of the day is written back.
    if (!Part(parts[0], 24, h) || !Part(parts[1], 59, m) || (parts.size() == 3 && !Part(parts[2], 59, s)))
        return false;
    seconds = h * 3600 + m * 60 + s;
    if (h == 23 && m == 59)
        seconds += 60;
    // The hour limit of 24 lets 24:30 get this far; at 88200 it is refused here. The highest value
    // accepted is 86459, from 23:59:59 or 24:0:59.
    return seconds <= kDaySeconds + 59;
}

QString CDeviceWeekSchedule::TickToText(int seconds)
{
    return QString::asprintf("%d:%d:00", seconds / 3600, (seconds % 3600) / 60);
}

DEVICE::WeekSchedule CDeviceWeekSchedule::ToWeek(const XML_DEVICE_INFO::WEEK_SCHEDULE_MAP& device)
{
    DEVICE::WeekSchedule week;
    for (int day = 0; day < 7; ++day) {
        const auto found = device.find(QString::fromLatin1(XML_DEVICE_INFO::WeekVec[day]));
        if (found == device.end())
            continue;
        QVector<tagPairPointAndTime>& points = week[day];
        for (const XML_DEVICE_INFO::_TIME_SECTION_INFO_& section : found->second) {
            tagPairPointAndTime start;
            tagPairPointAndTime end;
            // Both ends are read before either is appended: a lone point would shift the pairing
            // of all points after it.
            if (!TimeToTick(section.start_time, start.time) || !TimeToTick(section.end_time, end.time))
                continue;
            points.append(start);
            points.append(end);
        }
    }
    return week;
}

XML_DEVICE_INFO::WEEK_SCHEDULE_MAP CDeviceWeekSchedule::FromWeek(const DEVICE::WeekSchedule& week)
{
    XML_DEVICE_INFO::WEEK_SCHEDULE_MAP device;
    for (auto day = week.cbegin(); day != week.cend(); ++day) {
        if (day.key() < 0 || day.key() > 6)
            continue;
        XML_DEVICE_INFO::TIME_SECTION_LIST& sections =
            device[QString::fromLatin1(XML_DEVICE_INFO::WeekVec[day.key()])];
        const QVector<tagPairPointAndTime>& points = day.value();
        for (int i = 0; i + 1 < points.size(); i += 2)
            sections.push_back({TickToText(points[i].time), TickToText(points[i + 1].time)});
    }
    return device;
}

bool CDeviceWeekSchedule::Edit(QWidget* parent, DEVICE::WeekSchedule& week)
{
    DEVICE::SelectScheduleBox box(parent);
    box.setSchedule(week);
    if (box.exec() != 1)
        return false;
    // Emptied only after the confirmation, so no old day stays beside the editor's.
    week.clear();
    box.getSchedule(week);
    return true;
}
