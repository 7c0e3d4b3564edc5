// The 64-bit masks and day times of a device's alarm linkage, turned into the check lists and
// choices the channel alarm pages show and back. Bit n stands for entry n + 1 (alarm output or
// channel); entries from 64 on have no bit and are never offered.
#pragma once

#include "device/AlarmOutItem.h"

#include <QString>
#include <QtGlobal>

class QComboBox;

class CAlarmLinkageMask
{
public:
    static constexpr int MAX_ENTRIES = 64;
    static constexpr int DAY_SECONDS = 86400;

    // A mask's decimal text; 0 for text that is no unsigned 64-bit number.
    static quint64 Parse(const QString& text);
    // Entries 0 .. count - 1 (at most 64), each checked by its bit, named by the text of nameId
    // with %1 = n + 1 and with nameId empty by nothing.
    static DEVICE::ALARM_OUT_LIST ToList(quint64 mask, int count, const char* nameId);
    // The bits of the checked entries; entries without a bit are dropped.
    static quint64 FromList(const DEVICE::ALARM_OUT_LIST& list);
    // The index of the highest set bit below count, -1 when none.
    static int HighestBit(quint64 mask, int count);
    // The decimal text of a mask with only bit index set; "0" for an index without a bit.
    static QString SingleBit(int index);

    // The other channels of a device (0 .. count - 1 without own), all checked, named
    // "IDCS_DEVC_MP" followed by the channel number: the copy-to list.
    static DEVICE::ALARM_OUT_LIST CopyToList(int count, int own);
    // Refills a big-view list: "IDCS_DEVC_NULL" (data -1), then every channel (data its
    // index); the one of the mask's highest bit below count is chosen, else the first entry.
    static void FillBigView(QComboBox* combo, const QString& mask, int count);
    // The mask of a big-view list's choice.
    static QString BigViewMask(const QComboBox* combo);

    // Seconds of the day of "hh:mm:ss": 23:59 counts as the day's end, and the result stays
    // within 0 .. 86400.
    static int TimeToTick(const QString& time);
    // "hh:mm:00" of seconds of the day (86400 gives "24:00:00").
    static QString TickToTime(int seconds);
};
