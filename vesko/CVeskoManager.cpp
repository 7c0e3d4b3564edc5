/*
 * Turns the library's calls into ordered work on the outputs and the managers. Packets decoded in
 * m_decode go to the controllers in m_playCtrl, which hand pictures and samples to m_videoPlay and
 * m_audioPlay. Initial and Quit count their callers, so the first Initial starts the managers and
 * the last matching Quit stops them. Issued ports live in m_ports, and SetStreamOpenMode has to
 * precede the Open calls, which read the mode back. Where locks nest, the order is m_initLock,
 * m_lock, m_soundLock.
 */
#include "CVeskoManager.h"

#include "CAudioOutput.h"
#include "CAudioPlayManager.h"
#include "CDecodeFrame.h"
#include "CMySingleLock.h"
#include "CVideoOutput.h"
#include "CVideoPlayManager.h"
#include "CYUVConvertToBMP.h"

namespace {

// The display and sound outputs of the library.
CVideoOutput* CreateDefaultVideoOutput()
{
    return new CVideoPlayManager();
}

CAudioOutput* CreateDefaultAudioOutput()
{
    return new CAudioPlayManager();
}

} // namespace

CVeskoManager::CVeskoManager()
    : CVeskoManager(nullptr, nullptr, -1, CPlayCtrlManager::DEFAULT_PERIOD, true)
{
}

// The member order in the header matters here: the owned outputs are made first, the references
// then bind to them or to the caller's, and m_playCtrl and m_decode are built on those references.
// Destruction runs in reverse, so m_decode goes before the controllers it feeds and the owned
// outputs go last.
CVeskoManager::CVeskoManager(CVideoOutput* video, CAudioOutput* audio, int decodeThreads,
                             unsigned clockPeriodMicroseconds, bool clockThread,
                             CCaptureSource* captureSource)
    : m_pOwnAudio(audio ? nullptr : CreateDefaultAudioOutput()),
      m_pOwnVideo(video ? nullptr : CreateDefaultVideoOutput()),
      m_audioPlay(audio ? *audio : *m_pOwnAudio), m_videoPlay(video ? *video : *m_pOwnVideo),
      m_pAudioOutput(dynamic_cast<CAudioPlayManager*>(&m_audioPlay)),
      m_pVideoDisplay(dynamic_cast<CVideoPlayManager*>(&m_videoPlay)),
      m_audioCapture(captureSource),
      m_playCtrl(m_videoPlay, m_audioPlay, clockPeriodMicroseconds, clockThread),
      m_decode(m_playCtrl, decodeThreads), m_iLastHandle(0), m_iSoundPort(-1)
{
}

CVeskoManager::~CVeskoManager()
{
    // Unloaded without the last Quit: stop the threads before the managers go.
    CMySingleLock guard(&m_initLock);
    if (m_initCount > 0) {
        // Several unmatched Initials still mean one teardown, so the count is cleared rather than
        // decremented.
        m_initCount.SetValue(0);
        QuitManagers();
    }
}

// Only the step from 0 to 1 starts anything. The lock is held throughout, so a second caller waits
// until the first start has succeeded or been undone.
bool CVeskoManager::Initial()
{
    CMySingleLock guard(&m_initLock);
    if (m_initCount.Increment() != 1)
        return true;
    // In order, stopping at the first that fails; what started is quit again and the count
    // is given back, so a later Initial tries anew.
    if (m_audioPlay.Initial()) {
        if (m_audioCapture.Initial()) {
            if (m_videoPlay.Initial()) {
                if (m_playCtrl.Initial() && m_decode.Initial())
                    return true;
                // Reached when either m_playCtrl or m_decode failed to start, so this Quit also
                // runs after a failed m_playCtrl.Initial.
                m_playCtrl.Quit();
                m_videoPlay.Quit();
            }
            m_audioCapture.Quit();
        }
        m_audioPlay.Quit();
    }
    m_initCount.Decrement();
    return false;
}

// After two Initials the first Quit takes the count from 2 to 1 and changes nothing else; the
// second takes it to 0 and stops the managers.
bool CVeskoManager::Quit()
{
    CMySingleLock guard(&m_initLock);
    // A Quit without a matching Initial leaves the count at 0.
    if (m_initCount <= 0)
        return true;
    if (m_initCount.Decrement() != 0)
        return true;
    QuitManagers();
    return true;
}

// The ports are forgotten first, so calls that check HasPort are refused while the managers stop.
// Both locks are given back before the first manager's Quit. Decoding then stops before the
// controllers it feeds, and those before the outputs they play to.
void CVeskoManager::QuitManagers()
{
    {
        CMySingleLock guard(&m_lock);
        m_ports.clear();
    }
    {
        CMySingleLock guard(&m_soundLock);
        m_iSoundPort = -1;
    }
    m_decode.Quit();
    m_playCtrl.Quit();
    m_videoPlay.Quit();
    m_audioCapture.Quit();
    m_audioPlay.Quit();
}

