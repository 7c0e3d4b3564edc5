// The named bits of a user's 64-bit right masks. A mask belongs to one node, and the node's kind
// says which family its bits are read in: the user's own id holds the system rights, a channel
// or an area the monitor-spot rights, a device the device rights. Equal values of different
// families therefore never clash. Masks are stored in the database and exchanged in
// configuration packs, so the values never change.
#pragma once

namespace RIGHT_TYPE_DEF
{

// System rights, on the user's own id.
const unsigned long long SYSTEM_RIGHT_BROADCAST = 0x1;
const unsigned long long SYSTEM_RIGHT_DEVICE_MANAGE = 0x2;
const unsigned long long SYSTEM_RIGHT_SCHEDULE_MANAGE = 0x4;
const unsigned long long SYSTEM_RIGHT_MONITOR_SPOT_MANAGE = 0x8;
const unsigned long long SYSTEM_RIGHT_VIRTUAL_MATRIX = 0x10;
const unsigned long long SYSTEM_RIGHT_LOG = 0x40;
const unsigned long long SYSTEM_RIGHT_CONFIG = 0x80;
const unsigned long long SYSTEM_RIGHT_ALARM_MANAGE = 0x800;

// Monitor-spot rights, on a channel or an area (bits 0x1 to 0x20 only).
const unsigned long long MONITOR_SPOT_RIGHT_PTZ = 0x1;
const unsigned long long MONITOR_SPOT_RIGHT_LIVE = 0x2;
const unsigned long long MONITOR_SPOT_RIGHT_PLAYBACK = 0x4;
const unsigned long long MONITOR_SPOT_RIGHT_BACKUP = 0x8;
const unsigned long long MONITOR_SPOT_RIGHT_RECORD = 0x10;
const unsigned long long MONITOR_SPOT_RIGHT_CONFIG = 0x20;

// Device rights, on a device (bits 0x40 to 0x100 only).
const unsigned long long DEVICE_RIGHT_TALKBACK = 0x40;
const unsigned long long DEVICE_RIGHT_LOG = 0x80;
const unsigned long long DEVICE_RIGHT_CONFIG = 0x100;

// The two masks the function-page registry also uses: 0 passes for every user, all ones only
// for the super administrator and administrators.
const unsigned long long RIGHT_NONE = 0;
const unsigned long long RIGHT_ALL = ~0ULL;

} // namespace RIGHT_TYPE_DEF
