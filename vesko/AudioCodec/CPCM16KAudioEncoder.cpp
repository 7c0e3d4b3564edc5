/*
 * Gathers 16 kHz samples unchanged and copies the full block out.
 */
#include "CPCM16KAudioEncoder.h"

#include "CPCMAudioEncoder.h"

#include <cstring>

CPCM16KAudioEncoder::CPCM16KAudioEncoder() : CAudioEncoderBase(1280) {}

bool CPCM16KAudioEncoder::GetEncFormat(const tWAVEFORMATEX&, tWAVEFORMATEX& out)
{
    FillFormat(out, 0, 16000, 32000, 2, 16);
    return true;
}

bool CPCM16KAudioEncoder::EncodeData(const void* in, int inLen, void* out, int& outLen)
{
    return CPCMAudioEncoder::CopyBlock(in, inLen, out, outLen);
}

int CPCM16KAudioEncoder::ConvertAudioToBuffer(const void* pcm, int len)
{
    if (!pcm || len <= 0)
        return 0;
    const int room = m_iBufSize - m_iFilled;
    // Takes only what fits: with 1000 bytes gathered, 640 offered bytes are cut to 280, and the
    // caller has to offer the rest again after ClearBuffer.
    const int take = len < room ? len : room;
    std::memcpy(m_pBuf + m_iFilled, pcm, static_cast<size_t>(take));
    m_iFilled += take;
    return take;
}
