/*
 * Holds the block buffer the encoders fill: samples are appended at m_iFilled until it reaches
 * m_iBufSize, and the buffer is freed with the encoder.
 */
#include "CAudioEncoderBase.h"

#include <cstring>

// m_iBufSize has to stay declared ahead of m_pBuf, whose allocation reads it.
CAudioEncoderBase::CAudioEncoderBase(int bufferSize)
    : m_iBufSize(bufferSize > 0 ? bufferSize : 0), m_pBuf(new unsigned char[m_iBufSize]()),
      m_iFilled(0)
{
}

CAudioEncoderBase::~CAudioEncoderBase()
{
    delete[] m_pBuf;
}

int CAudioEncoderBase::HalveIntoBuffer(const void* pcm, int len)
{
    if (!pcm || len <= 0)
        return 0;
    // One sample is kept from each four bytes, so 1280 input bytes fill 640; a tail under four
    // bytes is not counted as consumed.
    int samples = len / 4;
    const int room = (m_iBufSize - m_iFilled) / 2;
    if (samples > room)
        samples = room;
    const unsigned char* src = static_cast<const unsigned char*>(pcm);
    for (int i = 0; i < samples; ++i) {
        std::memcpy(m_pBuf + m_iFilled, src + 4 * i, 2);
        m_iFilled += 2;
    }
    return samples * 4;
}

void CAudioEncoderBase::FillFormat(tWAVEFORMATEX& format, unsigned tag, unsigned rate,
                                   unsigned avgBytes, unsigned blockAlign, unsigned bits)
{
    format.wFormatTag = static_cast<std::uint16_t>(tag);
    format.nChannels = 1;
    format.nSamplesPerSec = rate;
    format.nAvgBytesPerSec = avgBytes;
    format.nBlockAlign = static_cast<std::uint16_t>(blockAlign);
    format.wBitsPerSample = static_cast<std::uint16_t>(bits);
    format.cbSize = 18;
}