// For example, 200000000 becomes 102400000, 1000 becomes 51200, and 0 or -1 come back as they are.
int CVeskoManager::ApplyBufferSizeRule(int requested)
{
    int size = requested < MAX_BUFFER_SIZE ? requested : MAX_BUFFER_SIZE;
    if (size >= 1 && size < MIN_BUFFER_SIZE)
        size = MIN_BUFFER_SIZE;
    return size;
}

// For example, 0 becomes 6, 30 stays 30 and 60 becomes 50.
unsigned CVeskoManager::ClampDisplayFrames(unsigned frames)
{
    if (frames < MIN_DISPLAY_FRAMES)
        return MIN_DISPLAY_FRAMES;
    return frames > MAX_DISPLAY_FRAMES ? MAX_DISPLAY_FRAMES : frames;
}

// Handles count up from 1 and are not reused after DestroyPort; QuitManagers does not reset the
// counter either, so a stale handle fails HasPort instead of reaching a newer port. On refusal
// port is left untouched.
bool CVeskoManager::CreatePort(int& port)
{
    CMySingleLock guard(&m_lock);
    if (static_cast<int>(m_ports.size()) >= MAX_PORTS)
        return false;
    port = ++m_iLastHandle;
    m_ports.insert(port);
    return true;
}

// Called for a port that may not be the one heard: the output answers false for another port,
// which is ignored here. Callers hold m_lock, so code holding m_soundLock must not take m_lock.
void CVeskoManager::ReleaseSoundPort(int port)
{
    CMySingleLock guard(&m_soundLock);
    m_audioPlay.ReleasePort(port);
    if (m_iSoundPort == port)
        m_iSoundPort = -1;
}

// Stages are taken down from source to sink: capture and recording, decoding, controller, then the
// outputs. m_lock is held to the end and the handle is erased last, so no stream can be opened on
// a half-closed port.
bool CVeskoManager::DestroyPort(int port)
{
    CMySingleLock guard(&m_lock);
    if (!HasPort(port))
        return false;
    m_audioCapture.StopAudioCapture(port);
    m_audioCapture.StopAudioEncode(port);
    m_decode.StopDataRecord(port);
    m_decode.ClosePort(port);
    m_playCtrl.ClosePlayCtrl(port);
    m_videoPlay.ReleasePort(port);
    ReleaseSoundPort(port);
    m_ports.erase(port);
    return true;
}

// OpenPortStream later asks m_decode for this mode and refuses the port when it gets none.
bool CVeskoManager::SetStreamOpenMode(int port, unsigned int mode)
{
    CMySingleLock guard(&m_lock);
    return HasPort(port) && m_decode.OpenPort(port, mode);
}

// The three Open calls differ only in the controller they ask for, passed as open and run under
// m_lock. The checks run left to right, so mode is filled before open reads it. The buffer is
// sized only once a controller exists, and the result of that sizing is not reported.
template <typename Open>
bool CVeskoManager::OpenPortStream(int port, int bufSize, Open open)
{
    CMySingleLock guard(&m_lock);
    unsigned int mode;
    if (!HasPort(port) || !m_decode.GetPortMode(port, mode) || !open(port, mode))
        return false;
    m_decode.AdjustBufPoolSize(port, ApplyBufferSizeRule(bufSize));
    return true;
}

bool CVeskoManager::OpenStream(int port, int bufSize)
{
    return OpenPortStream(port, bufSize, [this](int p, unsigned mode) {
        return m_playCtrl.OpenPlayCtrl(p, mode);
    });
}

// The handle names the group to join, as issued by CreateSyncPlay; OpenSyncStartStream takes one
// from CreateSyncStartPlay.
bool CVeskoManager::OpenSyncStream(int port, int bufSize, int handle)
{
    return OpenPortStream(port, bufSize, [this, handle](int p, unsigned mode) {
        return m_playCtrl.OpenSyncCtrl(p, mode, handle);
    });
}

bool CVeskoManager::OpenSyncStartStream(int port, int bufSize, int handle)
{
    return OpenPortStream(port, bufSize, [this, handle](int p, unsigned mode) {
        return m_playCtrl.OpenSyncStartCtrl(p, mode, handle);
    });
}

bool CVeskoManager::AdjustBufPoolSize(int port, int bufSize)
{
    return m_decode.AdjustBufPoolSize(port, ApplyBufferSizeRule(bufSize));
}

// Unlike DestroyPort this keeps the handle in m_ports, so the port can carry another stream.
bool CVeskoManager::CloseStream(int port)
{
    CMySingleLock guard(&m_lock);
    if (!HasPort(port))
        return false;
    // A stream opened next on the port starts from its own first key frame.
    m_decode.ResetPort(port);
    m_playCtrl.ClosePlayCtrl(port);
    m_videoPlay.ReleasePort(port);
    ReleaseSoundPort(port);
    return true;
}

