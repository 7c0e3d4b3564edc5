// Records of the node tree as they travel in configuration blocks (items 513 to 527, 769 to 771,
// 1537, 1538). They are stored in the database, the export file and the outside managers' packs
// and read by other deliverables, so the layouts are fixed: packed to 4 bytes, little endian.
// Node ids are 32-bit values in 64-bit fields; texts are NUL-terminated UTF-8 in fixed arrays
// (writers put at most 63 bytes into a 64-byte field).
#pragma once

#include "BaseTypes.h"

#include <cstddef>

namespace CONFIGPACK_STRUCT
{

static const int NCFG_NAME_LEN = 64;          // names, user names, passwords, addresses
static const int NCFG_STREAM_INFO_LEN = 252;  // stream description text of item 527
static const int NCFG_SERVER_ADDRESS_NUM = 8;
static const int NCFG_SERVER_ADDRESS_LEN = 100;

#pragma pack(push, 4)

// Item 513: a device.
struct _ncfg_device_info
{
    tuint64 nodeID;
    char name[NCFG_NAME_LEN];
    char connectIP[NCFG_NAME_LEN];  // IP address or host name
    tuint16 port;
    tuint16 channelNum;
    char userName[NCFG_NAME_LEN];
    char password[NCFG_NAME_LEN];
    tuint16 nodeType;      // device type code, 0x101..0x1FE
    tuint16 sensorInNum;   // alarm inputs
    tuint16 alarmOutNum;   // alarm outputs
    tuint8 reserved[2];
};

// Item 514: a channel of a device.
struct _ncfg_device_ch_info
{
    tuint64 devID;
    tuint64 channelNum;    // read as u32
    tuint64 nodeID;
    char name[NCFG_NAME_LEN];
    tuint8 streamCount;
    tuint8 mainStream;
    tuint8 firstSubStream;
    tuint8 recordStream;
    tuint8 mobileStream;
    tuint8 reserved[3];
};

// Item 526: an alarm input of a device.
struct _ncfg_device_sensor_info
{
    tuint64 devID;
    tuint64 sensorInNum;   // read as u16
    tuint64 nodeID;
    char name[NCFG_NAME_LEN];
    tuint8 enable;         // 0 = disabled
    tuint8 reserved[3];
};

// Item 524: an area. Its place in the tree comes with item 525.
struct _ncfg_area_info
{
    tuint64 nodeID;
    char name[NCFG_NAME_LEN];
};

// Item 527: the stream description a device reported for a channel (or for itself): a short
// XML text of top-level ITEM elements with RES and RATE attributes.
struct _ncfg_ch_stream_info
{
    tuint64 channelID;
    char streamInfo[NCFG_STREAM_INFO_LEN];
};

// Items 771, 1537, 1538: the record, motion or sensor schedule of a channel or sensor.
struct _node_schedule_info
{
    tuint32 nodeID;
    tuint32 scheduleID;
};

// Items 521 (transfer tree: parent a transfer server) and 525 (area tree: parent an area).
struct _ncfg_disptch_device_info
{
    tuint64 nodeID;    // the child
    tuint64 parentID;  // 0 = none
};

// Item 522: a storage server records a channel into a partition group.
struct _ncfg_channel_storage_info
{
    tuint64 channelID;
    tuint64 storageID;
    tuint64 partitionID;  // partition group id
};

// Item 518: one entry of the id map, keyed by the low 32 bits of virtualID.
struct _ncfg_id_map_info
{
    tuint64 nodeID;
    tuint64 virtualID;
    tuint64 authServerID;
};

// Server records start with a modification mask: 255 copies the whole record, otherwise
// each bit copies one part.
enum NCFG_SERVER_FIELD_MASK
{
    NCFG_SERVER_MASK_NAME = 0x1,
    NCFG_SERVER_MASK_ADDRESS = 0x2,   // both address tables, the count and the port
    NCFG_SERVER_MASK_PASSWORD = 0x4,  // and the user name of a transfer server
    NCFG_SERVER_MASK_ALL = 255,
};

typedef char NCFG_SERVER_ADDRESS_TABLE[NCFG_SERVER_ADDRESS_NUM][NCFG_SERVER_ADDRESS_LEN];

// Item 515: a storage server (node type 9).
struct _ncfg_storage_info
{
    tuint64 fieldMask;
    tuint64 nodeID;
    char name[NCFG_NAME_LEN];
    char password[NCFG_NAME_LEN];
    tuint64 pbDispServID;  // server that dispatches its playback
    tuint64 authNodeID;    // authenticating node
    NCFG_SERVER_ADDRESS_TABLE addressList;   // entry 0 is used for connecting
    NCFG_SERVER_ADDRESS_TABLE addressList2;
    tuint8 addressCount;
    tuint8 reserved;
    tuint16 port;
};

// Item 516: a transfer server, the root server, this client's own node or a PC recorder.
struct _ncfg_transfer_info
{
    tuint64 fieldMask;
    tuint64 nodeID;
    char name[NCFG_NAME_LEN];
    char userName[NCFG_NAME_LEN];
    char password[NCFG_NAME_LEN];
    NCFG_SERVER_ADDRESS_TABLE addressList;
    NCFG_SERVER_ADDRESS_TABLE addressList2;
    tuint8 addressCount;
    tuint8 reserved[3];
    tuint16 port;
    tuint16 nodeType;  // 7, 8, 0x1201 or 0x1401
};

// Item 517: an alarm, e-map, TV-wall or GPS server.
struct _ncfg_other_server_info
{
    tuint64 fieldMask;
    tuint64 nodeID;
    char name[NCFG_NAME_LEN];
    char password[NCFG_NAME_LEN];
    NCFG_SERVER_ADDRESS_TABLE addressList;
    NCFG_SERVER_ADDRESS_TABLE addressList2;
    tuint8 addressCount;
    tuint8 reserved[3];
    tuint16 port;
    tuint16 nodeType;  // 10..13
    tuint64 authServerID;
};

enum PARTITION_GROUP_TYPE
{
    PARTITION_GROUP_ORDINARY = 0,
    PARTITION_GROUP_DEFAULT = 1,
    PARTITION_GROUP_BUFFER = 2,
};

// Item 770: one partition of a storage server's partition group (one record per partition).
struct _partition_group
{
    tuint64 storageID;
    tuint64 partitionGroupID;
    GUID partitionGUID;
    tuint8 groupType;  // PARTITION_GROUP_TYPE
    tuint8 reserved[3];
};

#pragma pack(pop)

// The address count byte is stored as the writer gave it; never index a table past its size.
template <typename ServerRecord>
inline int GetServerAddressCount(const ServerRecord& record)
{
    return record.addressCount < NCFG_SERVER_ADDRESS_NUM ? record.addressCount
                                                         : NCFG_SERVER_ADDRESS_NUM;
}

static_assert(sizeof(_ncfg_device_info) == 276, "device record is 276 bytes");
static_assert(offsetof(_ncfg_device_info, name) == 8, "device name at 8");
static_assert(offsetof(_ncfg_device_info, connectIP) == 72, "device address at 72");
static_assert(offsetof(_ncfg_device_info, port) == 136, "device port at 136");
static_assert(offsetof(_ncfg_device_info, channelNum) == 138, "channel count at 138");
static_assert(offsetof(_ncfg_device_info, userName) == 140, "device user at 140");
static_assert(offsetof(_ncfg_device_info, password) == 204, "device password at 204");
static_assert(offsetof(_ncfg_device_info, nodeType) == 268, "device type at 268");
static_assert(offsetof(_ncfg_device_info, sensorInNum) == 270, "alarm inputs at 270");
static_assert(offsetof(_ncfg_device_info, alarmOutNum) == 272, "alarm outputs at 272");

static_assert(sizeof(_ncfg_device_ch_info) == 96, "channel record is 96 bytes");
static_assert(offsetof(_ncfg_device_ch_info, channelNum) == 8, "channel number at 8");
static_assert(offsetof(_ncfg_device_ch_info, nodeID) == 16, "channel id at 16");
static_assert(offsetof(_ncfg_device_ch_info, name) == 24, "channel name at 24");
static_assert(offsetof(_ncfg_device_ch_info, streamCount) == 88, "stream count at 88");
static_assert(offsetof(_ncfg_device_ch_info, recordStream) == 91, "record stream at 91");
static_assert(offsetof(_ncfg_device_ch_info, mobileStream) == 92, "mobile stream at 92");

static_assert(sizeof(_ncfg_device_sensor_info) == 92, "sensor record is 92 bytes");
static_assert(offsetof(_ncfg_device_sensor_info, sensorInNum) == 8, "sensor number at 8");
static_assert(offsetof(_ncfg_device_sensor_info, nodeID) == 16, "sensor id at 16");
static_assert(offsetof(_ncfg_device_sensor_info, name) == 24, "sensor name at 24");
static_assert(offsetof(_ncfg_device_sensor_info, enable) == 88, "enabled flag at 88");

static_assert(sizeof(_ncfg_area_info) == 72, "area record is 72 bytes");
static_assert(offsetof(_ncfg_area_info, name) == 8, "area name at 8");

static_assert(sizeof(_ncfg_ch_stream_info) == 260, "stream record is 260 bytes");
static_assert(offsetof(_ncfg_ch_stream_info, streamInfo) == 8, "stream text at 8");

static_assert(sizeof(_node_schedule_info) == 8, "schedule record is 8 bytes");
static_assert(offsetof(_node_schedule_info, scheduleID) == 4, "schedule id at 4");

static_assert(sizeof(_ncfg_disptch_device_info) == 16, "link record is 16 bytes");
static_assert(offsetof(_ncfg_disptch_device_info, parentID) == 8, "parent id at 8");

static_assert(sizeof(_ncfg_channel_storage_info) == 24, "assignment record is 24 bytes");
static_assert(offsetof(_ncfg_channel_storage_info, storageID) == 8, "storage id at 8");
static_assert(offsetof(_ncfg_channel_storage_info, partitionID) == 16, "group id at 16");

static_assert(sizeof(_ncfg_id_map_info) == 24, "id map record is 24 bytes");
static_assert(offsetof(_ncfg_id_map_info, virtualID) == 8, "map key at 8");
static_assert(offsetof(_ncfg_id_map_info, authServerID) == 16, "auth server at 16");

static_assert(sizeof(_ncfg_storage_info) == 1764, "storage record is 1764 bytes");
static_assert(offsetof(_ncfg_storage_info, nodeID) == 8, "storage id at 8");
static_assert(offsetof(_ncfg_storage_info, name) == 16, "storage name at 16");
static_assert(offsetof(_ncfg_storage_info, password) == 80, "storage password at 80");
static_assert(offsetof(_ncfg_storage_info, pbDispServID) == 144, "dispatch server at 144");
static_assert(offsetof(_ncfg_storage_info, authNodeID) == 152, "auth node at 152");
static_assert(offsetof(_ncfg_storage_info, addressList) == 160, "addresses at 160");
static_assert(offsetof(_ncfg_storage_info, addressList2) == 960, "second addresses at 960");
static_assert(offsetof(_ncfg_storage_info, addressCount) == 1760, "address count at 1760");
static_assert(offsetof(_ncfg_storage_info, port) == 1762, "storage port at 1762");

static_assert(sizeof(_ncfg_transfer_info) == 1816, "transfer record is 1816 bytes");
static_assert(offsetof(_ncfg_transfer_info, nodeID) == 8, "transfer id at 8");
static_assert(offsetof(_ncfg_transfer_info, name) == 16, "transfer name at 16");
static_assert(offsetof(_ncfg_transfer_info, userName) == 80, "transfer user at 80");
static_assert(offsetof(_ncfg_transfer_info, password) == 144, "transfer password at 144");
static_assert(offsetof(_ncfg_transfer_info, addressList) == 208, "addresses at 208");
static_assert(offsetof(_ncfg_transfer_info, addressList2) == 1008, "second addresses at 1008");
static_assert(offsetof(_ncfg_transfer_info, addressCount) == 1808, "address count at 1808");
static_assert(offsetof(_ncfg_transfer_info, port) == 1812, "transfer port at 1812");
static_assert(offsetof(_ncfg_transfer_info, nodeType) == 1814, "transfer type at 1814");

static_assert(sizeof(_ncfg_other_server_info) == 1760, "other server record is 1760 bytes");
static_assert(offsetof(_ncfg_other_server_info, nodeID) == 8, "server id at 8");
static_assert(offsetof(_ncfg_other_server_info, name) == 16, "server name at 16");
static_assert(offsetof(_ncfg_other_server_info, password) == 80, "server password at 80");
static_assert(offsetof(_ncfg_other_server_info, addressList) == 144, "addresses at 144");
static_assert(offsetof(_ncfg_other_server_info, addressList2) == 944, "second addresses at 944");
static_assert(offsetof(_ncfg_other_server_info, addressCount) == 1744, "address count at 1744");
static_assert(offsetof(_ncfg_other_server_info, port) == 1748, "server port at 1748");
static_assert(offsetof(_ncfg_other_server_info, nodeType) == 1750, "server type at 1750");
static_assert(offsetof(_ncfg_other_server_info, authServerID) == 1752, "auth server at 1752");

static_assert(sizeof(_partition_group) == 36, "partition group record is 36 bytes");
static_assert(offsetof(_partition_group, partitionGroupID) == 8, "group id at 8");
static_assert(offsetof(_partition_group, partitionGUID) == 16, "partition GUID at 16");
static_assert(offsetof(_partition_group, groupType) == 32, "group kind at 32");

} // namespace CONFIGPACK_STRUCT

#pragma pack(push, 4)
// Item 769: the state of one partition as its storage server reports it. Kept whole; only the
// owning storage server's id in the last four bytes is read.
struct _net_partition_info
{
    tuint8 partitionState[32];
    tuint32 storageID;
};
#pragma pack(pop)

static_assert(sizeof(_net_partition_info) == 36, "partition state record is 36 bytes");
static_assert(offsetof(_net_partition_info, storageID) == 32, "storage id at 32");
