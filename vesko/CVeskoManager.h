// The library's facade: owns the outputs and the managers, issues port and group handles, and
// serialises port creation, destruction, opening and closing (the facade lock, taken before
// any manager's lock).
#pragma once

#include "CAudioCaptureManager.h"
#include "CDecodeManager.h"
#include "CLock.h"
#include "CPlayCtrlManager.h"
#include "Interlocked.h"

#include <memory>
#include <set>

class CAudioOutput;
class CAudioPlayManager;
class CCaptureSource;
class CVideoOutput;
class CVideoPlayManager;

class CVeskoManager
{
public:
    // A new port is refused while this many exist.
    static constexpr int MAX_PORTS = 501;
    static constexpr int MAX_BUFFER_SIZE = 102400000;
    static constexpr int MIN_BUFFER_SIZE = 51200;
    static constexpr unsigned MIN_DISPLAY_FRAMES = 6;
    static constexpr unsigned MAX_DISPLAY_FRAMES = 50;

    // The library as loaded: 2 x processors decode threads, the 8 ms clock thread, the OpenGL
    // display, the OpenAL output and the OpenAL microphone.
    CVeskoManager();
    // With the caller's outputs (kept, not owned; null = built-in), decode threads (0: passes
    // run by hand), clock period and clock thread (false: ticks run by hand) and capture
    // source (kept; null = the OpenAL microphone). The display and sound exports work when
    // the outputs are the library's own kinds.
    CVeskoManager(CVideoOutput* video, CAudioOutput* audio, int decodeThreads,
                  unsigned clockPeriodMicroseconds, bool clockThread,
                  CCaptureSource* captureSource = nullptr);
    ~CVeskoManager();
    CVeskoManager(const CVeskoManager&) = delete;
    CVeskoManager& operator=(const CVeskoManager&) = delete;

    bool Initial();
    bool Quit();

    bool CreatePort(int& port);
    bool DestroyPort(int port);
    bool SetStreamOpenMode(int port, unsigned int mode);
    bool OpenStream(int port, int bufSize);
    bool AdjustBufPoolSize(int port, int bufSize);
    bool CloseStream(int port);
    // A realtime port's stream ended and another may follow on it: what is queued of the old
    // one is dropped, the next is decoded from its key frame and paced by its own frame times;
    // the view keeps the last picture. False for other ports.
    bool ResetStream(int port);
    bool AdjustDISFrameNum(int port, unsigned int frames);
    bool PlayAudio(int port);
    bool StopAudio();
    bool CreateSyncPlay(int& handle);
    bool OpenSyncStream(int port, int bufSize, int handle);
    bool CreateSyncStartPlay(int& handle);
    bool OpenSyncStartStream(int port, int bufSize, int handle);
    // Binds an existing port to its native view.
    bool Play(int port, void* view);
    // The picture the port shows now as a bitmap; false when it shows none.
    bool GetPicBMP(int port, unsigned char* dst, long dstSize, long& outLen,
                   tagBITMAPINFOHEADER& header);
    static bool ConvertFrameToBMP(unsigned char* src, long srcLen, const FRAME_INFO& info,
                                  unsigned char* dst, long dstSize, long& outLen,
                                  tagBITMAPINFOHEADER& header);
    static bool ConvertToBMPFile(unsigned char* src, long srcLen, const FRAME_INFO& info,
                                 const char* path);

    // Exports that need no facade work go straight to the managers.
    CDecodeManager& GetDecodeManager() { return m_decode; }
    CPlayCtrlManager& GetPlayCtrlManager() { return m_playCtrl; }
    CAudioCaptureManager& GetAudioCaptureManager() { return m_audioCapture; }
    // Null when the caller's output is of another kind.
    CVideoPlayManager* GetVideoPlayManager() { return m_pVideoDisplay; }
    CAudioPlayManager* GetAudioPlayManager() { return m_pAudioOutput; }

    // At most MAX_BUFFER_SIZE; 1 to MIN_BUFFER_SIZE - 1 become MIN_BUFFER_SIZE; 0 and below
    // (automatic sizing) pass unchanged.
    static int ApplyBufferSizeRule(int requested);
    static unsigned ClampDisplayFrames(unsigned frames);

private:
    // Opens a controller through open(port, mode) and sizes the port's buffer.
    template <typename Open>
    bool OpenPortStream(int port, int bufSize, Open open);
    bool HasPort(int port) const { return m_ports.count(port) > 0; }
    void ReleaseSoundPort(int port);
    void QuitManagers();

    std::unique_ptr<CAudioOutput> m_pOwnAudio;
    std::unique_ptr<CVideoOutput> m_pOwnVideo;
    CAudioOutput& m_audioPlay;
    CVideoOutput& m_videoPlay;
    CAudioPlayManager* m_pAudioOutput;
    CVideoPlayManager* m_pVideoDisplay;
    CAudioCaptureManager m_audioCapture;
    CPlayCtrlManager m_playCtrl;
    CDecodeManager m_decode;
    int m_iLastHandle;
    CLock m_lock;
    std::set<int> m_ports;
    int m_iSoundPort;
    CLock m_soundLock;
    Interlocked m_initCount;
    CLock m_initLock;
};