bool CVeskoManager::ResetStream(int port)
{
    CMySingleLock guard(&m_lock);
    unsigned int mode = 0;
    if (!HasPort(port) || !m_decode.GetPortMode(port, mode) || mode != VESKO_STREAM_REALTIME)
        return false;
    // The decoder first: no picture of the old stream reaches the controller after it. The
    // decoder itself stays (the next stream starts at a key frame): one made anew at every end
    // of a device's stream left resident memory growing with the allocator's fragments.
    m_decode.ResetPort(port, false);
    // Neither output is told to release the port, unlike in CloseStream, so the view and the sound
    // registration carry over to the next stream.
    return m_playCtrl.ResetPlayCtrl(port);
}

bool CVeskoManager::AdjustDISFrameNum(int port, unsigned int frames)
{
    return m_playCtrl.AdjustDISFrameNum(port, ClampDisplayFrames(frames));
}

// One port is heard at a time. The old one is stopped before the new one is tried, so when
// StartAudio fails nothing is heard and m_iSoundPort stays -1.
bool CVeskoManager::PlayAudio(int port)
{
    CMySingleLock guard(&m_soundLock);
    if (port == m_iSoundPort)
        return true;
    if (m_iSoundPort != -1) {
        m_decode.StopAudio(m_iSoundPort);
        m_audioPlay.ReleasePort(m_iSoundPort);
        m_iSoundPort = -1;
    }
    if (!m_decode.StartAudio(port))
        return false;
    m_audioPlay.RegisterPort(port);
    m_iSoundPort = port;
    return true;
}

// Decoding of the sound stops before the output lets the port go. With no sound port there is
// nothing to do, and that counts as success too.
bool CVeskoManager::StopAudio()
{
    CMySingleLock guard(&m_soundLock);
    if (m_iSoundPort != -1) {
        m_decode.StopAudio(m_iSoundPort);
        m_audioPlay.ReleasePort(m_iSoundPort);
        m_iSoundPort = -1;
    }
    return true;
}

// Groups draw from the same counter as ports, so a group handle cannot equal a port handle. The
// lock covers only the counter; handle is written, and its number used up, even when the creation
// then fails.
bool CVeskoManager::CreateSyncPlay(int& handle)
{
    {
        CMySingleLock guard(&m_lock);
        handle = ++m_iLastHandle;
    }
    return m_playCtrl.CreateSyncPlay(handle);
}

bool CVeskoManager::CreateSyncStartPlay(int& handle)
{
    {
        CMySingleLock guard(&m_lock);
        handle = ++m_iLastHandle;
    }
    return m_playCtrl.CreateSyncStartPlay(handle);
}

bool CVeskoManager::Play(int port, void* view)
{
    CMySingleLock guard(&m_lock);
    // m_pVideoDisplay is null when the caller supplied another kind of video output; the call then
    // returns false.
    return HasPort(port) && m_pVideoDisplay && m_pVideoDisplay->Play(port, view);
}

bool CVeskoManager::GetPicBMP(int port, unsigned char* dst, long dstSize, long& outLen,
                              tagBITMAPINFOHEADER& header)
{
    // The frame comes with a reference of its own, which keeps the picture alive during the
    // conversion without holding m_lock. It must be given back on every path after this check.
    CDecodeFrame* frame = m_videoPlay.GetDisplayFrame(port);
    if (!frame)
        return false;
    FRAME_INFO info;
    info.iWidth = frame->m_bitmap.biWidth;
    info.iHeight = frame->m_bitmap.biHeight;
    info.ullTime = frame->m_ullDisplayTime;
    info.dwFormat = frame->m_bitmap.biCompression;
    // In and out: the room in dst before the conversion, the length it reports afterwards.
    long length = dstSize;
    // The conversion's own result is not reported: a buffer that was too small shows as
    // outLen > dstSize.
    CYUVConvertToBMP::ConvertFrameToBMP(frame->m_pData, frame->m_iDataLen, info, dst, length,
                                        header);
    outLen = length;
    frame->Release();
    return true;
}

bool CVeskoManager::ConvertFrameToBMP(unsigned char* src, long srcLen, const FRAME_INFO& info,
                                      unsigned char* dst, long dstSize, long& outLen,
                                      tagBITMAPINFOHEADER& header)
{
    // outLen carries the capacity in and the length out; unlike GetPicBMP, the conversion's result
    // decides the return value.
    outLen = dstSize;
    return CYUVConvertToBMP::ConvertFrameToBMP(src, srcLen, info, dst, outLen, header) != 0;
}

bool CVeskoManager::ConvertToBMPFile(unsigned char* src, long srcLen, const FRAME_INFO& info,
                                     const char* path)
{
    return CYUVConvertToBMP::ConvertToBMPFile(src, srcLen, info, path) != 0;
}
