// libBelfry: the alarm trigger rules (item 1539, CONFIGPACK_STRUCT::_alarm_trigger_info) kept
// from the configuration packs the database has written, their observers and their iterator.
//
// Threads: none of its own; every function may be called from any thread (BELFRY_UpdateInfo
// runs on the GUI thread at start and on the database worker after each write, and calls the
// observers there). Packs are lent for the call; observers are not owned. Nothing throws.
#pragma once

#include "belfry_global.h"

#include "AlarmTriggerDefine.h"
#include "CAlarmTriggerIterator.h"
#include "CTrigggerUpdate.h"
#include "CTriggerNode.h"

class CConfigPack;

extern "C" {

// Keeps the client's own node type (4609). True.
BELFRY_API bool BELFRY_Initial(unsigned int nodeType);
// Forgets every rule and observer.
BELFRY_API void BELFRY_Quit();
// Takes the trigger blocks of the pack and ignores the rest: an add keeps each rule, a delete
// drops every rule equal to it in the stored fields (ids read in 32 bits), a modify changes
// nothing, as in the database. Then, on this thread, every observer hears AddAlarmTrigger for
// each rule kept and DelAlarmTrigger for each rule dropped, in pack order, and, when anything
// changed, TriggerUpdateCompleted. A null pack does nothing.
BELFRY_API void BELFRY_UpdateInfo(CConfigPack* pack);
// Appends one add block of every rule in arrival order (none when there are none); leaves the
// pack's other blocks alone. The blocks are those the database stores.
BELFRY_API void BELFRY_GetAllTriggerInfo(CConfigPack& pack);

// Registers a rule observer (again: moved to the end); it hears the changes that follow, not
// the rules already held. Null is ignored.
BELFRY_API void BELFRY_AddTriggerUpdateObserver(CTrigggerUpdate* observer);
// Removes it; no call reaches it after this returns.
BELFRY_API void BELFRY_DelTriggerUpdateObserver(CTrigggerUpdate* observer);

} // extern "C"
