#include "CVeskoManager.h"

#include "CAudioOutput.h"
#include "CMySingleLock.h"
#include "CNullAudioOutput.h"
#include "CNullVideoOutput.h"
#include "CVideoOutput.h"

namespace {

// The display and sound outputs of the library; the OpenGL display and the OpenAL output
// take their place here.
CVideoOutput* CreateDefaultVideoOutput()
{
    return new CNullVideoOutput();
}

CAudioOutput* CreateDefaultAudioOutput()
{
    return new CNullAudioOutput();
}

} // namespace

CVeskoManager::CVeskoManager()
    : CVeskoManager(nullptr, nullptr, -1, CPlayCtrlManager::DEFAULT_PERIOD, true)
{
}

CVeskoManager::CVeskoManager(CVideoOutput* video, CAudioOutput* audio, int decodeThreads,
                             unsigned clockPeriodMicroseconds, bool clockThread)
    : m_pOwnAudio(audio ? nullptr : CreateDefaultAudioOutput()),
      m_pOwnVideo(video ? nullptr : CreateDefaultVideoOutput()),
      m_audioPlay(audio ? *audio : *m_pOwnAudio), m_videoPlay(video ? *video : *m_pOwnVideo),
      m_playCtrl(m_videoPlay, m_audioPlay, clockPeriodMicroseconds, clockThread),
      m_decode(m_playCtrl, decodeThreads), m_iLastHandle(0), m_iSoundPort(-1)
{
}

CVeskoManager::~CVeskoManager()
{
    // Unloaded without the last Quit: stop the threads before the managers go.
    CMySingleLock guard(&m_initLock);
    if (m_initCount > 0) {
        m_initCount.SetValue(0);
        QuitManagers();
    }
}

bool CVeskoManager::Initial()
{
    CMySingleLock guard(&m_initLock);
    if (m_initCount.Increment() != 1)
        return true;
    // In order, stopping at the first that fails; what started is quit again and the count
    // is given back, so a later Initial tries anew.
    if (m_audioPlay.Initial()) {
        if (m_videoPlay.Initial()) {
            if (m_playCtrl.Initial() && m_decode.Initial())
                return true;
            m_playCtrl.Quit();
            m_videoPlay.Quit();
        }
        m_audioPlay.Quit();
    }
    m_initCount.Decrement();
    return false;
}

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
    m_audioPlay.Quit();
}

int CVeskoManager::ApplyBufferSizeRule(int requested)
{
    int size = requested < MAX_BUFFER_SIZE ? requested : MAX_BUFFER_SIZE;
    if (size >= 1 && size < MIN_BUFFER_SIZE)
        size = MIN_BUFFER_SIZE;
    return size;
}

unsigned CVeskoManager::ClampDisplayFrames(unsigned frames)
{
    if (frames < MIN_DISPLAY_FRAMES)
        return MIN_DISPLAY_FRAMES;
    return frames > MAX_DISPLAY_FRAMES ? MAX_DISPLAY_FRAMES : frames;
}

bool CVeskoManager::CreatePort(int& port)
{
    CMySingleLock guard(&m_lock);
    if (static_cast<int>(m_ports.size()) >= MAX_PORTS)
        return false;
    port = ++m_iLastHandle;
    m_ports.insert(port);
    return true;
}

void CVeskoManager::ReleaseSoundPort(int port)
{
    CMySingleLock guard(&m_soundLock);
    m_audioPlay.ReleasePort(port);
    if (m_iSoundPort == port)
        m_iSoundPort = -1;
}

bool CVeskoManager::DestroyPort(int port)
{
    CMySingleLock guard(&m_lock);
    if (!HasPort(port))
        return false;
    m_decode.ClosePort(port);
    m_playCtrl.ClosePlayCtrl(port);
    m_videoPlay.ReleasePort(port);
    ReleaseSoundPort(port);
    m_ports.erase(port);
    return true;
}

bool CVeskoManager::SetStreamOpenMode(int port, unsigned int mode)
{
    CMySingleLock guard(&m_lock);
    return HasPort(port) && m_decode.OpenPort(port, mode);
}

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

bool CVeskoManager::CloseStream(int port)
{
    CMySingleLock guard(&m_lock);
    if (!HasPort(port))
        return false;
    m_playCtrl.ClosePlayCtrl(port);
    m_videoPlay.ReleasePort(port);
    ReleaseSoundPort(port);
    return true;
}

bool CVeskoManager::AdjustDISFrameNum(int port, unsigned int frames)
{
    return m_playCtrl.AdjustDISFrameNum(port, ClampDisplayFrames(frames));
}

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
