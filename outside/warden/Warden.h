// libWarden: the local users, their levels, flags and rights. The store changes only through
// the user (1281) and right (1282) blocks of the configuration packs it is handed after the
// database has written them; the program reads it through the user iterators and CUserNode,
// checks rights with CUserNode::CheckNodeRight and passwords with WARDEN_VerifyPassword.
//
// Threads: the library has none. WARDEN_UpdateNodeInfo runs on the thread that hands over the
// pack (the GUI thread for the start-up load, the database worker after each write) while the
// GUI thread iterates: iterators are snapshots (CUserIterator.h). Every function may be called
// from any thread. Nothing throws.
//
// Ownership: packs are lent for the call. Observers are not owned; remove one before it is
// destroyed. CUserNode pointers belong to the iterator that handed them out.
#pragma once

#include "warden_global.h"

#include "CAllUserIterator.h"
#include "CUpdateCfgPack_No_Operator.h"
#include "CUserIterator.h"
#include "CUserNode.h"
#include "DatabaseRecords.h"

class CConfigPack;

extern "C" {

// Keeps the client's own node type (4609). True.
WARDEN_API bool WARDEN_Initial(unsigned int nodeType);
// Forgets every user, right and observer.
WARDEN_API void WARDEN_Quit();
// The range of ids online users get (10 and 10000000 in the program); false, nothing kept,
// when low is above high.
WARDEN_API bool ONLINEWARDEN_SetVirtualIDLimits(unsigned int low, unsigned int high);

// Takes the user and right blocks of the pack (add, modify, delete; a modify carries the whole
// record) in pack order and ignores the rest; then, when the store changed, calls every update
// observer's UpdateCompleted on this thread. A deleted user loses its rights with it. A null
// pack does nothing.
WARDEN_API void WARDEN_UpdateNodeInfo(CConfigPack* pack);

// True when password (UTF-8) is the password of the user with that id. The one check every
// login, unlock, password change and recovery uses: it costs one slow key derivation whether
// the password is right or wrong and whether the store knows the id or not (ask with id 0
// for a name that was not found), so its time tells nothing. A null password never matches.
// Takes no lock during the derivation; any thread, never from a latency-sensitive callback.
WARDEN_API bool WARDEN_VerifyPassword(unsigned int userID, const char* password);

// The stored record of a user (its password field holds the salted hash, never the clear
// text), for building a whole modified record. False when the store does not hold the user.
WARDEN_API bool WARDEN_GetUserInfo(unsigned int userID, CONFIGPACK_STRUCT::_user_info& record);
// Appends one add block of every user and one of every right (none when empty); leaves the
// pack's other blocks alone. The blocks are those the database stores.
WARDEN_API void WARDEN_GetAllUserInfo(CConfigPack& pack);

// Registers an observer (again: moved to the end) and calls its OnAddObserver on this thread.
WARDEN_API void WARDEN_AddUpdateObserver(CUpdateCfgPack_No_Operator* observer);
// Removes the observer; no call reaches it after this returns.
WARDEN_API void WARDEN_DelUpdateObserver(CUpdateCfgPack_No_Operator* observer);

} // extern "C"
