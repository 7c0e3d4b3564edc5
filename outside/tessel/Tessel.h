// libTessel: fills configuration packs for the program's first-run content and hands out node
// ids. Functions append blocks to the caller's pack and never clear it; on failure they append
// nothing. Every function may be called from any thread.
#pragma once

#include "BaseTypes.h"
#include "tessel_global.h"

class CConfigPack;

// Length of a stored password hash, terminator excluded; it fits the 64-byte password field
// of a user record.
static const int TESSEL_PASSWORD_HASH_LEN = 61;

// The directory (UTF-8) that holds "NodeIDValue.dat". Until it is set, the directory of the
// running executable is used. False for a null or empty path.
TESSEL_API bool TESSEL_SetExePath(const char* dir);

// A new node id: never 0 and never handed out before, by this or any other process using the
// same directory. The last id handed out is kept in "NodeIDValue.dat" (created readable by its
// owner only). 0 when the file cannot be read or written, holds no counter, or the ids are
// used up.
TESSEL_API tuint32 TESSEL_GetNodeIDValue();

// Appends one add block of item 1281: the super administrator (level 5) with a new id, the
// name, a salted hash of the password (never the password itself) and the e-mail, telephone
// and description. Texts are NUL-terminated UTF-8, cut by bytes to their fields. False (and
// nothing appended) for a null or empty name, a null password, or when no id or no salt can
// be had.
TESSEL_API bool TESSEL_CreateSuperAdminUser(CConfigPack& pack, const char* name,
                                            const char* password, const char* email,
                                            const char* tel, const char* description);

// Appends one add block of item 515: the client's local virtual storage server with a new id,
// authenticated by and dispatched through the local node, which the pack must already hold
// (the first record of its item 516 blocks). nodeType must be 9 (storage server). False (and
// nothing appended) otherwise, or when no id can be had.
TESSEL_API bool TESSEL_CreateLocalVirtualServer(CConfigPack& pack, unsigned short nodeType);

// Writes the stored form of a password ("$pb2$<iterations>$<salt>$<key>", PBKDF2-HMAC-SHA256
// with a random 12-byte salt, base64) into out with its terminator. False when size is at most
// TESSEL_PASSWORD_HASH_LEN or no salt can be had; out is then left empty when size > 0.
TESSEL_API bool TESSEL_HashUserPassword(const char* password, char* out, int size);

// True when password matches a stored form made by TESSEL_HashUserPassword. Compares in
// constant time; any other stored text (empty, clear text, damaged) never matches.
TESSEL_API bool TESSEL_VerifyUserPassword(const char* password, const char* stored);
