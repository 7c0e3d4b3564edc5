// Microphone capture shared by every port and audio encoding per port.
//
// Ports join the capture with a codec; the captured blocks are queued by the capture thread and
// encoded once per codec on the "Audio Encode Thread", whose output goes to every port of that
// codec in the order they joined. Capture and the encode thread run from the first successful
// join to the last leave. Independently a port may own an encoder for sound it supplies.
//
// Locks: the run lock (start and stop of capture and the encode thread) before the capture-map
// lock; the encode thread holds the capture-map lock for a whole block, port callbacks
// included; the chunk lock guards the queue only; the encode-port lock stands alone.
#pragma once

#include "CAudioCapture.h"
#include "CLock.h"
#include "Vesko.h"

#include <atomic>
#include <deque>
#include <list>
#include <map>
#include <pthread.h>
#include <vector>

class CAudioEncoderBase;
class CCaptureSource;

class CAudioCaptureManager
{
public:
    // Room for the encoded output of one block.
    static constexpr int OUTPUT_AREA = 2048;
    // The encode thread looks again after this when no block waits.
    static constexpr unsigned IDLE_SLEEP_MS = 64;

    struct _tag_Encode_Info {
        struct Port {
            int iPort;
            VESKO_CAPTURE_CALLBACK pfnCallback;
            void* pUser;
        };
        CAudioEncoderBase* pEncoder;
        std::list<Port> ports; // in the order they joined
    };

    // source: null = the default OpenAL capture device; otherwise the caller's (kept).
    explicit CAudioCaptureManager(CCaptureSource* source = nullptr,
                                  unsigned pollMs = CAudioCapture::DEFAULT_POLL_MS,
                                  unsigned idleMs = IDLE_SLEEP_MS);
    ~CAudioCaptureManager();
    CAudioCaptureManager(const CAudioCaptureManager&) = delete;
    CAudioCaptureManager& operator=(const CAudioCaptureManager&) = delete;

    bool Initial() { return true; }
    void Quit();

    // False for an unknown codec, and (nothing joined, no thread) when there is no capture
    // device.
    bool StartAudioCapture(int port, VESKO_CAPTURE_CALLBACK callback, void* user, int codec,
                           tWAVEFORMATEX& format);
    // Removes the port's first registration; false when it has none.
    bool StopAudioCapture(int port);
    bool StartAudioEncode(int port, int codec, tWAVEFORMATEX& format);
    bool StopAudioEncode(int port);
    bool AudioEncode(int port, const void* pcm, int length, void* out, int& outLength);

    bool IsCapturing() const { return m_bRunning; }

private:
    static void OnCaptureData(const void* data, int length, void* user);
    static void* AudioCaptureProc(void* param);
    void EncodeChunk(const std::vector<unsigned char>& chunk, unsigned char* out);
    void StopCaptureAndEncode();
    // Removes the port's first registration under the codecs in ascending order, or only
    // under the given codec; false when none was found. Capture-map lock held.
    bool RemoveRegistration(int port, int onlyCodec);

    CAudioCapture m_capture;
    CLock m_mapLock;
    std::map<int, _tag_Encode_Info> m_captureMap;
    CLock m_runLock;
    pthread_t m_hEncodeThread;
    std::atomic<bool> m_bRunning;
    unsigned m_dwIdleMs;
    CLock m_encodeLock;
    std::map<int, CAudioEncoderBase*> m_encodePorts;
    CLock m_chunkLock;
    std::deque<std::vector<unsigned char>> m_chunks;
};
