/*
 * Gathers input halved to 8 kHz and copies the full block out unchanged.
 */
#include "CPCMAudioEncoder.h"

#include <cstring>

CPCMAudioEncoder::CPCMAudioEncoder() : CAudioEncoderBase(640) {}

bool CPCMAudioEncoder::GetEncFormat(const tWAVEFORMATEX&, tWAVEFORMATEX& out)
{
    FillFormat(out, 0, 8000, 16000, 2, 16);
    return true;
}

// On entry outLen is the room and on success the bytes copied; a block that does not fit is
// refused whole and outLen stays as it was.
bool CPCMAudioEncoder::CopyBlock(const void* in, int inLen, void* out, int& outLen)
{
    if (!in || !out || inLen < 0 || inLen > outLen)
        return false;
    std::memcpy(out, in, static_cast<size_t>(inLen));
    outLen = inLen;
    return true;
}

bool CPCMAudioEncoder::EncodeData(const void* in, int inLen, void* out, int& outLen)
{
    return CopyBlock(in, inLen, out, outLen);
}

int CPCMAudioEncoder::ConvertAudioToBuffer(const void* pcm, int len)
{
    return HalveIntoBuffer(pcm, len);
}
