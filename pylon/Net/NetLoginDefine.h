// Records of the device login: the 64-byte head packet, the login success record, the device
// kinds and the error codes of the login state machine. Little endian.
#pragma once

#include "BaseTypes.h"

#include <cstddef>

namespace DEVICE_TYPE_DEF {

static const tuint32 HEAD_MAGIC = 0x64616568; // the bytes "head"
static const int HEAD_LENGTH = 64;

// Kinds a head announces.
enum NET_DEVICE_KIND {
    KIND_DVR = 0,
    KIND_IPC = 2,
    KIND_TARN_NVR = 3,
    KIND_MOBILE_DVR = 4,
    KIND_CLIENT = 10, // sent by this client to a server node
};

#pragma pack(push, 1)
struct _net_device_type_info {
    tuint32 dwMagic;
    tuint32 dwKind;
    tuint32 dwNodeType;  // sent by this client: its own node type
    tuint32 dwOne;       // sent by this client: 1
    tuint32 dwReserved;
    tuint32 dwReportID;  // sent by a device that reports itself
    tuint8 reserved[40];
};
#pragma pack(pop)

static_assert(sizeof(_net_device_type_info) == 64, "head packet is 64 bytes");
static_assert(offsetof(_net_device_type_info, dwReportID) == 20, "report id at 20");

// Node type of a device kind; 0 for a kind that is not accepted (1, above 4).
inline tuint32 KindToNodeType(tuint32 kind)
{
    switch (kind) {
    case KIND_DVR:
        return 258;
    case KIND_IPC:
        return 259;
    case KIND_TARN_NVR:
        return 265;
    case KIND_MOBILE_DVR:
        return 260;
    default:
        return 0;
    }
}

} // namespace DEVICE_TYPE_DEF

// The first 108 bytes of a positive login reply, passed on unchanged.
#pragma pack(push, 1)
struct _net_login_success_info {
    tuint32 dwReserved;
    tuint32 dwDeviceKind;
    tuint8 byRest[100];
};
#pragma pack(pop)
static_assert(sizeof(_net_login_success_info) == 108, "login success record is 108 bytes");

namespace NET_LOGIN_DEFINE {

enum LOGIN_STATE {
    STATE_CREATED = 0,
    STATE_CONNECTING = 1,
    STATE_CONNECT_FAILED = 2,
    STATE_CONNECTED = 3,
    STATE_LOGIN_SENT = 4,
    STATE_LOGIN_FAILED = 5,
    STATE_LOGGED_IN = 6,
};

static const tuint32 ERR_COMMAND_FAILED = 0x20000002;
static const tuint32 ERR_NETWORK = 0x20000013;
static const tuint32 ERR_NO_CONNECTION = 0x20000017;
static const tuint32 ERR_LOGIN_TIMEOUT = 0x20000034;
static const tuint32 ERR_TYPE_MISMATCH = 0x20000040;

// Node id a first-connect or test login puts into the request.
static const tuint32 FIRST_CONNECT_NODE_ID = 0xFFFFFFFF;
// Reference key of the login controller on its transport node.
static const int LOGIN_REF_KEY = 5210;

} // namespace NET_LOGIN_DEFINE
