// The sound output: the default OpenAL device with one context, one source and a ring of 32
// buffers. Every operation runs under the output's lock with the output's context current on
// the calling thread for the call only, so the play clock thread and callers' threads can share
// it (and another output in the same process keeps its own context).
#pragma once

#include "CLock.h"
#include "Vesko.h"

#include <deque>

class CAudioPlay
{
public:
    static constexpr int BUFFER_COUNT = 32;

    CAudioPlay();
    ~CAudioPlay();
    CAudioPlay(const CAudioPlay&) = delete;
    CAudioPlay& operator=(const CAudioPlay&) = delete;

    // False (and nothing open) when there is no output device or no context.
    bool Initial();
    void Quit();

    // Every buffer becomes free; the data format and rate of the wave format are taken for what
    // follows. False without an open output.
    bool Start(const tWAVEFORMATEX& format);
    // Queues the samples and starts the source when it stands. With all 32 buffers queued the
    // samples are dropped (true); false when the output is closed or refuses the samples.
    bool WriteBuf(const unsigned char* data, unsigned int length);
    // Stops the source and detaches every buffer.
    void Stop();

    // 0..100; false above 100 or without an open output.
    bool SetVolume(unsigned short volume);
    bool GetVolume(unsigned short& volume);

    bool IsOpen();
    // True while the source plays queued samples.
    bool IsPlaying();

    // The OpenAL buffer format of a PCM wave format, 0 when OpenAL has none.
    static int GetBufferFormat(const tWAVEFORMATEX& format);

private:
    // The output's context current on this thread (true), until Release.
    bool MakeCurrent();
    void Release();

    int m_iFormat;
    int m_iSampleRate;
    unsigned int m_dwSource;
    unsigned int m_buffers[BUFFER_COUNT];
    std::deque<unsigned int> m_free;
    CLock m_lock;
    void* m_pDevice;   // ALCdevice*
    void* m_pContext;  // ALCcontext*
    void* m_pfnSetThreadContext;
};
