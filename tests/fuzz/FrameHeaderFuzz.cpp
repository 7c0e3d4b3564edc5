// libFuzzer target: every accessor of a stream frame stays inside the frame's bytes, whatever
// its headers say.
#include "CFrameData.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Wraps the bytes in a CFrameData and checks that the pointers and lengths it reports stay between
// the first byte and the end. Header accessors are used in both forms, copying and
// pointer-returning, and the reported ranges are then read so that a sanitizer sees them touched.
// The two setters run last, after the reads.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The frame takes its length as an int, which a larger size would not fit.
    if (size > INT_MAX)
        return 0;
    // An exact-size heap copy, so that ASan sees a read one byte beyond the frame.
    std::vector<unsigned char> bytes(data, data + size);
    CFrameData frame(bytes.empty() ? nullptr : bytes.data(), static_cast<int>(size), 0);
    const unsigned char* begin = bytes.data();
    const unsigned char* end = begin + size;
    volatile unsigned int sink = frame.GetStreamType() + frame.IsKeyframe() + frame.GetChannelID();
    ZORM_DEFINE::STREAM_HEADER_INFO stream;
    ZORM_DEFINE::_frame_header_info header;
    if (frame.GetStreamInfoOfFrame(stream))
        sink = sink + stream.sendIndex;
    if (frame.GetHeaderInfoOfFrame(header))
        sink = sink + header.exLength;
    // Copying the whole structure touches its last byte too, so a header reported too near the end
    // is noticed.
    if (const ZORM_DEFINE::STREAM_HEADER_INFO* p = frame.GetStreamInfoOfFrame())
        std::memcpy(&stream, p, sizeof(stream));
    if (const ZORM_DEFINE::_frame_header_info* p = frame.GetHeaderInfoOfFrame())
        std::memcpy(&header, p, sizeof(header));
    const unsigned char* ex = frame.GetExData();
    const int exLength = frame.GetExDataLen();
    const unsigned char* payload = frame.GetData();
    const int payloadLength = frame.GetDataLen();
    // Tested before the ranges: with a negative length, ex + exLength would step backwards and
    // pass the end check.
    if (exLength < 0 || payloadLength < 0)
        __builtin_trap();
    if (ex && (ex < begin || ex + exLength > end))
        __builtin_trap();
    if (payload && (payload < begin || payload + payloadLength > end))
        __builtin_trap();
    for (int i = 0; ex && i < exLength; ++i)
        sink = sink + ex[i];
    if (payload && payloadLength > 0)
        sink = sink + payload[0] + payload[payloadLength - 1];
    frame.SetSendIndex(7);
    frame.SetStreamType(frame.GetStreamType());
    return 0;
}
