// libTessel: fills configuration packs with the blocks of one change of the local users and
// their rights (items 1281, 1282), of the weekly schedules (names 520, time sections 519), of
// the node tree (devices 513, channels 514, sensors 526, areas 524, area links 525, stream
// descriptions 527), of the alarm trigger rules (1539) and of the first-run content, and hands
// out node ids. The database manager stores these blocks and the node manager, the user store
// and the trigger store apply them, so a pack that received a call may be saved as it is.
//
// Every function appends to the caller's pack and never clears it; one that fails appends
// nothing. A modify builds the whole record from the current one, read from the user store
// (libWarden) or the node tree (libGarnet), and changes only the named property: the stores
// must hold the user or node. Texts are NUL-terminated UTF-8, cut at a character boundary to
// their record fields. Passwords of local users are stored as a salted slow hash (never the
// clear text); device login passwords are stored as given, since the device needs them.
//
// Threads: none of its own. Every function may be called from any thread; the pack is the
// caller's and used by one thread at a time. Functions that hash a password take a
// few hundred milliseconds of processor time (TESSEL_CreateSuperAdminUser, TESSEL_CreateUser,
// TESSEL_ModifyUserPwd, TESSEL_HashUserPassword).
#pragma once

#include "BaseTypes.h"
#include "ScheduleSection.h"
#include "StreamHeader.h"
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

// Makes sure no id up to `used` is handed out again: the counter moves up to `used` when it is
// below (a lost or older "NodeIDValue.dat"); a higher counter stays. False when the file cannot
// be read or written or holds no counter (it is then left as it is).
TESSEL_API bool TESSEL_KeepNodeIDsAbove(tuint32 used);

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

// ---------------------------------------------------------------------------------------------
// Local users and rights

// Appends the add block of a new user with an id of the library's choosing: level 4
// (administrator) when administrator is 1, else 2 (operator); locked when locked is 1; the
// salted hash of password; and, when defaultRights is 1, an add block of the default rights
// (TESSEL_DefaultUserRight). False for a null or empty name, a null password, or when no id or
// no salt can be had.
TESSEL_API bool TESSEL_CreateUser(CConfigPack& pack, const char* name, const char* password,
                                  signed char administrator, signed char locked,
                                  const char* email, const char* tel, const char* description,
                                  signed char defaultRights);
// Modify blocks of one property of a user the user store holds; false otherwise. The password
// is stored as a salted hash; a null text counts as empty (null name: false).
TESSEL_API bool TESSEL_ModifyUserPwd(CConfigPack& pack, unsigned int userID,
                                     const char* password);
TESSEL_API bool TESSEL_ModifyUserName(CConfigPack& pack, unsigned int userID, const char* name);
TESSEL_API bool TESSEL_ModifyUserPhone(CConfigPack& pack, unsigned int userID, const char* tel);
TESSEL_API bool TESSEL_ModifyUserDesc(CConfigPack& pack, unsigned int userID,
                                      const char* description);
TESSEL_API bool TESSEL_ModifyUserEmail(CConfigPack& pack, unsigned int userID,
                                       const char* email);
TESSEL_API bool TESSEL_EnableUserRightCtrl(CConfigPack& pack, unsigned int userID,
                                           signed char enable);
TESSEL_API bool TESSEL_LockUser(CConfigPack& pack, unsigned int userID, signed char locked);
// Delete blocks of every right of the user; appends nothing (false) when it has none.
TESSEL_API bool TESSEL_ClearUserRight(CConfigPack& pack, unsigned int userID);
// The blocks that turn the user's rights into the default rights of its level: the system
// rights on its own id, the device rights on every device and the channel rights on every
// channel of the node tree (an operator never gets the configuration rights). Only the
// differences are appended (modify, delete, add); nothing (false) when there are none, for the
// super administrator, or for a user the store does not hold.
TESSEL_API bool TESSEL_DefaultUserRight(CConfigPack& pack, unsigned int userID);
// The delete block of the user and delete blocks of its rights. False for a user the store
// does not hold.
TESSEL_API bool TESSEL_DeleteUser(CConfigPack& pack, unsigned int userID);
// One right record of a user on a node: add, delete, modify. False for id 0.
TESSEL_API bool TESSEL_AddUserRight(CConfigPack& pack, unsigned int userID, unsigned int nodeID,
                                    unsigned long long rightMask);
