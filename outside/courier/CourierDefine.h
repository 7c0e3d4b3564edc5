// Records and constants of the transport: the packet head and its task extension (wire layout
// in README.md), the login request it carries for the SDK, the node description, the alarm key.
// Everything on the wire is little endian.
#pragma once

#include "courier_global.h"

#include "BaseTypes.h"

#include <cstddef>

typedef tuint32 _ulmo_net_protocol_def_;

namespace COURIER_DEFINE {

static const _ulmo_net_protocol_def_ CMD_LOGIN = 0x101;
// Sent by the transport on a connection that has been quiet: any answer shows the peer lives.
static const _ulmo_net_protocol_def_ CMD_KEEP_ALIVE = 0x102;
static const _ulmo_net_protocol_def_ CMD_ALARM_STATE = 0xA01;
static const _ulmo_net_protocol_def_ CMD_RECORD_STATE = 0xA04;
static const tuint32 NO_COMMAND = 0xFFFFFFFF;
// Sequence number of a packet that wants no reply.
static const tuint32 NO_REPLY_SEQUENCE = 0xFFFFFFFF;

// Packet kinds (byte 12 of the head).
enum PACKET_KIND {
    PACKET_REQUEST = 0,
    PACKET_REPLY_SUCCESS = 1,
    PACKET_REPLY_FAIL = 2,
};

// Largest accepted packet (length word included); a longer length word drops the connection.
static const tuint32 MAX_PACKET_LENGTH = 16u * 1024u * 1024u;

// Reference keys of CNetNode::AddReference / DecReference.
static const int REF_KEY_REGISTRY = 1;
static const int REF_KEY_READER = 2;
static const int REF_KEY_ITERATOR = 3;
static const int REF_KEY_LOGIN = 5210; // the reference COURIER_AddNetNode hands to its caller

// Error codes the transport puts into the failure replies it makes itself.
static const tuint32 ERR_NO_CONNECTION = 0x20000017;
static const tuint32 ERR_NOT_SENT = 0x20000013;

} // namespace COURIER_DEFINE

#pragma pack(push, 1)

// Packet head, 16 bytes. dwLength counts the bytes after itself.
struct _ulmo_pack_cmd {
    tuint32 dwLength;
    tuint32 dwCommand;
    tuint32 dwSequence;
    tuint8 byKind;        // PACKET_KIND
    tuint8 byExtendLen;   // 0, or sizeof(_ulmo_pack_cmd_extend)
    tuint16 wReserved;
};

// Task extension, 28 bytes, right after the head when byExtendLen is 28.
struct _ulmo_pack_cmd_extend {
    GUID guid;            // the task the packet belongs to
    tuint32 dwSourceID;   // node id of the sender
    tuint32 dwTargetID;   // node id the packet is meant for
    tuint8 byFlag;
    tuint8 reserved[3];
};

// The transport's record of a running task, handed to GetStopCommandParam and
// GetCompleteCommandParam.
struct _ulmo_pack_cmd_extend_task {
    GUID streamGUID;      // the task's GUID (the transport keeps one GUID per task)
    tuint32 dwTaskWord;   // the command id that started the task
    tuint32 dwTargetID;   // node id of the device that runs it
    tuint32 dwReserved;
    GUID taskGUID;
};

// Leading word of a failure reply: the peer's error code.
struct _ulmo_net_reply {
    tuint32 dwErrorCode;
};

// Login request, 160 bytes, the payload of command 0x101.
struct _ulmo_net_login_info {
    tuint32 dwNodeType;       // client node type (test login: the device type asked for)
    tuint32 dwNodeID;         // client node id; 0xFFFFFFFF for test and first-connect logins
    char szUserName[64];
    char szPassword[64];
    tuint16 wLocalPort;       // local port of the connection
    tuint32 dwLocalIP;        // local IPv4 address, network byte order
    tuint8 byUnused[2];       // 0
    tuint8 byMAC[6];          // MAC address of the local interface
    tuint8 reserved[10];
};

// Key of a device alarm state: the node that raised it and the alarm type.
struct ALARM_INDEX {
    tuint32 dwNodeID;
    tuint8 byAlarmType;
};

#pragma pack(pop)

static_assert(sizeof(_ulmo_pack_cmd) == 16, "packet head is 16 bytes");
static_assert(offsetof(_ulmo_pack_cmd, dwSequence) == 8, "sequence at 8");
static_assert(sizeof(_ulmo_pack_cmd_extend) == 28, "task extension is 28 bytes");
static_assert(offsetof(_ulmo_pack_cmd_extend, byFlag) == 24, "extension flag at 24");
static_assert(sizeof(_ulmo_pack_cmd_extend_task) == 44, "task record is 44 bytes");
static_assert(offsetof(_ulmo_pack_cmd_extend_task, taskGUID) == 28, "task GUID at 28");
static_assert(sizeof(_ulmo_net_login_info) == 160, "login request is 160 bytes");
static_assert(offsetof(_ulmo_net_login_info, szPassword) == 72, "password at 72");
static_assert(offsetof(_ulmo_net_login_info, wLocalPort) == 136, "local port at 136");
static_assert(offsetof(_ulmo_net_login_info, dwLocalIP) == 138, "local address at 138");
static_assert(offsetof(_ulmo_net_login_info, byMAC) == 144, "MAC at 144");

// Description of a connected node, given to COURIER_AddNetNode.
class COURIER_API NET_NODE_INFO
{
public:
    NET_NODE_INFO();
    virtual ~NET_NODE_INFO();

    tuint32 dwNodeID;
    tuint32 dwNodeType;
    tuint32 dwSocket;      // connection handle of the socket library
    tuint8 byFlag;
    char szName[64];
    char szAddress[24];
    char szUserName[64];
    char szPassword[64];
    tuint16 wPort;
};
