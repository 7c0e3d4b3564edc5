/*
 * Encodes 16-bit samples as ADPCM with a state that lasts between calls. EncodeSamples checks the
 * room before it touches m_state, so a refused block can be offered again with more room and the
 * stream stays intact.
 */
#include "CADPCMAudioEncoder.h"

#include <cstring>
#include <vector>

CADPCMAudioEncoder::CADPCMAudioEncoder(int bufferSize) : CAudioEncoderBase(bufferSize)
{
    m_state.valprev = 0;
    m_state.index = 0;
}

bool CADPCMAudioEncoder::GetEncFormat(const tWAVEFORMATEX&, tWAVEFORMATEX& out)
{
    FillFormat(out, 2, 8000, 16000, 2, 16);
    return true;
}

bool CADPCMAudioEncoder::EncodeSamples(const void* in, int inLen, unsigned char* out, int room)
{
    const int samples = inLen / 2;
    if (!in || !out || samples < 0 || (samples + 1) / 2 > room)
        return false;
    // The copy gives adpcm_coder aligned shorts whatever the address of in.
    std::vector<short> pcm(static_cast<size_t>(samples));
    if (samples > 0)
        std::memcpy(pcm.data(), in, static_cast<size_t>(samples) * 2);
    adpcm_coder(pcm.data(), out, samples, &m_state);
    return true;
}

bool CADPCMAudioEncoder::EncodeData(const void* in, int inLen, void* out, int& outLen)
{
    if (!EncodeSamples(in, inLen, static_cast<unsigned char*>(out), outLen))
        return false;
    // 640 bytes are 320 samples, packed two to a byte into 160.
    outLen = inLen / 4;
    return true;
}

int CADPCMAudioEncoder::ConvertAudioData(const void* pcm, int len)
{
    return HalveIntoBuffer(pcm, len);
}
