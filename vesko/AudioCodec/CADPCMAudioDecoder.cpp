/*
 * Turns ADPCM bytes into 16-bit samples; m_state carries over between calls, so each stream needs
 * its own decoder.
 */
#include "CADPCMAudioDecoder.h"

CADPCMAudioDecoder::CADPCMAudioDecoder()
{
    m_state.valprev = 0;
    m_state.index = 0;
}

bool CADPCMAudioDecoder::DecodeAudio(const void* in, int inLen, void* out, long& outLen)
{
    // outLen comes in as the room and goes out as the bytes written: 160 input bytes hold 320
    // samples and need 640.
    if (!in || !out || inLen < 0 || 4L * inLen > outLen)
        return false;
    adpcm_decoder(static_cast<const unsigned char*>(in), static_cast<short*>(out), 2 * inLen,
                  &m_state);
    outLen = 4L * inLen;
    return true;
}

bool CADPCMAudioDecoder::GetDecFormat(const ZORM_DEFINE::_frame_extension_info& ext,
                                      tWAVEFORMATEX& format)
{
    const unsigned bits = ext.u.audio.bitsPerSample;
    FillFormat(format, ext.standardOrChannels, ext.v.sampleRate, ext.u.audio.avgBytesPerSec,
               bits / 8, bits);
    return true;
}
