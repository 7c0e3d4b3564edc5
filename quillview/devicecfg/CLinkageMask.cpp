/*
 * Converts linkage masks between decimal text, a 64-bit value and tick list entries. An entry's id
 * is its bit number in both directions, so the order of a list does not matter to FromEntries.
 */
#include "CLinkageMask.h"

#include <algorithm>

quint64 CLinkageMask::Parse(const QString& text)
{
    bool ok = false;
    const quint64 mask = text.trimmed().toULongLong(&ok, 10);
    return ok ? mask : 0;
}

DEVICE::ALARM_OUT_LIST CLinkageMask::Entries(quint64 mask, int count, const QStringList& names)
{
    DEVICE::ALARM_OUT_LIST entries;
    const int n = std::min(count, MAX_ENTRIES);
    for (int i = 0; i < n; ++i) {
        DEVICE::_ALARM_OUT_ITEM_ entry;
        entry.id = i;
        // Mask 5 ticks entries 0 and 2.
        entry.selected = (mask >> i) & 1u;
        entry.name = i < names.size() ? names[i] : QString();
        entries.append(entry);
    }
    return entries;
}

quint64 CLinkageMask::FromEntries(const DEVICE::ALARM_OUT_LIST& entries)
{
    quint64 mask = 0;
    for (const DEVICE::_ALARM_OUT_ITEM_& entry : entries)
        if (entry.selected && entry.id >= 0 && entry.id < MAX_ENTRIES)
            mask |= quint64(1) << entry.id;
    return mask;
}

int CLinkageMask::Highest(quint64 mask, int count)
{
    // Counting down lets the highest bit win: mask 6 gives 2 with a count of 8, but 1 with a count
    // of 2.
    for (int i = std::min(count, MAX_ENTRIES) - 1; i >= 0; --i)
        if ((mask >> i) & 1u)
            return i;
    return -1;
}

quint64 CLinkageMask::Single(int channel)
{
    return channel >= 0 && channel < MAX_ENTRIES ? quint64(1) << channel : 0;
}
