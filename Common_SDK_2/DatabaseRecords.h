// Records of users, rights, schedules and alarm triggers (items 1281, 1282, 519, 520, 1539) as
// they travel between the local database, the configuration-pack library and the user,
// schedule and trigger stores. Other deliverables read them, so the layouts are fixed: packed
// to 4 bytes, little endian. Ids are 32-bit values in 64-bit fields; texts are NUL-terminated
// UTF-8 in fixed arrays (writers leave room for the terminator).
#pragma once

#include "BaseTypes.h"

#include <cstddef>

namespace CONFIGPACK_STRUCT
{

static const int USER_NAME_LEN = 64;
static const int USER_PASSWORD_LEN = 64; // a local account's stored password hash
static const int USER_EMAIL_LEN = 64;
static const int USER_TEL_LEN = 16;
static const int USER_DESCRIPTION_LEN = 256;
static const int SCHEDULE_NAME_LEN = 252;

// User level of the super administrator; there is one, created at the first run.
static const tuint8 USER_LEVEL_SUPER_ADMIN = 5;

#pragma pack(push, 4)

// Item 1281: a local user.
struct _user_info
{
    char name[USER_NAME_LEN];
    char password[USER_PASSWORD_LEN];
    tuint8 reserved1[6]; // kept by the user store; not in the database
    char email[USER_EMAIL_LEN];
    char tel[USER_TEL_LEN];
    char description[USER_DESCRIPTION_LEN];
    tuint8 reserved2[2];
    tuint64 emapServerID;
    tuint64 alarmServerID;
    tuint64 userID;
    tuint64 groupID;
    tuint64 reserved3; // kept by the user store; not in the database
    tuint8 userLevel;  // USER_LEVEL_SUPER_ADMIN for the super administrator
    tuint8 type;
    tuint8 rightsCtrlEnable;
    tuint8 lockFlag; // 1 = locked
    tuint8 macLimited;
    tuint8 reserved4[3];
};

// Item 1282: a user's 64-bit right mask on one node.
struct _node_access_rights
{
    tuint64 userID;
    tuint64 nodeID;
    tuint64 rightMask;
};

// Item 519: one time section of a weekly schedule. A delete block of item 519 carries u32
// schedule ids instead.
struct _schedule_time_section
{
    tuint64 itemID; // schedule id
    tuint64 itemType;
    tuint64 weekDay;   // 0 Sunday .. 6
    tuint64 startTime; // seconds from the start of the day, 0..86400
    tuint64 endTime;
    tuint64 reserveField;
};

// Item 520: a schedule's name. A delete block of item 520 carries u32 schedule ids instead.
struct _schedule_name
{
    tuint64 itemID;
    char name[SCHEDULE_NAME_LEN];
};

// Item 1539: one trigger rule of an alarm server.
struct _alarm_trigger_info
{
    tuint64 indexID;
    tuint64 aduNodeID; // the alarm server
    tuint64 nodeID;
    tuint8 reserved1[3];
    tuint8 alarmType;
    tuint8 reserved2[3];
    tuint8 triggerType;
    tuint64 triggerInfo1;
    tuint64 triggerInfo2;
};

#pragma pack(pop)

static_assert(sizeof(_user_info) == 520, "user record is 520 bytes");
static_assert(offsetof(_user_info, password) == 64, "password at 64");
static_assert(offsetof(_user_info, reserved1) == 128, "reserved bytes at 128");
static_assert(offsetof(_user_info, email) == 134, "e-mail at 134");
static_assert(offsetof(_user_info, tel) == 198, "telephone at 198");
static_assert(offsetof(_user_info, description) == 214, "description at 214");
static_assert(offsetof(_user_info, emapServerID) == 472, "e-map server at 472");
static_assert(offsetof(_user_info, alarmServerID) == 480, "alarm server at 480");
static_assert(offsetof(_user_info, userID) == 488, "user id at 488");
static_assert(offsetof(_user_info, groupID) == 496, "group id at 496");
static_assert(offsetof(_user_info, reserved3) == 504, "reserved field at 504");
static_assert(offsetof(_user_info, userLevel) == 512, "level at 512");
static_assert(offsetof(_user_info, type) == 513, "type at 513");
static_assert(offsetof(_user_info, rightsCtrlEnable) == 514, "rights control at 514");
static_assert(offsetof(_user_info, lockFlag) == 515, "lock flag at 515");
static_assert(offsetof(_user_info, macLimited) == 516, "MAC limit at 516");

static_assert(sizeof(_node_access_rights) == 24, "right record is 24 bytes");
static_assert(offsetof(_node_access_rights, nodeID) == 8, "node id at 8");
static_assert(offsetof(_node_access_rights, rightMask) == 16, "right mask at 16");

static_assert(sizeof(_schedule_time_section) == 48, "time section is 48 bytes");
static_assert(offsetof(_schedule_time_section, itemType) == 8, "item type at 8");
static_assert(offsetof(_schedule_time_section, weekDay) == 16, "week day at 16");
static_assert(offsetof(_schedule_time_section, startTime) == 24, "start at 24");
static_assert(offsetof(_schedule_time_section, endTime) == 32, "end at 32");
static_assert(offsetof(_schedule_time_section, reserveField) == 40, "reserve field at 40");

static_assert(sizeof(_schedule_name) == 260, "schedule name record is 260 bytes");
static_assert(offsetof(_schedule_name, name) == 8, "schedule name at 8");

static_assert(sizeof(_alarm_trigger_info) == 48, "trigger record is 48 bytes");
static_assert(offsetof(_alarm_trigger_info, aduNodeID) == 8, "alarm server at 8");
static_assert(offsetof(_alarm_trigger_info, nodeID) == 16, "node id at 16");
static_assert(offsetof(_alarm_trigger_info, alarmType) == 27, "alarm type at 27");
static_assert(offsetof(_alarm_trigger_info, triggerType) == 31, "trigger type at 31");
static_assert(offsetof(_alarm_trigger_info, triggerInfo1) == 32, "first trigger value at 32");
static_assert(offsetof(_alarm_trigger_info, triggerInfo2) == 40, "second trigger value at 40");

} // namespace CONFIGPACK_STRUCT
