// The microphone: a capture source read by a thread of our own that cuts the sound into exact
// blocks of 1,280 bytes (40 ms at 16 kHz mono 16-bit) and hands each to the data callback.
#pragma once

#include "Vesko.h"

#include <atomic>
#include <pthread.h>

class CCaptureSource;

class CAudioCapture
{
public:
    typedef void (*DATA_CALLBACK)(const void* data, int length, void* user);

    static constexpr int BLOCK_BYTES = 1280;
    static constexpr unsigned DEFAULT_POLL_MS = 10;

    // source: null = the default OpenAL capture device (owned); otherwise the caller's (kept).
    explicit CAudioCapture(CCaptureSource* source = nullptr, unsigned pollMs = DEFAULT_POLL_MS);
    ~CAudioCapture();
    CAudioCapture(const CAudioCapture&) = delete;
    CAudioCapture& operator=(const CAudioCapture&) = delete;

    // False, with no thread started, when the source cannot be opened.
    bool StartAudioCapture(DATA_CALLBACK callback, void* user);
    // Ends the thread and closes the source; no callback comes after it returns.
    void StopAudioCapture();
    bool GetWaveFormat(tWAVEFORMATEX& format) const;
    bool IsStartAudioCapture() const { return m_bRunning; }

private:
    static void* CaptureProc(void* param);
    void CaptureLoop();

    DATA_CALLBACK m_pfnCallback;
    void* m_pUser;
    CCaptureSource* m_pSource;
    bool m_bOwnSource;
    unsigned m_dwPollMs;
    pthread_t m_hThread;
    std::atomic<bool> m_bRunning;
};
