/*
 * Captures microphone audio, hands each block to the observers once per output stream, and tracks
 * which stream owns the speaker. OnCaptureBlock queues counted blocks under m_QueueLock; the
 * thread made by Start takes them off and FanOut stamps and announces them. m_IDLock guards the
 * stream ids and the capture format. CaptureAudioIN needs Start first, and CreateOutStreamID needs
 * an open capture port. Speaker ownership is a single id that OpenSound and CloseSound change and
 * Stop clears.
 */
#include "CAudioDeviceManager.h"

#include "CMySingleLock.h"

#include <cstring>
#include <vector>

using MV_INTERACTION_DEF::event_notify_param;

CAudioDeviceManager::CAudioDeviceManager()
    : m_dwCurrAudioStreamID(0),
      m_bStart(false),
      m_dwLastOutStreamID(FIRST_OUT_STREAM_ID - 1),
      m_WakeEvent(0, 0),
      m_AudioCapturePort(0),
      m_hThread(0),
      m_ullDropped(0),
      m_pfnStartCapture(&VESKO_StartAudioCapture),
      m_pfnStopCapture(&VESKO_StopAudioCapture)
{
    std::memset(&m_CaptureFormat, 0, sizeof(m_CaptureFormat));
}

CAudioDeviceManager::~CAudioDeviceManager()
{
    // Quit comes last because capture can still queue blocks until ReleaseAudioIN has stopped it.
    Stop();
    ReleaseAudioIN();
    Quit();
}

void CAudioDeviceManager::SetCaptureFunctions(StartCaptureFn start, StopCaptureFn stop)
{
    // Null selects the VESKO function again, so neither pointer is ever null when called.
    m_pfnStartCapture = start ? start : &VESKO_StartAudioCapture;
    m_pfnStopCapture = stop ? stop : &VESKO_StopAudioCapture;
}

bool CAudioDeviceManager::Start()
{
    if (m_bStart)
        return false;
    // Set before the thread exists: FanOutThreadProc loops on this flag and would return at once
    // if it were still false.
    m_bStart = true;
    m_WakeEvent.ResetEvent();
    m_hThread = CMyThread::CreateThd(&CAudioDeviceManager::FanOutThreadProc, this, __FILE__,
                                     __LINE__, "音频输入通知");
    if (!m_hThread) {
        m_bStart = false;
        return false;
    }
    return true;
}

void CAudioDeviceManager::Stop()
{
    if (!m_bStart)
        return;
    m_dwCurrAudioStreamID = 0;
    m_bStart = false;
    // Signalled after the flag is cleared, so the woken thread sees false and leaves its loop
    // instead of waiting again.
    m_WakeEvent.SetEvent();
    CMyThread::DestroyThd(m_hThread, __FILE__, __LINE__, "音频输入通知");
}

void CAudioDeviceManager::Quit()
{
    // Gives back the reference OnCaptureBlock took for each block that was never fanned out.
    CMySingleLock guard(&m_QueueLock);
    for (CDecodeFrameData* block : m_WaveInFrameList)
        block->Dec();
    m_WaveInFrameList.clear();
}

bool CAudioDeviceManager::OpenSound(unsigned int streamId)
{
    // With stream 5 as owner, opening 7 clears the id, announces 5 as having lost the speaker,
    // then stores 7. Reopening 5 itself announces nothing.
    const unsigned int owner = m_dwCurrAudioStreamID;
    if (owner != 0 && owner != streamId) {
        m_dwCurrAudioStreamID = 0;
        event_notify_param event = {};
        event.dwEvent = EVENT_SPEAKER_TAKEN;
        event.ullParam1 = owner;
        CObservable<event_notify_param>::NotifyObserver(event);
    }
    m_dwCurrAudioStreamID = streamId;
    return true;
}

void CAudioDeviceManager::CloseSound(unsigned int streamId)
{
    // Only the current owner can release the speaker: if 7 has taken it over, a late close of 5
    // changes nothing.
    if (streamId != 0 && m_dwCurrAudioStreamID == streamId)
        m_dwCurrAudioStreamID = 0;
}

