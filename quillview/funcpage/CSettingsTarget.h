// The local settings: the store of the settings items that the settings pages and the dwell
// pages change. A save applies the pack to the items in memory (they tell their observers) and,
// when asked, writes every item to its ini file; it answers at once: stored when the file was
// written or, when no write was asked for, when the files could be written now (each written
// again as it stands, no value in it changed). A change whose file could not be written stays
// in force in memory, and the next write of all items (at the latest when the program ends)
// holds it.
//
// Threads: GUI thread only; the answer is given within Save.
#pragma once

#include "CSaveAnswer.h"

class CConfigPack;

class CSettingsTarget
{
public:
    virtual ~CSettingsTarget() = default;

    // A pack without blocks applies nothing (the file is still written when asked). True.
    virtual bool Save(const CConfigPack& pack, bool writeFile, const CSaveAnswer& answer);
};
