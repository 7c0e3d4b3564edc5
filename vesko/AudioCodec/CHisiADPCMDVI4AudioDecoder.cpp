/*
 * Splits the payload into framed blocks and decodes each from the state in its own head, so no
 * block depends on the one before.
 */
#include "CHisiADPCMDVI4AudioDecoder.h"

#include "HisiFrame.h"

bool CHisiADPCMDVI4AudioDecoder::DecodeAudio(const void* in, int inLen, void* out, long& outLen)
{
    return HisiFrame::DecodeBlocks(
        in, inLen, out, outLen,
        [this](const unsigned char* block, int bytes, void* dst, long& room) {
            // A block must at least hold its state head.
            if (bytes < STATE_HEAD_LENGTH)
                return false;
            m_state.valprev = static_cast<short>(block[0] | (block[1] << 8));
            // 88 is the last entry of the IMA step table; a larger index would read past it.
            m_state.index = static_cast<char>(block[2] > 88 ? 88 : block[2]);
            return CADPCMAudioDecoder::DecodeAudio(block + STATE_HEAD_LENGTH,
                                                   bytes - STATE_HEAD_LENGTH, dst, room);
        });
}
