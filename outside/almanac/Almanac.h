// libAlmanac: the stored weekly schedules (names, item 520; time sections, item 519), kept from
// the configuration packs the database has written and read through CSchItemIterator.
//
// Threads: the library has none. SCHE_UpdateInfo runs on the thread that hands over the pack
// (the GUI thread at start, the database worker after each write); iterators are snapshots, so
// the GUI thread may read while the worker applies. Every function may be called from any
// thread. Packs are lent for the call; observers are not owned (remove one before destroying
// it). Nothing throws.
#pragma once

#include "almanac_global.h"

#include "CSchItemIterator.h"
#include "CUpdateCfgPack_No_Operator.h"

class CConfigPack;

extern "C" {

// True.
ALMANAC_API bool SCHE_Initial();
// Forgets every schedule and observer.
ALMANAC_API void SCHE_Quit();
// Takes the schedule name and time-section blocks in pack order and ignores the rest: add and
// modify of a name store it; a modify of sections replaces the sections of each schedule it
// names, an add appends; a delete block (u32 schedule ids) of names removes the schedules with
// their sections, of sections only the sections. A section outside one day is passed over.
// Then, when anything changed, calls the observers' UpdateCompleted on this thread.
ALMANAC_API void SCHE_UpdateInfo(CConfigPack* pack);

// Appends one add block of every schedule's name and one of their sections (none when there
// are no schedules); leaves the pack's other blocks alone. The blocks are those the database
// stores.
ALMANAC_API void SCHE_GetAllNodeInfo(CConfigPack& pack);

// True when the present moment (local time) lies inside a time section of the schedule with
// that id; false for an id the store does not hold.
ALMANAC_API bool SCHE_IsInSchedule(unsigned int scheduleID);

// Registers an observer (again: moved to the end) and calls its OnAddObserver on this thread.
ALMANAC_API void SCHE_AddObserver(CUpdateCfgPack_No_Operator* observer);
// Removes it; no call reaches it after this returns.
ALMANAC_API void SCHE_DeleteObserver(CUpdateCfgPack_No_Operator* observer);

} // extern "C"
