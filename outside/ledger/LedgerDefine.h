// The records libLedger hands back from its queries. Both are plain little-endian layouts that
// callers copy word by word.
#pragma once

#include <cstddef>

#include "BaseTypes.h"

namespace ULMO_LOG_DEF {

#pragma pack(push, 1)

// One login, system, alarm or operation record.
struct _alarm_log_info {
    tuint32 dwType;            // category bit plus an index in the low four bits
    tuint32 dwTime;            // seconds since 1970-01-01 UTC
    tuint32 dwAppNodeType;     // node type of the application that wrote it
    tuint32 dwNodeID;          // channel, sensor or device; 0 when none
    tuint8 bySuccess;          // 1 succeeded, 2 outcome not known, anything else failed
    tuint8 reserved[3];
    tuint32 dwUserID;          // operator who caused it; 0 for alarms and system records
    tuint32 dwNodeType;        // type of dwNodeID's node
    char szUserName[64];       // NUL-terminated UTF-8, as written
};

// One record of the abnormal log.
struct _abnormal_log_info {
    tuint32 dwTime;            // seconds since 1970-01-01 UTC
    tuint32 reserved1[2];
    tuint32 dwNumber;          // a number the reporter attaches (line, code)
    tuint32 reserved2;
    char szSource[64];         // NUL-terminated UTF-8
    char szModule[40];         // NUL-terminated UTF-8
    char szMessage[256];       // NUL-terminated UTF-8
};

#pragma pack(pop)

static_assert(sizeof(_alarm_log_info) == 92, "log record is 92 bytes");
static_assert(offsetof(_alarm_log_info, dwUserID) == 20, "user id at 20");
static_assert(offsetof(_alarm_log_info, szUserName) == 28, "user name at 28");
static_assert(offsetof(_abnormal_log_info, dwNumber) == 12, "number at 12");
static_assert(offsetof(_abnormal_log_info, szSource) == 20, "source at 20");
static_assert(offsetof(_abnormal_log_info, szModule) == 84, "module at 84");
static_assert(offsetof(_abnormal_log_info, szMessage) == 124, "message at 124");

} // namespace ULMO_LOG_DEF
