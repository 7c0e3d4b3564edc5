/*
 * Turns a codec id into a new encoder.
 */
#include "CEncoderFactory.h"

#include "CG711AAudioEncoder.h"
#include "CHisiADPCMDVI4AudioEncoder.h"
#include "CHisiG711AAudioEncoder.h"
#include "CPCM16KAudioEncoder.h"

CAudioEncoderBase* CEncoderFactory::CreateAudioEncoder(unsigned int codec)
{
    switch (codec) {
    case 0:
        return new CPCM16KAudioEncoder();
    case 1:
        // 640 bytes are 320 samples, 40 ms at 8 kHz, the block size the framed encoders pass
        // themselves.
        return new CG711AAudioEncoder(640);
    case 2:
        return new CHisiADPCMDVI4AudioEncoder();
    case 3:
        return new CHisiG711AAudioEncoder();
    default:
        return nullptr;
    }
}
