// The alarm preview settings (local settings item 257, block 0x20005): read from the item's
// document, written as a modify block straight to the local configuration on the calling
// thread (the GUI thread), which notifies the item's observers when a value changed.
#pragma once

#include "config/LocalCfgStruct.h"

class CConfigPack;

class CAlarmPreviewSettings
{
public:
    static constexpr unsigned int ITEM_ID = 257;
    // The most cells an alarm preview grid holds.
    static constexpr int MAX_CELLS = 25;

    // The five values; false (param untouched) when the item is missing or unreadable.
    static bool Read(_tagAlarm_Preview_Param& param);
    // The stored cell count kept within 1..MAX_CELLS (the file may hold any integer).
    static int CellCount();
    static int ClampCellCount(int count);
    // The modify block of the values (one 20-byte record of item 0x20005).
    static void Fill(CConfigPack& pack, const _tagAlarm_Preview_Param& param);
    static void Write(const _tagAlarm_Preview_Param& param);
};
