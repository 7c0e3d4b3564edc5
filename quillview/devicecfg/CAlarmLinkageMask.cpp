/*
 * Converts alarm linkage masks between decimal text, check lists and combo box choices, and clock
 * texts to and from seconds of the day. A mask's text goes through Parse to ToList or FillBigView,
 * and the user's choice comes back through FromList or BigViewMask. The functions keep no state,
 * so they can be called in any order.
 */
#include "CAlarmLinkageMask.h"

#include "widgets/UiText.h"

#include <QComboBox>
#include <QStringList>

#include <algorithm>

using UiText::Text;

quint64 CAlarmLinkageMask::Parse(const QString& text)
{
    bool ok = false;
    const quint64 mask = text.trimmed().toULongLong(&ok, 10);
    return ok ? mask : 0;
}

DEVICE::ALARM_OUT_LIST CAlarmLinkageMask::ToList(quint64 mask, int count, const char* nameId)
{
    DEVICE::ALARM_OUT_LIST list;
    // A negative count gives an empty list, and the upper bound keeps the shift below 64, from
    // where on it is undefined.
    const int entries = std::min(std::max(count, 0), MAX_ENTRIES);
    const QString name = nameId ? Text(nameId) : QString();
    for (int n = 0; n < entries; ++n) {
        DEVICE::_ALARM_OUT_ITEM_ item;
        item.id = n;
        item.selected = ((mask >> n) & 1ULL) != 0;
        item.name = name.isEmpty() ? QString() : name.arg(n + 1);
        list.append(item);
    }
    return list;
}

quint64 CAlarmLinkageMask::FromList(const DEVICE::ALARM_OUT_LIST& list)
{
    quint64 mask = 0;
    for (const DEVICE::_ALARM_OUT_ITEM_& item : list) {
        if (item.selected && item.id >= 0 && item.id < MAX_ENTRIES)
            mask |= 1ULL << item.id;
    }
    return mask;
}

int CAlarmLinkageMask::HighestBit(quint64 mask, int count)
{
    // With mask 6 and count 2, bit 2 is out of range, so the result is 1.
    for (int n = std::min(count, MAX_ENTRIES) - 1; n >= 0; --n) {
        if ((mask >> n) & 1ULL)
            return n;
    }
    return -1;
}

QString CAlarmLinkageMask::SingleBit(int index)
{
    if (index < 0 || index >= MAX_ENTRIES)
        return QStringLiteral("0");
    return QString::number(1ULL << index);
}

DEVICE::ALARM_OUT_LIST CAlarmLinkageMask::CopyToList(int count, int own)
{
    DEVICE::ALARM_OUT_LIST list;
    for (int n = 0; n < count && n < MAX_ENTRIES; ++n) {
        if (n == own)
            continue;
        DEVICE::_ALARM_OUT_ITEM_ item;
        item.id = n;
        item.selected = true;
        item.name = QStringLiteral("%1%2").arg(Text("IDCS_DEVC_MP")).arg(n + 1);
        list.append(item);
    }
    return list;
}

void CAlarmLinkageMask::FillBigView(QComboBox* combo, const QString& mask, int count)
{
    combo->clear();
    combo->addItem(Text("IDCS_DEVC_NULL"), -1);
    for (int n = 0; n < count && n < MAX_ENTRIES; ++n)
        combo->addItem(Text("IDCS_DEVC_MONITOR_POINT_D").arg(n + 1), n);
    // Row 0 is the entry for no channel, so index 3 selects row 4 and -1 selects row 0.
    combo->setCurrentIndex(HighestBit(Parse(mask), count) + 1);
}

QString CAlarmLinkageMask::BigViewMask(const QComboBox* combo)
{
    // Without a current row the data would convert to 0 and pass for the first channel, so -1 is
    // given instead.
    return SingleBit(combo->currentIndex() < 0 ? -1 : combo->currentData().toInt());
}

int CAlarmLinkageMask::TimeToTick(const QString& time)
{
    const QStringList parts = time.split(QLatin1Char(':'));
    const int hours = parts.value(0).toInt();
    const int minutes = parts.value(1).toInt();
    const int seconds = parts.mid(2).join(QLatin1Char(':')).toInt();
    long long tick = hours * 3600LL + minutes * 60LL + seconds;
    // 23:59:00 is 86340 and becomes 86400; 23:59:59 becomes 86459 and is cut to 86400 below.
    if (hours == 23 && minutes == 59)
        tick += 60;
    return static_cast<int>(std::min<long long>(std::max<long long>(tick, 0), DAY_SECONDS));
}

QString CAlarmLinkageMask::TickToTime(int seconds)
{
    const int tick = std::min(std::max(seconds, 0), DAY_SECONDS);
    return QStringLiteral("%1:%2:00")
        .arg(tick / 3600, 2, 10, QLatin1Char('0'))
        .arg((tick % 3600) / 60, 2, 10, QLatin1Char('0'));
}
