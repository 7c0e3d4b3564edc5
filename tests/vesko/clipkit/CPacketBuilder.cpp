/*
 * Builds stream packets as bytes: stream header, frame header, optional extension, then payload.
 * Video, Audio and End fill in a Frame, which a test may still change before Build turns it into a
 * packet and works out the length fields.
 */
#include "CPacketBuilder.h"

#include <cstring>

using namespace ZORM_DEFINE;

std::vector<unsigned char> CPacketBuilder::Build(const Frame& f, const unsigned char* payload,
                                                 size_t length)
{
    const size_t ex = f.extension ? FRAME_EXTENSION_INFO_LENGTH : 0;
    std::vector<unsigned char> bytes(NET_STREAM_HEADER_LENGTH + FRAME_HEADER_INFO_LENGTH + ex +
                                     length);
    _stream_header_info sh = {};
    sh.swFlag = STREAM_HEADER_FLAG;
    sh.streamType = f.streamType;
    sh.keyFrame = f.key ? 1 : 0;
    sh.channelID = f.channel;
    // Counts everything after the stream header, while dataLength below covers the payload alone.
    sh.length = static_cast<tuint32>(FRAME_HEADER_INFO_LENGTH + ex + length);
    sh.recordTime = f.recordTime;
    sh.sendIndex = f.sendIndex;
    _frame_header_info fh = {};
    fh.frameType = f.frameType;
    // The extension length must fit 8 bits.
    fh.exLength = static_cast<tuint8>(ex);
    fh.dataLength = static_cast<tuint32>(length);
    fh.frameTime = f.frameTime;
    fh.timeStamp = f.timestamp;
    // The headers are copied by struct size but placed by the length constants, so the two must
    // agree or the parts would overlap or leave gaps.
    std::memcpy(bytes.data(), &sh, sizeof(sh));
    std::memcpy(bytes.data() + NET_STREAM_HEADER_LENGTH, &fh, sizeof(fh));
    if (ex)
        std::memcpy(bytes.data() + NET_STREAM_HEADER_LENGTH + FRAME_HEADER_INFO_LENGTH, &f.ext, ex);
    // With length 0 the payload pointer is not touched and may be null.
    if (length)
        std::memcpy(bytes.data() + NET_STREAM_HEADER_LENGTH + FRAME_HEADER_INFO_LENGTH + ex,
                    payload, length);
    return bytes;
}

CPacketBuilder::Frame CPacketBuilder::Video(bool key, unsigned int fourcc, int width, int height,
                                            tuint64 timestamp, tuint64 recordTime,
                                            tuint32 sendIndex)
{
    Frame f;
    f.key = key;
    f.timestamp = timestamp;
    f.recordTime = recordTime;
    f.sendIndex = sendIndex;
    // Only key frames carry the extension; for others the fields below are filled in but Build
    // leaves them out.
    f.extension = key;
    std::memcpy(f.ext.u.fourcc, &fourcc, 4);
    f.ext.v.video.width = static_cast<tuint16>(width);
    f.ext.v.video.height = static_cast<tuint16>(height);
    return f;
}

// Always carries the extension. The average byte rate is narrowed to 16 bits: 16000 for 8 kHz
// 16-bit mono fits, but values above 65535 would lose their upper bits.
CPacketBuilder::Frame CPacketBuilder::Audio(unsigned int codec, tuint64 timestamp, int channels,
                                            int bits, int avgBytes, unsigned int rate)
{
    Frame f;
    f.frameType = FRAME_TYPE_AUDIO;
    f.timestamp = timestamp;
    f.extension = true;
    f.ext.standardOrChannels = static_cast<tuint8>(channels);
    f.ext.audioCodec = static_cast<tuint16>(codec);
    f.ext.u.audio.bitsPerSample = static_cast<tuint16>(bits);
    f.ext.u.audio.avgBytesPerSec = static_cast<tuint16>(avgBytes);
    f.ext.v.sampleRate = rate;
    return f;
}

// Sets just the type and timestamp; everything else keeps the defaults of Frame.
CPacketBuilder::Frame CPacketBuilder::End(tuint64 timestamp)
{
    Frame f;
    f.frameType = FRAME_TYPE_END;
    f.timestamp = timestamp;
    return f;
}
