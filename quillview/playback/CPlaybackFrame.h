// Reading the headers of a relayed playback frame in place. A frame shorter than its stream and
// frame headers, or without the "SHFL" mark, is not read at all.
#pragma once

#include "StreamHeader.h"

#include <cstring>

class CPlaybackFrame
{
public:
    static constexpr unsigned long HEADERS_LENGTH =
        ZORM_DEFINE::NET_STREAM_HEADER_LENGTH + ZORM_DEFINE::FRAME_HEADER_INFO_LENGTH;

    // False for a frame that must be dropped unread.
    static bool IsReadable(const char* data, unsigned long length)
    {
        if (!data || length < HEADERS_LENGTH)
            return false;
        tuint32 mark;
        std::memcpy(&mark, data, sizeof(mark));
        return mark == ZORM_DEFINE::STREAM_HEADER_FLAG;
    }
    static tuint32 ChannelID(const char* data)
    {
        tuint32 channel;
        std::memcpy(&channel, data + offsetof(ZORM_DEFINE::_stream_header_info, channelID),
                    sizeof(channel));
        return channel;
    }
    // The frame header's time (100-ns units since 1601) as Unix seconds, cut to 32 bits.
    static tuint32 UnixSeconds(const char* data)
    {
        tuint64 fileTime;
        std::memcpy(&fileTime,
                    data + ZORM_DEFINE::NET_STREAM_HEADER_LENGTH +
                        offsetof(ZORM_DEFINE::_frame_header_info, frameTime),
                    sizeof(fileTime));
        return static_cast<tuint32>(FileTimeToUnix(fileTime));
    }
    static tuint64 FileTimeToUnix(tuint64 fileTime)
    {
        return fileTime / 10000000ULL - 11644473600ULL;
    }
};
