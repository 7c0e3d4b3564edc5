/*
 * Shows one live stream on a media play port of its own. Initial makes the port and starts
 * observing the live streams, Attach binds a stream id and a window, and StreamCapture then feeds
 * in the frames whose id matches the video or audio id. The library calls back through OnDisplay
 * with decoded frames and OnDraw for painting. Both work with SetStateText through two flags that
 * delay clearing the text until a new picture has come.
 */
#include "CQlu_RealStreamPlay.h"

#include "CMySingleLock.h"
#include "CNativeViewSize.h"
#include "Pylon.h"

#include <climits>

CQlu_RealStreamPlay::CQlu_RealStreamPlay()
    : m_bClearTextAtPicture(false), m_bPictureSinceClear(false), m_bObserving(false),
      m_ullRefused(0)
{
}

CQlu_RealStreamPlay::~CQlu_RealStreamPlay()
{
    // Normally Quit has run; a player deleted without it must not stay observed.
    if (m_bObserving)
        PYLON_DelLiveStreamObserver(this);
}

bool CQlu_RealStreamPlay::Initial(int)
{
    if (m_lPort != -1)
        return false;
    int port = -1;
    if (!VESKO_CreatePort(port))
        return false;
    VESKO_SetStreamOpenMode(port, VESKO_STREAM_REALTIME);
    m_lPort = port;
    // Observing starts only after m_lPort is set, because StreamCapture uses the port as soon as
    // frames arrive.
    PYLON_AddLiveStreamObserver(this);
    m_bObserving = true;
    return true;
}

void CQlu_RealStreamPlay::Quit()
{
    // The observer goes first, since StreamCapture hands its frames to the port that is destroyed
    // next.
    if (m_bObserving) {
        PYLON_DelLiveStreamObserver(this);
        m_bObserving = false;
    }
    if (m_lPort != -1) {
        VESKO_DestroyPort(m_lPort);
        m_lPort = -1;
    }
}

bool CQlu_RealStreamPlay::Attach(unsigned int streamId, void* window, signed char)
{
    // 0 means that no stream is attached, so it cannot be a stream id here; an attached stream has
    // to be detached first.
    if (streamId == 0 || m_dwVideoStreamID != 0 || m_lPort == -1)
        return false;
    signed char keepRatio;
    {
        CMySingleLock guard(&m_PlayerLock);
        m_dwVideoStreamID = streamId;
        m_pWindow = window;
        // Copied under the lock so that the library calls below can run without it; OnDraw,
        // registered there, takes the same lock.
        keepRatio = m_bKeepRatio;
    }
    VESKO_OpenStream(m_lPort, 0);
    VESKO_SetDisplayCBFun(m_lPort, &CQlu_RealStreamPlay::OnDisplay, this);
    VESKO_Play(m_lPort, window);
    VESKO_OriginalRatioModel(m_lPort, keepRatio);
    VESKO_SetDrawFun(m_lPort, &CQlu_RealStreamPlay::OnDraw, this);
    return true;
}

unsigned int CQlu_RealStreamPlay::Detach()
{
    CMySingleLock guard(&m_PlayerLock);
    // Read and reset in one step, as StreamCapture compares this id without taking the lock.
    const unsigned int id = m_dwVideoStreamID.exchange(0);
    m_dwAudioStreamID = 0;
    m_pWindow = nullptr;
    return id;
}

void CQlu_RealStreamPlay::StreamCapture(unsigned int streamId, const char* data,
                                        unsigned long len, unsigned int)
{
    // Without this check, id 0 would match a player that has no video or audio stream.
    if (streamId == 0)
        return;
    // Null data marks the end of a stream.
    if (!data) {
        // Re-requesting is the stream tasks' business; the port forgets the ended stream, whose
        // queued pictures and time base would hold the next one back by the time it was away.
        if (streamId == m_dwVideoStreamID)
            VESKO_ResetStream(m_lPort);
        return;
    }
    if (streamId != m_dwVideoStreamID && streamId != m_dwAudioStreamID)
        return;
    // The library takes the length as an int, so a larger one could not be passed on intact.
    if (len > static_cast<unsigned long>(INT_MAX))
        return;
    // The SDK's thread never waits for the player: a frame the port cannot take now is lost.
    if (!VESKO_InputData(m_lPort, reinterpret_cast<const unsigned char*>(data),
                         static_cast<int>(len)))
        ++m_ullRefused;
}

bool CQlu_RealStreamPlay::OpenAudio(unsigned int audioStreamId)
{
    if (audioStreamId == 0 || m_dwAudioStreamID != 0)
        return false;
    const bool ok = VESKO_PlaySound(m_lPort);
    VESKO_ShowStatePicture(m_lPort, PICTURE_SOUND);
    // From here on StreamCapture also lets the frames of this audio stream through.
    if (ok)
        m_dwAudioStreamID = audioStreamId;
    return ok;
}

