/*
 * Lets one port at a time use the sound output. RegisterPort picks the port, AudioProc plays its
 * frames and ignores those of others, and a change of port or format stops the output first. The
 * port and current format are shared under m_lock; port -1 means nobody has the sound.
 */
#include "CAudioPlayManager.h"

#include "CDecodeFrame.h"
#include "CMySingleLock.h"

#include <cstring>

CAudioPlayManager::CAudioPlayManager() : m_format(), m_iSoundPort(-1) {}

CAudioPlayManager::~CAudioPlayManager()
{
    Quit();
}

bool CAudioPlayManager::Initial()
{
    // A missing sound device is not an error here; AudioProc then fails when it tries to start the
    // output.
    m_audioPlay.Initial();
    return true;
}

void CAudioPlayManager::Quit()
{
    {
        CMySingleLock guard(&m_lock);
        m_iSoundPort = -1;
        StopOutput();
    }
    m_audioPlay.Quit();
}

// Call with m_lock held. The zeroed format marks the output as idle, so the next frame with a real
// format differs from it and starts the output.
void CAudioPlayManager::StopOutput()
{
    if (m_format.nChannels || m_format.nSamplesPerSec || m_format.nAvgBytesPerSec ||
        m_format.nBlockAlign || m_format.wFormatTag || m_format.wBitsPerSample)
        m_audioPlay.Stop();
    std::memset(&m_format, 0, sizeof(m_format));
}

int CAudioPlayManager::GetSoundPort()
{
    CMySingleLock guard(&m_lock);
    return m_iSoundPort;
}

bool CAudioPlayManager::RegisterPort(int port)
{
    CMySingleLock guard(&m_lock);
    if (port == m_iSoundPort)
        return true;
    m_iSoundPort = port;
    StopOutput();
    return true;
}

bool CAudioPlayManager::ReleasePort(int port)
{
    CMySingleLock guard(&m_lock);
    if (port != m_iSoundPort)
        return false;
    // -1 matches the idle state, so there is nothing to stop.
    if (port == -1)
        return true;
    m_iSoundPort = -1;
    StopOutput();
    return true;
}

bool CAudioPlayManager::AudioProc(int port, CDecodeFrame* frame)
{
    CMySingleLock guard(&m_lock);
    if (port != m_iSoundPort || !frame)
        return true;
    const tWAVEFORMATEX& format = frame->m_wave;
    // The sample size alone does not restart the output.
    if (format.nChannels != m_format.nChannels ||
        format.nSamplesPerSec != m_format.nSamplesPerSec ||
        format.nAvgBytesPerSec != m_format.nAvgBytesPerSec ||
        format.nBlockAlign != m_format.nBlockAlign) {
        StopOutput();
        if (!m_audioPlay.Start(format))
            return false;
        // Stored only after a successful start; after a failure the format stays zero and the next
        // frame tries again.
        m_format = format;
    }
    // The result is not passed on: a refused block costs its sound, not the frame.
    if (frame->m_pData && frame->m_iDataLen > 0)
        m_audioPlay.WriteBuf(frame->m_pData, static_cast<unsigned int>(frame->m_iDataLen));
    return true;
}
