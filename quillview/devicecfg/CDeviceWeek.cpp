/*
 * Turns a device's weekly schedule into the week editor's points and back. Each section becomes
 * two neighbouring points, start then end, and the way back reads them in the same pairs, so the
 * order inside a day's vector carries the meaning. WeekVec links weekday name and number in both
 * directions, and nothing is kept between calls.
 */
#include "CDeviceWeek.h"

#include <QStringList>

int CDeviceWeek::TimeToTick(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    const int hours = parts.value(0).trimmed().toInt();
    const int minutes = parts.value(1).trimmed().toInt();
    const int seconds = parts.value(2).trimmed().toInt();
    int tick = hours * 3600 + minutes * 60 + seconds;
    // 23:59:00 is 86340 and gives 86400. The seconds stay in the sum, so 23:59:59 gives 86459.
    if (hours == 23 && minutes == 59)
        tick += 60;
    return tick;
}

QString CDeviceWeek::TickToTime(int seconds)
{
    // Integer division drops odd seconds: 86459 still gives 24 hours and 0 minutes.
    const int hours = seconds / 3600;
    const int minutes = (seconds - hours * 3600) / 60;
    return QStringLiteral("%1:%2:00").arg(hours).arg(minutes);
}

DEVICE::WeekSchedule CDeviceWeek::FromDevice(const XML_DEVICE_INFO::WEEK_SCHEDULE_MAP& days)
{
    DEVICE::WeekSchedule week;
    for (int d = 0; d < 7; ++d) {
        const auto day = days.find(QString::fromLatin1(XML_DEVICE_INFO::WeekVec[d]));
        if (day == days.end())
            continue;
        QVector<tagPairPointAndTime>& points = week[d];
        for (const XML_DEVICE_INFO::_TIME_SECTION_INFO_& section : day->second) {
            tagPairPointAndTime start;
            start.time = TimeToTick(section.start_time);
            tagPairPointAndTime end;
            end.time = TimeToTick(section.end_time);
            points << start << end;
        }
    }
    return week;
}

XML_DEVICE_INFO::WEEK_SCHEDULE_MAP CDeviceWeek::ToDevice(const DEVICE::WeekSchedule& week)
{
    XML_DEVICE_INFO::WEEK_SCHEDULE_MAP days;
    for (auto day = week.begin(); day != week.end(); ++day) {
        // The key indexes WeekVec below, so it has to be a weekday number first.
        if (day.key() < 0 || day.key() > 6)
            continue;
        XML_DEVICE_INFO::TIME_SECTION_LIST& sections = days[QString::fromLatin1(XML_DEVICE_INFO::WeekVec[day.key()])];
        const QVector<tagPairPointAndTime>& points = day.value();
        for (int i = 0; i + 1 < points.size(); i += 2) {
            XML_DEVICE_INFO::_TIME_SECTION_INFO_ section;
            section.start_time = TickToTime(points[i].time);
            section.end_time = TickToTime(points[i + 1].time);
            sections.push_back(section);
        }
    }
    return days;
}