void CQlu_RealStreamPlay::CloseAudio()
{
    // The library's stop call names no port, so it is made only when this player has its sound
    // open.
    if (m_dwAudioStreamID != 0) {
        VESKO_StopSound();
        VESKO_HideStatePicture(m_lPort, PICTURE_SOUND);
    }
    m_dwAudioStreamID = 0;
}

bool CQlu_RealStreamPlay::PlaybackControl(int, unsigned int code, unsigned int, unsigned int*)
{
    // A live stream cannot pause or change its speed: those codes are taken without effect.
    if (code == PLAY_CTRL_PLAY)
        m_dwPlayState = PLAY_STATE_PLAYING;
    else if (code == PLAY_CTRL_STOP)
        m_dwPlayState = PLAY_STATE_STOPPED;
    return true;
}

bool CQlu_RealStreamPlay::RefreshPlay()
{
    return VESKO_RefreshPlay(m_lPort);
}

bool CQlu_RealStreamPlay::Resize(int width, int height)
{
    return VESKO_Resize(m_lPort, width, height);
}

bool CQlu_RealStreamPlay::GetPictureSize(int* width, int* height)
{
    if (!width || !height)
        return false;
    return VESKO_GetPictureSize(m_lPort, *width, *height);
}

bool CQlu_RealStreamPlay::SetDisplayRegion(tagRECT* region)
{
    return VESKO_SetDisplayRegion(m_lPort, 0, region, nullptr, 1);
}

bool CQlu_RealStreamPlay::ResetDisplayRegion()
{
    return VESKO_SetDisplayRegion(m_lPort, 0, nullptr, nullptr, 0);
}

// An empty text replacing a shown one is only noted, and GetStateText keeps returning the old text
// until OnDraw clears it. A new text takes effect at once and cancels a pending clear.
bool CQlu_RealStreamPlay::SetStateText(const QString& text)
{
    QByteArray utf8;
    {
        CMySingleLock guard(&m_PlayerLock);
        // Only pictures decoded after this call count, not one that came earlier.
        m_bPictureSinceClear = false;
        m_bClearTextAtPicture = text.isEmpty() && !m_strStateText.isEmpty();
        if (m_bClearTextAtPicture)
            return true; // OnDraw clears it with the next picture
        m_strStateText = text;
        utf8 = text.toUtf8();
    }
    VESKO_ShowText(m_lPort, utf8.constData());
    return true;
}

QString CQlu_RealStreamPlay::GetStateText()
{
    CMySingleLock guard(&m_PlayerLock);
    return m_strStateText;
}

bool CQlu_RealStreamPlay::SetStateImage(int, signed char)
{
    return false;
}

void CQlu_RealStreamPlay::ClearAllStateImage() {}

bool CQlu_RealStreamPlay::ConvertToBMPFile(const unsigned char* frame, int len,
                                           tagBITMAPINFOHEADER header, QString path)
{
    return WritePictureFile(frame, len, header, path);
}

bool CQlu_RealStreamPlay::DrawMotion(void*)
{
    CMySingleLock guard(&m_PlayerLock);
    // Having no motion areas to draw counts as success; false means that the window or its size is
    // missing.
    if (!m_pMotionInfo)
        return true;
    int width = 0;
    int height = 0;
    if (!m_pWindow || !CNativeViewSize::Get(m_pWindow, width, height))
        return false;
    return DrawMotionGrid(width, height);
}

void CQlu_RealStreamPlay::OnDisplay(int, const FRAME_TYPE& frame, const FRAME_INFO& info,
                                    void* user)
{
    CQlu_RealStreamPlay* self = static_cast<CQlu_RealStreamPlay*>(user);
    // Audio and empty frames do not count as the new picture that lets the old text go.
    if (frame.pData && frame.iLength > 0 && !frame.bAudio)
        self->m_bPictureSinceClear = true;
    self->NotifyDecodedFrame(frame, info);
}

void CQlu_RealStreamPlay::OnDraw(int port, void* dc, void* user)
{
    CQlu_RealStreamPlay* self = static_cast<CQlu_RealStreamPlay*>(user);
    {
        CMySingleLock guard(&self->m_PlayerLock);
        if (self->m_bClearTextAtPicture && self->m_bPictureSinceClear) {
            self->m_bClearTextAtPicture = false;
            self->m_strStateText.clear();
            // A display function, which the draw call-back may use: this picture is drawn
            // without the text.
            VESKO_ShowText(port, "");
        }
    }
    // Called after the block above has released the lock, which DrawMotion takes for itself.
    self->DrawMotion(dc);
}
