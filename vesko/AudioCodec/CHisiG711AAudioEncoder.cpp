/*
 * Encodes a block to A-law and puts a frame head in front of it.
 */
#include "CHisiG711AAudioEncoder.h"

#include "HisiFrame.h"

CHisiG711AAudioEncoder::CHisiG711AAudioEncoder() : CG711AAudioEncoder(640) {}

bool CHisiG711AAudioEncoder::GetEncFormat(const tWAVEFORMATEX&, tWAVEFORMATEX& out)
{
    FillFormat(out, 3, 8000, 8000, 1, 8);
    return true;
}

bool CHisiG711AAudioEncoder::EncodeData(const void* in, int inLen, void* out, int& outLen)
{
    const int block = inLen / 2;
    unsigned char* dst = static_cast<unsigned char*>(out);
    // The room is checked before the subtraction, so EncodeSamples gets no negative room.
    if (!dst || outLen < HisiFrame::HEAD_LENGTH ||
        !EncodeSamples(in, inLen, dst + HisiFrame::HEAD_LENGTH, outLen - HisiFrame::HEAD_LENGTH))
        return false;
    // 640 input bytes make 320 codes: 160 words in the head, 324 bytes out.
    HisiFrame::WriteHead(dst, block);
    outLen = HisiFrame::HEAD_LENGTH + block;
    return true;
}
