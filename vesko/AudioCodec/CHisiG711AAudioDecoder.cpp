/*
 * Unpacks framed blocks and expands each as plain A-law.
 */
#include "CHisiG711AAudioDecoder.h"

#include "HisiFrame.h"

bool CHisiG711AAudioDecoder::DecodeAudio(const void* in, int inLen, void* out, long& outLen)
{
    return HisiFrame::DecodeBlocks(in, inLen, out, outLen,
                                   [this](const unsigned char* block, int bytes, void* dst,
                                          long& room) {
                                       // The qualified call picks the base decoder; an unqualified
                                       // one would come back here and look for frame heads inside
                                       // the block.
                                       return CG711AAudioDecoder::DecodeAudio(block, bytes, dst,
                                                                              room);
                                   });
}
