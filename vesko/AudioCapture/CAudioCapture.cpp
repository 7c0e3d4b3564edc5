/*
 * Pulls sound from a capture source on a separate thread and passes it on in blocks of one size.
 * StartAudioCapture opens the source and starts CaptureLoop through CaptureProc. m_bRunning,
 * shared between the caller and that thread, keeps the loop going until StopAudioCapture clears
 * it. A second start while running returns false and changes nothing.
 */
#include "CAudioCapture.h"

#include "CMyThread.h"
#include "COpenALCaptureSource.h"
#include "CSysHelper.h"

CAudioCapture::CAudioCapture(CCaptureSource* source, unsigned pollMs)
    : m_pfnCallback(nullptr), m_pUser(nullptr),
      m_pSource(source ? source : new COpenALCaptureSource()), m_bOwnSource(source == nullptr),
      m_dwPollMs(pollMs), m_hThread(0), m_bRunning(false)
{
}

CAudioCapture::~CAudioCapture()
{
    // Stopping comes first because CaptureLoop uses m_pSource, which may be deleted next.
    StopAudioCapture();
    if (m_bOwnSource)
        delete m_pSource;
}

bool CAudioCapture::GetWaveFormat(tWAVEFORMATEX& format) const
{
    format.wFormatTag = 1;
    format.nChannels = 1;
    format.nSamplesPerSec = 16000;
    // 16000 samples of 2 bytes each make 32000 bytes a second.
    format.nAvgBytesPerSec = 32000;
    format.nBlockAlign = 2;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    return true;
}

bool CAudioCapture::StartAudioCapture(DATA_CALLBACK callback, void* user)
{
    if (m_bRunning)
        return false;
    if (!m_pSource->Open())
        return false;
    m_pfnCallback = callback;
    m_pUser = user;
    // Set before the thread exists, since CaptureLoop would end at once on a false flag.
    m_bRunning = true;
    if (!CMyThread::CreateThd(&CaptureProc, this, &m_hThread, __FILE__, __LINE__,
                              "Audio Capture Thread")) {
        m_bRunning = false;
        m_pSource->Close();
        return false;
    }
    return true;
}

void CAudioCapture::StopAudioCapture()
{
    if (!m_bRunning)
        return;
    m_bRunning = false;
    CMyThread::DestroyThd(m_hThread, __FILE__, __LINE__, "Audio Capture Thread");
    m_pSource->Close();
    m_pfnCallback = nullptr;
    m_pUser = nullptr;
}

void* CAudioCapture::CaptureProc(void* param)
{
    static_cast<CAudioCapture*>(param)->CaptureLoop();
    return nullptr;
}

void CAudioCapture::CaptureLoop()
{
    const int blockSamples = BLOCK_BYTES / 2;
    short block[BLOCK_BYTES / 2];
    while (m_bRunning) {
        int available = m_pSource->Available();
        if (available < 0)
            break;
        // Whole blocks only; the rest waits in the source for the next pass.
        while (m_bRunning && available >= blockSamples) {
            if (!m_pSource->Read(block, blockSamples))
                break;
            // With 1500 samples waiting, two blocks of 640 go out and 220 remain, too few for
            // another pass.
            available -= blockSamples;
            if (m_pfnCallback)
                m_pfnCallback(block, BLOCK_BYTES, m_pUser);
        }
        CSysHelper::Sleep(m_dwPollMs);
    }
}
