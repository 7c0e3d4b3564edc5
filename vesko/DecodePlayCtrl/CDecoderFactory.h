// Decoders chosen by the codec fields of a stream's codec extension.
#pragma once

class CAudioDecoderBase;
class CVideoDecoderBase;

class CDecoderFactory
{
public:
    static constexpr unsigned int FOURCC_H264 = 0x34363248; // "H264"
    static constexpr unsigned int FOURCC_HEVC = 0x43564548; // "HEVC"

    // Audio codec ids 0, 1, 2, 3, 6, 7 (see the audio decoder classes); null for others.
    static CAudioDecoderBase* CreateAudioDecoder(unsigned int codec);
    // "H264" or "HEVC" as a little-endian word; null for others.
    static CVideoDecoderBase* CreateVideoDecoder(unsigned int fourcc);
};
