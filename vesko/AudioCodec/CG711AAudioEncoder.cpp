/*
 * Compresses 16-bit samples to A-law by finding the segment of the magnitude and keeping four bits
 * below its top.
 */
#include "CG711AAudioEncoder.h"

#include <cstring>

const short CG711AAudioEncoder::m_sSegmentTable[8] = {0x1F,  0x3F,  0x7F,  0xFF,
                                                       0x1FF, 0x3FF, 0x7FF, 0xFFF};

CG711AAudioEncoder::CG711AAudioEncoder(int bufferSize) : CAudioEncoderBase(bufferSize) {}

unsigned char CG711AAudioEncoder::linear2alaw(int pcm)
{
    // Scales to the 13 bits of the segment table. 1000 becomes 125, segment 2, step 15, so 0x2F,
    // sent as 0xFA.
    pcm >>= 3;
    int mask;
    if (pcm >= 0) {
        mask = 0xD5;
    } else {
        mask = 0x55;
        // The extra -1 maps -4096 to 4095, which still fits the last segment.
        pcm = -pcm - 1;
    }
    int seg = 0;
    while (seg < 8 && pcm > m_sSegmentTable[seg])
        ++seg;
    // Reached only by input wider than 16 bits, which is clipped to the largest code.
    if (seg >= 8)
        return static_cast<unsigned char>(0x7F ^ mask);
    int aval = seg << 4;
    aval |= (seg < 2 ? (pcm >> 1) : (pcm >> seg)) & 0x0F;
    return static_cast<unsigned char>(aval ^ mask);
}

bool CG711AAudioEncoder::EncodeSamples(const void* in, int inLen, unsigned char* out, int room)
{
    const int samples = inLen / 2;
    if (!in || !out || samples < 0 || samples > room)
        return false;
    const unsigned char* src = static_cast<const unsigned char*>(in);
    for (int i = 0; i < samples; ++i) {
        short sample;
        // Copied bytewise because the input need not be aligned for short.
        std::memcpy(&sample, src + 2 * i, 2);
        out[i] = linear2alaw(sample);
    }
    return true;
}

bool CG711AAudioEncoder::GetEncFormat(const tWAVEFORMATEX&, tWAVEFORMATEX& out)
{
    FillFormat(out, 1, 8000, 8000, 1, 8);
    return true;
}

bool CG711AAudioEncoder::EncodeData(const void* in, int inLen, void* out, int& outLen)
{
    if (!EncodeSamples(in, inLen, static_cast<unsigned char*>(out), outLen))
        return false;
    outLen = inLen / 2;
    return true;
}

int CG711AAudioEncoder::ConvertAudioToBuffer(const void* pcm, int len)
{
    return HalveIntoBuffer(pcm, len);
}
