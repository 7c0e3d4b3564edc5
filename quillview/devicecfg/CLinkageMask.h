// The linkage masks of alarm settings (alarm outputs, record channels, big screen): unsigned
// 64-bit decimal texts in which bit i stands for output or channel i + 1. At most 64 entries
// are offered, so no entry shifts past bit 63; bits at or above the count are written as 0.
#pragma once

#include "device/AlarmOutItem.h"

#include <QString>
#include <QStringList>

class CLinkageMask
{
public:
    static constexpr int MAX_ENTRIES = 64;

    // The mask of a text; 0 for one that is not an unsigned decimal number.
    static quint64 Parse(const QString& text);
    // One entry per output or channel below min(count, 64), id = index, ticked by its bit;
    // names[i] is entry i's name when there is one.
    static DEVICE::ALARM_OUT_LIST Entries(quint64 mask, int count, const QStringList& names);
    // The bits of the ticked entries below 64.
    static quint64 FromEntries(const DEVICE::ALARM_OUT_LIST& entries);
    // The channel of a single-choice mask: the highest set bit below min(count, 64); -1 none.
    static int Highest(quint64 mask, int count);
    // The mask of one channel; 0 for none (-1) or one past bit 63.
    static quint64 Single(int channel);
};
