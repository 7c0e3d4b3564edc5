// Stream frames as devices send them: 32-byte stream header ("SHFL"), 24-byte frame header,
// a 12-byte codec extension (video key frames and audio), the payload.
#pragma once

#include "StreamHeader.h"

#include <vector>

class CPacketBuilder
{
public:
    static constexpr unsigned int FOURCC_H264 = 0x34363248; // "H264"
    static constexpr unsigned int FOURCC_HEVC = 0x43564548; // "HEVC"

    struct Frame {
        unsigned char frameType = ZORM_DEFINE::FRAME_TYPE_VIDEO;
        unsigned char streamType = ZORM_DEFINE::ULMO_STREAM_MAIN;
        bool key = false;
        tuint32 channel = 1;
        tuint64 recordTime = 0; // stream header; 0 = take the timestamp
        tuint32 sendIndex = 0;
        tuint64 frameTime = 0;
        tuint64 timestamp = 0;
        bool extension = false;
        ZORM_DEFINE::_frame_extension_info ext = {};
    };

    static std::vector<unsigned char> Build(const Frame& frame, const unsigned char* payload,
                                            size_t length);
    static std::vector<unsigned char> Build(const Frame& frame,
                                            const std::vector<unsigned char>& payload)
    {
        return Build(frame, payload.data(), payload.size());
    }

    // A video frame; key frames carry the extension with the picture format.
    static Frame Video(bool key, unsigned int fourcc, int width, int height, tuint64 timestamp,
                       tuint64 recordTime = 0, tuint32 sendIndex = 0);
    // An audio frame with its extension.
    static Frame Audio(unsigned int codec, tuint64 timestamp, int channels = 1, int bits = 16,
                       int avgBytes = 16000, unsigned int rate = 8000);
    // The end marker of a file stream.
    static Frame End(tuint64 timestamp);
};
