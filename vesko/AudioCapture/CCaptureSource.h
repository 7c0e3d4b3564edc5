// Where captured sound comes from: the microphone through OpenAL, or what a test supplies.
// Always 16 kHz mono 16-bit.
#pragma once

class CCaptureSource
{
public:
    virtual ~CCaptureSource() {}

    // Opens and starts the input; false when there is none.
    virtual bool Open() = 0;
    virtual void Close() = 0;
    // Samples captured and not read yet; below 0 when the input failed.
    virtual int Available() = 0;
    // Reads count samples (count <= Available()).
    virtual bool Read(short* samples, int count) = 0;
};
