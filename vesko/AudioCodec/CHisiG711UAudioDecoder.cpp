/*
 * Unpacks framed blocks and expands each as plain mu-law.
 */
#include "CHisiG711UAudioDecoder.h"

#include "HisiFrame.h"

bool CHisiG711UAudioDecoder::DecodeAudio(const void* in, int inLen, void* out, long& outLen)
{
    return HisiFrame::DecodeBlocks(in, inLen, out, outLen,
                                   [this](const unsigned char* block, int bytes, void* dst,
                                          long& room) {
                                       // The qualified call picks the base decoder; an unqualified
                                       // one would come back here and look for frame heads inside
                                       // the block.
                                       return CG711UAudioDecoder::DecodeAudio(block, bytes, dst,
                                                                              room);
                                   });
}