TESSEL_API bool TESSEL_DeleteUserRight(CConfigPack& pack, unsigned int userID,
                                       unsigned int nodeID);
TESSEL_API bool TESSEL_ModifyUserRight(CConfigPack& pack, unsigned int userID,
                                       unsigned int nodeID, unsigned long long rightMask);

// ---------------------------------------------------------------------------------------------
// Devices, areas and channels

// A device reached by address: its record (the counts, the login data as given), one channel
// per channel count (index 0.., named "CH1".., mainStream 1, the first sub stream and the
// mobile stream streamType, at most the stream count, and a stream description listing the
// stream count's streams as main and sub streams without sizes, which the device's own report
// replaces), one disabled alarm input per sensor
// count (named "Sensor1"..), each channel linked under the area when areaID is not 0, and, with
// defaultRight 1, the default device and channel rights of the logged-in user userID (none for
// the super administrator, who holds every right). Returns the new device's id; 0, and nothing
// appended, for a type that is not a device type (0x101..0x1FE), a null name or address, a
// count below 0 (or channels above 255), an areaID that is neither an area of the node tree
// nor one created earlier in the pack, or when ids run out. reserved is not read (callers pass null).
TESSEL_API unsigned int TESSEL_CreateDev(CConfigPack& pack, unsigned int areaID,
                                         unsigned short deviceType, const char* name,
                                         const char* address, unsigned short port,
                                         const char* userName, const char* password,
                                         int streamCount, int channelCount, int sensorCount,
                                         int alarmOutCount, ZORM_DEFINE::ULMO_STREAM_TYPE streamType,
                                         unsigned int* reserved, unsigned int userID,
                                         signed char defaultRight);
// A device that reports itself: port 0 and the device number (decimal digits, at most
// 4294967295) in its address field, no channels until it reports. 0 as above, and for a
// number that is not such a text.
TESSEL_API unsigned int TESSEL_CreateDev(CConfigPack& pack, unsigned int areaID,
                                         unsigned short deviceType, const char* name,
                                         const char* number, unsigned int userID,
                                         signed char defaultRight);
// A device that reported itself: its record modified with the counts it gave, and the
// channels and alarm inputs it did not have yet (indexes 0 up to the counts), made as
// TESSEL_CreateDev makes them, new channels linked under the area of its channels (else its
// own). Channels and alarm inputs above the counts stay. False, nothing appended, for a device
// the node tree does not hold, counts out of TESSEL_CreateDev's range, or when ids run out.
TESSEL_API bool TESSEL_UpdateDev(CConfigPack& pack, unsigned int deviceID, int streamCount,
                                 int channelCount, int sensorCount, int alarmOutCount,
                                 ZORM_DEFINE::ULMO_STREAM_TYPE streamType);
// Modify blocks of one property of a device the node tree holds; false otherwise (and for a
// null text). The device number replaces the address field of a device that reports itself.
TESSEL_API bool TESSEL_ModifyDevIp(CConfigPack& pack, unsigned int deviceID, const char* address);
TESSEL_API bool TESSEL_ModifyDevName(CConfigPack& pack, unsigned int deviceID, const char* name);
TESSEL_API bool TESSEL_ModifyDevLoginUserpwd(CConfigPack& pack, unsigned int deviceID,
                                             const char* password);
TESSEL_API bool TESSEL_ModifyDevPort(CConfigPack& pack, unsigned int deviceID,
                                     unsigned short port);
TESSEL_API bool TESSEL_ModifyDevLoginUsername(CConfigPack& pack, unsigned int deviceID,
                                              const char* userName);
TESSEL_API bool TESSEL_ModifyDevSN(CConfigPack& pack, unsigned int deviceID, const char* number);
// The deletion of a device with everything that hangs on it: the area links of its channels
// (and its own), the stream descriptions, the channels, the alarm inputs, then the device
// (item 513). False for a device the node tree does not hold.
TESSEL_API bool TESSEL_DelDev(CConfigPack& pack, unsigned int deviceID);