bool CAudioDeviceManager::CaptureAudioIN()
{
    // One capture at a time.
    if (!m_bStart || m_AudioCapturePort != 0)
        return false;
    int port = 0;
    if (!VESKO_CreatePort(port))
        return false;
    // Blocks may arrive before the start call returns: the port is known first.
    m_AudioCapturePort = port;
    tWAVEFORMATEX format;
    std::memset(&format, 0, sizeof(format));
    if (!m_pfnStartCapture(port, &CAudioDeviceManager::OnCaptureBlock, this, 0, format)) {
        // No microphone: nothing is captured and the port is given back.
        m_AudioCapturePort = 0;
        VESKO_DestroyPort(port);
        return false;
    }
    // FanOut reads the format under this lock from its own thread.
    CMySingleLock guard(&m_IDLock);
    m_CaptureFormat = format;
    return true;
}

void CAudioDeviceManager::ReleaseAudioIN()
{
    {
        CMySingleLock guard(&m_IDLock);
        m_StreamIDSet.clear();
        std::memset(&m_CaptureFormat, 0, sizeof(m_CaptureFormat));
    }
    const int port = m_AudioCapturePort;
    if (port != 0) {
        m_pfnStopCapture(port);
        VESKO_DestroyPort(port);
        m_AudioCapturePort = 0;
    }
}

unsigned int CAudioDeviceManager::CreateOutStreamID()
{
    // Without a capture port there is nothing to send, and 0 tells the caller that no id was made.
    if (m_AudioCapturePort == 0)
        return 0;
    CMySingleLock guard(&m_IDLock);
    // The counter starts one below FIRST_OUT_STREAM_ID, so the first id is exactly that value.
    // Destroyed ids are not handed out again by the count.
    const unsigned int id = ++m_dwLastOutStreamID;
    m_StreamIDSet.insert(id);
    return id;
}

void CAudioDeviceManager::DestoryOutStreamID(unsigned int id)
{
    CMySingleLock guard(&m_IDLock);
    m_StreamIDSet.erase(id);
}

void CAudioDeviceManager::OnCaptureBlock(int port, const void* data, int len, void* user)
{
    CAudioDeviceManager* self = static_cast<CAudioDeviceManager*>(user);
    // Blocks from a port that is no longer the current one are ignored, as are empty ones.
    if (port == 0 || port != self->m_AudioCapturePort || !data || len <= 0)
        return;
    CDecodeFrameData* block = new CDecodeFrameData(data, len, 1);
    // This reference belongs to the queue. It is given back after fan-out, when the block is
    // dropped, or in Quit.
    block->Add();
    CDecodeFrameData* dropped = nullptr;
    {
        CMySingleLock guard(&self->m_QueueLock);
        // When the consumer falls behind, the oldest block goes first, which bounds both the
        // memory and the delay.
        if (self->m_WaveInFrameList.size() >= MAX_QUEUED_BLOCKS) {
            dropped = self->m_WaveInFrameList.front();
            self->m_WaveInFrameList.pop_front();
        }
        self->m_WaveInFrameList.push_back(block);
    }
    if (dropped) {
        dropped->Dec();
        ++self->m_ullDropped;
    }
    self->m_WakeEvent.SetEvent();
}

void CAudioDeviceManager::FanOut(CDecodeFrameData* block)
{
    std::vector<unsigned int> ids;
    tWAVEFORMATEX format;
    {
        CMySingleLock guard(&m_IDLock);
        ids.assign(m_StreamIDSet.begin(), m_StreamIDSet.end());
        format = m_CaptureFormat;
    }
    // Without the id lock: the observers' frames go to devices from here, and the
    // user-interface thread makes and drops output stream ids under it.
    for (unsigned int id : ids) {
        // The same block is stamped anew for each id, so its stream id holds for an observer only
        // during the notification.
        block->m_dwStreamID = id;
        block->m_WaveFormat = format;
        CSyncObservable<CDecodeFrameData*>::NotifyObserver(block);
    }
}

void* CAudioDeviceManager::FanOutThreadProc(void* param)
{
    CAudioDeviceManager* self = static_cast<CAudioDeviceManager*>(param);
    while (self->m_bStart) {
        CDecodeFrameData* block = nullptr;
        {
            CMySingleLock guard(&self->m_QueueLock);
            if (!self->m_WaveInFrameList.empty()) {
                block = self->m_WaveInFrameList.front();
                self->m_WaveInFrameList.pop_front();
            }
        }
        if (!block) {
            // Blocks are pushed before the event is set, and after waking the loop checks the flag
            // and the queue again, so a wake-up with nothing queued does no harm.
            self->m_WakeEvent.WaitEvent(INFINITE);
            continue;
        }
        self->FanOut(block);
        block->Dec();
    }
    return nullptr;
}
