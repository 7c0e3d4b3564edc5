/*
 * Moves decoded frames from a queue to the outputs and the user's callbacks, and leaves the timing
 * to derived controllers. AppendFrame takes a reference for the queue, PopFrame passes it on to
 * the caller, and PlayOneFrame gives it back once the frame is played. PopFrame and AppendFrame
 * rely on the caller's queue lock, while the callback pointers are read and called under a lock of
 * their own, so a slow callback need not keep the queue locked.
 */
#include "CPlayCtrlBase.h"

#include "CAudioOutput.h"
#include "CDecodeFrame.h"
#include "CMySingleLock.h"
#include "CVideoOutput.h"

CPlayCtrlBase::CPlayCtrlBase(CVideoOutput& video, CAudioOutput& audio, int port)
    : m_video(video), m_audio(audio), m_iPort(port), m_pfnDisplay(nullptr),
      m_pDisplayUser(nullptr), m_pfnFileEnd(nullptr), m_pFileEndUser(nullptr)
{
}

CPlayCtrlBase::~CPlayCtrlBase()
{
    for (CDecodeFrame* frame : m_frames)
        frame->Release();
}

unsigned CPlayCtrlBase::ScaleTick(unsigned period, int exponent)
{
    // A shift by a negative count is undefined, so slow speeds shift right instead: 8000 at
    // exponent 2 gives 32000, at -2 it gives 2000.
    return exponent >= 0 ? period << exponent : period >> -exponent;
}

int CPlayCtrlBase::GetQueuedCount()
{
    CMySingleLock guard(&m_queueLock);
    return static_cast<int>(m_frames.size());
}

CDecodeFrame* CPlayCtrlBase::PopFrame()
{
    if (m_frames.empty())
        return nullptr;
    CDecodeFrame* frame = m_frames.front();
    m_frames.pop_front();
    return frame;
}

void CPlayCtrlBase::AppendFrame(CDecodeFrame* frame)
{
    frame->m_Ref.Increment();
    m_frames.push_back(frame);
}

bool CPlayCtrlBase::PlayOneFrame(CDecodeFrame* frame)
{
    switch (frame->m_dwKind) {
    case DECODE_FRAME_AUDIO:
        m_audio.AudioProc(m_iPort, frame);
        DisplayCallBack(frame);
        break;
    case DECODE_FRAME_PICTURE:
        // The result is not looked at: the display callback gets the picture even when the video
        // output answers false.
        VideoProc(frame);
        DisplayCallBack(frame);
        break;
    case DECODE_FRAME_FILE_END: {
        CMySingleLock guard(&m_callbackLock);
        if (m_pfnFileEnd)
            m_pfnFileEnd(m_iPort, m_pFileEndUser);
        break;
    }
    case DECODE_FRAME_AUDIO_EMPTY:
    case DECODE_FRAME_VIDEO_EMPTY:
        DisplayCallBack(frame);
        break;
    default:
        break;
    }
    // Gives up the reference taken from the queue; a caller without one of its own must not touch
    // the frame afterwards.
    frame->Release();
    return true;
}

bool CPlayCtrlBase::VideoProc(CDecodeFrame* frame)
{
    return m_video.VideoProc(m_iPort, frame);
}

bool CPlayCtrlBase::SetDisplayCBFun(VESKO_DISPLAY_CALLBACK fn, void* user)
{
    // Waits for a callback running on another thread, so after the return the old function and
    // user pointer are out of use.
    CMySingleLock guard(&m_callbackLock);
    m_pfnDisplay = fn;
    m_pDisplayUser = user;
    return true;
}

bool CPlayCtrlBase::SetFileEndCBFun(VESKO_FILE_END_CALLBACK fn, void* user)
{
    CMySingleLock guard(&m_callbackLock);
    m_pfnFileEnd = fn;
    m_pFileEndUser = user;
    return true;
}

void CPlayCtrlBase::DisplayCallBack(CDecodeFrame* frame)
{
    CMySingleLock guard(&m_callbackLock);
    if (!m_pfnDisplay)
        return;
    // Passes the frame's own buffer, not a copy, so the pointer is only sure to hold while the
    // callback runs.
    FRAME_TYPE type = {frame->m_pData, frame->m_iDataLen, frame->m_dwSeqIndex, false};
    FRAME_INFO info = {0, 0, frame->m_ullRecordTime, 0};
    switch (frame->m_dwKind) {
    case DECODE_FRAME_AUDIO_EMPTY:
        type.pData = nullptr;
        type.iLength = 0;
        [[fallthrough]];
    case DECODE_FRAME_AUDIO:
        type.bAudio = true;
        info.dwFormat = frame->m_wave.wFormatTag;
        break;
    case DECODE_FRAME_VIDEO_EMPTY:
        type.pData = nullptr;
        type.iLength = 0;
        [[fallthrough]];
    case DECODE_FRAME_PICTURE:
        info.iWidth = frame->m_bitmap.biWidth;
        info.iHeight = frame->m_bitmap.biHeight;
        info.dwFormat = frame->m_bitmap.biCompression;
        break;
    default:
        break;
    }
    m_pfnDisplay(m_iPort, type, info, m_pDisplayUser);
}

bool CPlayCtrlBase::PlayToNextPicture()
{
    for (;;) {
        CDecodeFrame* frame;
        {
            CMySingleLock guard(&m_queueLock);
            frame = PopFrame();
        }
        if (!frame)
            return false;
        // Read before PlayOneFrame, which may free the frame.
        const bool picture = frame->m_dwKind == DECODE_FRAME_PICTURE;
        if (picture)
            OnStepPicture(frame);
        PlayOneFrame(frame);
        if (picture)
            return true;
    }
}