// A new area and its area link under the parent area (0: at the top). Returns the new area's
// id; 0, nothing appended, for a null name, a parent that is not an area (of the tree or
// created earlier in the pack), or when ids run out.
TESSEL_API unsigned int TESSEL_CreateArea(CConfigPack& pack, unsigned int parentAreaID,
                                          const char* name);
TESSEL_API bool TESSEL_ModifyAreaName(CConfigPack& pack, unsigned int areaID, const char* name);
// The area and its link to its parent. The caller makes sure it is empty.
TESSEL_API bool TESSEL_DeleteArea(CConfigPack& pack, unsigned int areaID);
// Puts the channel under the area (a link add, or a modify when it is in another area), or
// with areaID 0 takes it out of its area (a link delete). False, nothing appended, for a node
// that is not a channel of the tree, an areaID that is not an area, or no change.
TESSEL_API bool TESSEL_ChangeAreaOfChannel(CConfigPack& pack, unsigned int channelID,
                                           unsigned int areaID);
// The same for an alarm input (a sensor outside every area reports its device as its parent,
// which counts as no area).
TESSEL_API bool TESSEL_ChangeAreaOfSensor(CConfigPack& pack, unsigned int sensorID,
                                          unsigned int areaID);
// The modify block of the alarm input's record (item 526) with the new name, cut at a
// character boundary to the field. False for a null name or a node that is not an alarm input
// of the tree.
TESSEL_API bool TESSEL_ModifySensorName(CConfigPack& pack, unsigned int sensorID,
                                        const char* name);

// ---------------------------------------------------------------------------------------------
// Alarm trigger rules (item 1539)

// The add block of one rule: source node, alarm type (1 motion, 2 sensor, 3 video loss),
// trigger kind (1 record, 2 preview, 3 alarm sound, 5 e-mail), trigger node and parameter, with
// a new id of the library's choosing, under the node tree's alarm server. False, nothing
// appended, for source node 0, another type or kind, when the tree holds no alarm server, or
// when ids run out.
TESSEL_API bool TESSEL_CreateAlarmTrigger(CConfigPack& pack, unsigned int nodeID,
                                          unsigned char alarmType, unsigned char triggerType,
                                          unsigned int triggerNodeID, unsigned int para);
// The delete block of the rule with that id, carrying the whole stored record (the database
// deletes by all its fields): a rule added earlier in the pack, else one the trigger store
// (libBelfry) holds. False, nothing appended, for an id neither holds.
TESSEL_API bool TESSEL_DelAlarmTrigger(CConfigPack& pack, unsigned int ruleID);

// ---------------------------------------------------------------------------------------------
// Weekly schedules

// A new schedule under a new id: an add block of its name (item 520, NUL-terminated UTF-8 cut
// at a character boundary to the field) and one of its count sections (item 519). Returns the
// new id; 0, and nothing appended, for a null or empty name, no sections, a section outside
// one day (weekday 0..6, 0 <= start < end <= 86400), or when no id can be had.
TESSEL_API unsigned int TESSEL_CreateSchedule(CConfigPack& pack, char* name,
                                              SCHE_TIME_SECTION* sections, int count);
// Delete blocks of the schedule's name and sections (u32 ids) and, for every channel or alarm
// input of the node tree whose record, motion or sensor schedule is this one, a delete block
// of that schedule record: the node is then left without a schedule of that kind rather than
// with an id that names nothing. False for id 0.
TESSEL_API bool TESSEL_DeleteSchedule(CConfigPack& pack, unsigned int scheduleID);
// A modify block of the schedule's name. False for id 0 or a null or empty name.
TESSEL_API bool TESSEL_ModifyScheduleName(CConfigPack& pack, unsigned int scheduleID, char* name);
// A modify block of item 519 that replaces all the schedule's sections by these. False, and
// nothing appended, for id 0 or sections as refused by TESSEL_CreateSchedule.
TESSEL_API bool TESSEL_ModifyScheduleTimeSect(CConfigPack& pack, unsigned int scheduleID,
                                              SCHE_TIME_SECTION* sections, int count);
