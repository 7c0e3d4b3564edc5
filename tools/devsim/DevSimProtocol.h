// Byte layouts the simulated devices speak, written down here from the protocol description
// (head packet, packet framing, login request and reply) rather than taken from the client's
// headers, so that a layout mistake on either side shows up as a failing test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace devsim {

// Head packet: 64 bytes a device sends as soon as a connection is up.
const int kHeadLength = 64;
const uint32_t kHeadMagic = 0x64616568; // "head"
const int kHeadKindOffset = 4;
const int kHeadReportIDOffset = 20;

// Device kinds a head may announce.
enum DeviceKind : int32_t {
    KIND_DVR = 0,
    KIND_IPC = 2,
    KIND_TARN_NVR = 3,
    KIND_MOBILE_DVR = 4,
};

// Packet framing: u32 length of the rest, u32 command, u32 sequence, u8 kind, u8 extension
// length (0 or 28), u16 reserved, [28-byte extension], payload.
const int kPacketHeadLength = 16;
const int kExtensionLength = 28;
const uint32_t kMaxPacketLength = 16u * 1024u * 1024u;
const uint32_t kNoReplySequence = 0xFFFFFFFF;
enum PacketKind : uint8_t {
    PACKET_REQUEST = 0,
    PACKET_SUCCESS = 1,
    PACKET_FAILURE = 2,
};

const uint32_t CMD_LOGIN = 0x101;
// A client's keep-alive on a quiet connection: no payload, answered with an empty success.
const uint32_t CMD_KEEP_ALIVE = 0x102;

// Login request payload: 160 bytes.
const int kLoginRequestLength = 160;
const int kLoginNodeTypeOffset = 0;
const int kLoginNodeIDOffset = 4;
const int kLoginUserOffset = 8;
const int kLoginPasswordOffset = 72;
const int kLoginTextLength = 64;
const int kLoginLocalPortOffset = 136;
const int kLoginLocalIPOffset = 138;
const int kLoginMACOffset = 144;

// Login success record: the first 108 bytes of a positive reply; the device kind at 4.
const int kLoginRecordLength = 108;

// Commands the device serves or sends, by id.
enum Command : uint32_t {
    CMD_LIVE_DATA = 0x10001,
    CMD_LIVE_END = 0x10002,
    CMD_PLAYBACK_DATA = 0x20001,
    CMD_PLAYBACK_END = 0x20002,
    CMD_TALK_DATA = 0x30001,
    CMD_TALK_END = 0x30002,
    CMD_LOG_SEARCH = 0x403,
    CMD_LIVE_START = 0x501,
    CMD_LIVE_STOP = 0x502,
    CMD_TALK_START = 0x701,
    CMD_TALK_STOP = 0x702,
    CMD_BROADCAST_START = 0x703,
    CMD_BROADCAST_STOP = 0x704,
    CMD_EVENT_SEARCH = 0x801,
    CMD_PLAYBACK_START = 0x803,
    CMD_PLAYBACK_PAUSE = 0x804,
    CMD_PLAYBACK_RESUME = 0x805,
    CMD_PLAYBACK_STOP = 0x807,
    CMD_FRAME_INDEX = 0x808,
    CMD_BACKUP_START = 0x809,
    CMD_BACKUP_STOP = 0x80A,
    CMD_KEY_FRAMES_ON = 0x80B,
    CMD_KEY_FRAMES_OFF = 0x80C,
    CMD_CONFIG_GET = 0x903,
    CMD_CONFIG_SAVE = 0x904,
    CMD_REBOOT = 0x908,
    CMD_RESTORE = 0x909,
    CMD_DISK_INFO = 0x90D,
    CMD_CHANNEL_NAME = 0x90F,
    CMD_COLOR = 0x913,
    CMD_TIME = 0x914,
    CMD_STREAM_CHANGE = 0x915,
    CMD_ALARM_STATE = 0xA01,
    CMD_RECORD_STATE = 0xA04,
    CMD_PTZ_MOVE = 0xB01,
    CMD_PTZ_CONTROL = 0xB02,
    CMD_PTZ_PRESETS = 0xB03,
    CMD_PTZ_CRUISES = 0xB04,
    CMD_ALARM_OUT_ON = 0xD01,
    CMD_ALARM_OUT_OFF = 0xD02,
};

// Task extension: u8[16] task GUID, u32 source node id, u32 target node id, u8 flag, 3 bytes.
const int kExtGUIDLength = 16;
const int kExtSourceOffset = 16;
const int kExtTargetOffset = 20;

// Stream value of live, talk and broadcast opens: u32 node id, u8 stream type, u8 channel
// index, u8 0, u8 extra.
const int kStreamValueLength = 8;

// Playback start and controls: u64 start, u64 end, u16 record-type mask, u8 item count, u8 0,
// then items of 8 bytes: u32 channel node id, u8 7, u8 channel index, u8 1, u8 flag. A record
// search has the same head; its items are u32 channel node id, u8 channel index, 3 bytes 0.
const int kPlaybackHeadLength = 20;
const int kPlaybackItemLength = 8;

// Stream frame block: 32-byte stream header, 24-byte frame header, 12-byte codec extension,
// payload.
const uint32_t kStreamMagic = 0x4C464853; // "SHFL"
const int kStreamHeaderLength = 32;
const int kFrameHeaderLength = 24;
const int kExtensionInfoLength = 12;
const int kStreamTypeOffset = 6;
const int kKeyFrameOffset = 7;
const int kChannelIDOffset = 8;
const int kBlockLengthOffset = 12;
const int kRecordTimeOffset = 16;
const int kSendIndexOffset = 24;
// Within the frame header.
const int kFrameTypeOffset = 0;
const int kExLengthOffset = 1;
const int kDataLengthOffset = 4;
const int kFrameTimeOffset = 8;
const int kTimeStampOffset = 16;
const uint8_t kStreamTypeTalk = 8;
const uint8_t kFrameVideo = 0;
const uint8_t kFrameAudio = 1;

// Channel-name notice records: u32 device node id, u8 channel index, 3 bytes, 36 bytes name.
const int kChannelNameRecordLength = 44;
const int kChannelNameLength = 36;

// Error codes of the devices' failure replies (the first word), as devices send them.
const uint32_t ERR_WRONG_PASSWORD = 0x20000024;
const uint32_t ERR_UNKNOWN_USER = 0x20000023;
const uint32_t ERR_UNSUPPORTED = 0x20000020;
const uint32_t ERR_BAD_REQUEST = 0x2000001F;
const uint32_t ERR_BUSY = 0x20000021;

inline void Put32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline void Put16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}

inline uint32_t Get32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline void Put64(unsigned char* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

inline uint64_t Get64(const unsigned char* p)
{
    return static_cast<uint64_t>(Get32(p)) | static_cast<uint64_t>(Get32(p + 4)) << 32;
}

inline uint16_t Get16(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// A text field of fixed width: the bytes up to the first NUL or the end of the field.
inline std::string GetText(const unsigned char* p, int width)
{
    const void* end = std::memchr(p, 0, static_cast<size_t>(width));
    size_t len = end ? static_cast<size_t>(static_cast<const unsigned char*>(end) - p)
                     : static_cast<size_t>(width);
    return std::string(reinterpret_cast<const char*>(p), len);
}

} // namespace devsim
