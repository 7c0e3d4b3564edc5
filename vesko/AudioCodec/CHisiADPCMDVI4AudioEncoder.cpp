/*
 * Encodes a block with the inherited ADPCM coder and puts the frame head and the coder's starting
 * state in front.
 */
#include "CHisiADPCMDVI4AudioEncoder.h"

#include "HisiFrame.h"

namespace {
const int kStateHead = 4;
}

CHisiADPCMDVI4AudioEncoder::CHisiADPCMDVI4AudioEncoder() : CADPCMAudioEncoder(640) {}

bool CHisiADPCMDVI4AudioEncoder::EncodeData(const void* in, int inLen, void* out, int& outLen)
{
    const int head = HisiFrame::HEAD_LENGTH + kStateHead;
    unsigned char* dst = static_cast<unsigned char*>(out);
    if (!dst || outLen < head)
        return false;
    // Saved first because EncodeSamples moves m_state on, while the decoder needs the state from
    // before the block.
    const adpcm_state before = m_state;
    if (!EncodeSamples(in, inLen, dst + head, outLen - head))
        return false;
    // Two samples share a byte: 640 input bytes give 160 of codes, a head length of 82 words and
    // 168 bytes in all.
    const int data = inLen / 4;
    HisiFrame::WriteHead(dst, data + kStateHead);
    const unsigned short predicted = static_cast<unsigned short>(before.valprev);
    dst[4] = static_cast<unsigned char>(predicted & 0xFF);
    dst[5] = static_cast<unsigned char>(predicted >> 8);
    dst[6] = static_cast<unsigned char>(before.index);
    dst[7] = 0;
    outLen = data + head;
    return true;
}

int CHisiADPCMDVI4AudioEncoder::ConvertAudioToBuffer(const void* pcm, int len)
{
    return ConvertAudioData(pcm, len);
}
