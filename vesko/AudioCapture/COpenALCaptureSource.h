// The default OpenAL capture device at 16 kHz mono 16-bit, with room for 16 blocks of 40 ms.
#pragma once

#include "CCaptureSource.h"

class COpenALCaptureSource : public CCaptureSource
{
public:
    static constexpr int SAMPLE_RATE = 16000;
    static constexpr int BUFFER_SAMPLES = 16 * 640;

    COpenALCaptureSource();
    ~COpenALCaptureSource() override;

    bool Open() override;
    void Close() override;
    int Available() override;
    bool Read(short* samples, int count) override;

private:
    void* m_pDevice; // ALCdevice*
};
