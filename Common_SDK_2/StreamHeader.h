// Stream frame layout: 32-byte stream header ("SHFL"), 24-byte frame header, optional 12-byte
// codec extension, payload. Little endian, packed.
#pragma once

#include "BaseTypes.h"

#include <cstddef>

namespace ZORM_DEFINE {

static const tuint32 INVALID_NODE_ID = 0;
static const tuint32 STREAM_HEADER_FLAG = 0x4C464853; // 'S','H','F','L'
static const int NET_STREAM_HEADER_LENGTH = 32;
static const int FRAME_HEADER_INFO_LENGTH = 24;
static const int FRAME_EXTENSION_INFO_LENGTH = 12;

// Live video stream types 1..6. The underlying type is fixed because the talk and broadcast type
// (8) travels in this type as well.
enum ULMO_STREAM_TYPE : int {
    ULMO_STREAM_MAIN = 1,
    ULMO_STREAM_SUB = 2,
    ULMO_STREAM_THIRD = 3,
    ULMO_STREAM_FOURTH = 4,
    ULMO_STREAM_FIFTH = 5,
    ULMO_STREAM_SIXTH = 6,
};

enum {
    STREAM_TYPE_TALK_AUDIO = 8,
    STREAM_TYPE_TASK_END = 9,
    STREAM_TYPE_RAW_11 = 11,
    STREAM_TYPE_RAW_12 = 12,
};

enum {
    FRAME_TYPE_VIDEO = 0,
    FRAME_TYPE_AUDIO = 1,
    FRAME_TYPE_END = 9,
};

#pragma pack(push, 1)
struct _stream_header_info {
    tuint32 swFlag;
    tuint8 reserved0[2];
    tuint8 streamType;
    tuint8 keyFrame;
    tuint32 channelID;
    tuint32 length;      // bytes after this header
    tuint64 recordTime;  // 100-ns units, 0 = absent
    tuint32 sendIndex;
    tuint8 reserved1[4];
};
typedef _stream_header_info STREAM_HEADER_INFO;

struct _frame_header_info {
    tuint8 frameType;
    tuint8 exLength;   // 12 with a codec extension, 0 without
    tuint8 reserved[2];
    tuint32 dataLength;
    tuint64 frameTime; // _file_time
    tuint64 timeStamp; // 100-ns units
};

// Video: byte 1 video standard (0 = 25 fps), FOURCC at 4, width at 8, height at 10.
// Audio: byte 1 channels, codec id at 2, bits at 4, average bytes per second at 6, rate at 8.
struct _frame_extension_info {
    tuint8 reserved;
    tuint8 standardOrChannels;
    tuint16 audioCodec;
    union {
        tuint8 fourcc[4];
        struct {
            tuint16 bitsPerSample;
            tuint16 avgBytesPerSec;
        } audio;
    } u;
    union {
        struct {
            tuint16 width;
            tuint16 height;
        } video;
        tuint32 sampleRate;
    } v;
};
#pragma pack(pop)

static_assert(sizeof(_stream_header_info) == 32, "stream header is 32 bytes");
static_assert(offsetof(_stream_header_info, streamType) == 6, "stream type at 6");
static_assert(offsetof(_stream_header_info, channelID) == 8, "channel id at 8");
static_assert(offsetof(_stream_header_info, length) == 12, "length at 12");
static_assert(offsetof(_stream_header_info, recordTime) == 16, "record time at 16");
static_assert(offsetof(_stream_header_info, sendIndex) == 24, "send index at 24");
static_assert(sizeof(_frame_header_info) == 24, "frame header is 24 bytes");
static_assert(offsetof(_frame_header_info, dataLength) == 4, "payload length at 4");
static_assert(offsetof(_frame_header_info, frameTime) == 8, "frame time at 8");
static_assert(offsetof(_frame_header_info, timeStamp) == 16, "timestamp at 16");
static_assert(sizeof(_frame_extension_info) == 12, "codec extension is 12 bytes");

// Task-end notice: stream header (type 9, length 8), u32 0x20002, u32 end value.
static const int TASK_END_NOTICE_LENGTH = 40;
static const tuint32 TASK_END_NOTICE_TAG = 0x20002;

} // namespace ZORM_DEFINE
