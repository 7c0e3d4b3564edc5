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

// The simulator's own error codes.
const uint32_t ERR_WRONG_PASSWORD = 0x00010003;
const uint32_t ERR_UNSUPPORTED = 0x00010001;
const uint32_t ERR_BAD_REQUEST = 0x00010002;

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
