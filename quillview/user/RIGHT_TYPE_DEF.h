// Placeholder until the users subsystem lands: the named bits of the 64-bit right mask the
// shell checks.
#pragma once

namespace RIGHT_TYPE_DEF {
enum : unsigned long long
{
    SYSTEM_RIGHT_BROADCAST = 0x1,
    SYSTEM_RIGHT_DEVICE_MANAGE = 0x2,
    SYSTEM_RIGHT_SCHEDULE_MANAGE = 0x4,
    SYSTEM_RIGHT_MONITOR_SPOT_MANAGE = 0x8,
    SYSTEM_RIGHT_VIRTUAL_MATRIX = 0x10,
    SYSTEM_RIGHT_LOG = 0x40,
    SYSTEM_RIGHT_CONFIG = 0x80,
    SYSTEM_RIGHT_ALARM_MANAGE = 0x800,
    MONITOR_SPOT_RIGHT_BACKUP = 0x8,
};
}
