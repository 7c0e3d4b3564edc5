// Shares the computer's two audio devices among the views and dialogs.
//
// Speaker: at most one stream owns it; taking it tells the previous owner by event 4096
// (ullParam1 = that owner's stream id) so that it closes its own sound.
// Microphone: one capture serves every talk and broadcast. Each user takes an output stream id;
// the fan-out thread hands every captured block to the block observers once per output stream
// id, with that id in the block.
//
// Threads: the user-interface thread (every operation), the capture callback of the media play
// library (copies and queues a block, never waits for an observer) and the fan-out thread.
// Locks: the fan-out copies the ids under the id lock and hands the block out after releasing
// it, holding only the observer lock of the block observable; so a user-interface call never
// waits for an observer that is sending to a device. A block may still go out once for an id
// dropped during its fan-out. The queue lock stands alone. Event 4096 is delivered on the
// caller's thread without a lock.
#pragma once

#include "CDecodeFrameData.h"
#include "CSingleton.h"
#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include "CLock.h"
#include "CMyEvent.h"
#include "CMyThread.h"
#include "Vesko.h"

#include <atomic>
#include <list>
#include <set>

class CAudioDeviceManager : public CSyncObservable<CDecodeFrameData*>,
                            public CObservable<MV_INTERACTION_DEF::event_notify_param>,
                            public CSingleton<CAudioDeviceManager>
{
    friend class CSingleton<CAudioDeviceManager>;

public:
    enum { EVENT_SPEAKER_TAKEN = 4096 };
    static constexpr unsigned int FIRST_OUT_STREAM_ID = 1002;
    // Blocks waiting for the fan-out thread; beyond this the oldest is dropped (two seconds
    // of 40 ms blocks).
    static constexpr size_t MAX_QUEUED_BLOCKS = 50;

    // How the microphone is started and stopped on a port: the media play library's capture
    // unless a test supplies its own source.
    typedef bool (*StartCaptureFn)(int port, VESKO_CAPTURE_CALLBACK callback, void* user,
                                   int codec, tWAVEFORMATEX& format);
    typedef bool (*StopCaptureFn)(int port);

    ~CAudioDeviceManager() override;

    using CSyncObservable<CDecodeFrameData*>::AddObserver;
    using CSyncObservable<CDecodeFrameData*>::DeleteObserver;
    using CObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver;
    using CObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver;

    void Initial() {}
    void Ready() {}
    void UnReady() {}
    // Starts the fan-out thread; false when started already or the thread could not start.
    bool Start();
    // Frees the speaker (without event 4096) and ends the fan-out thread.
    void Stop();
    // Releases the blocks still queued.
    void Quit();

    // streamId takes the speaker; the previous owner hears event 4096 first.
    bool OpenSound(unsigned int streamId);
    void CloseSound(unsigned int streamId);
    bool TestAudioOutDevice() const { return m_dwCurrAudioStreamID == 0; }
    bool TestAudioInDevice() const { return m_AudioCapturePort == 0; }
    unsigned int GetCurrAudioStreamID() const { return m_dwCurrAudioStreamID; }

    // Starts the microphone on a port of its own; false when not started, already capturing,
    // or when there is no microphone (the port is freed again).
    bool CaptureAudioIN();
    // Drops every output stream id and ends the capture.
    void ReleaseAudioIN();
    // A new output stream id; 0 when the microphone is not captured.
    unsigned int CreateOutStreamID();
    void DestoryOutStreamID(unsigned int id);

    // Blocks dropped because the fan-out thread fell behind.
    unsigned long long DroppedBlocks() const { return m_ullDropped; }
    // Set before CaptureAudioIN; null restores the media play library's functions.
    void SetCaptureFunctions(StartCaptureFn start, StopCaptureFn stop);

private:
    CAudioDeviceManager();

    static void OnCaptureBlock(int port, const void* data, int len, void* user);
    static void* FanOutThreadProc(void* param);
    void FanOut(CDecodeFrameData* block);

    std::atomic<unsigned int> m_dwCurrAudioStreamID;
    std::atomic<bool> m_bStart;
    std::set<unsigned int> m_StreamIDSet;
    CLock m_IDLock;
    unsigned int m_dwLastOutStreamID;
    std::list<CDecodeFrameData*> m_WaveInFrameList;
    CLock m_QueueLock;
    CMyEvent m_WakeEvent;
    std::atomic<int> m_AudioCapturePort;
    tWAVEFORMATEX m_CaptureFormat; // id lock
    pthread_t m_hThread;
    std::atomic<unsigned long long> m_ullDropped;
    StartCaptureFn m_pfnStartCapture;
    StopCaptureFn m_pfnStopCapture;
};
