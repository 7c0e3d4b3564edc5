/*
 * Runs one media-library port through its whole life. Initial creates the port and registers for
 * frames, Attach chooses the stream and channel to accept, and the play command opens the input
 * and installs the callbacks. Relayed data passes the filters in StreamCapture and goes to the
 * port, or into the pending list when the port is full. Displayed frames come back through
 * OnDisplay, which reports their indexes for acknowledgement. Quit ends it all in reverse order:
 * registration first, then the port.
 */
#include "CQlu_FileStreamPlay.h"

#include "CPlaybackFrame.h"
#include "PlaybackRefreshSignal.h"
#include "live/CPlayerManager.h"

#include "CMySingleLock.h"
#include "QvAssert.h"

#include <QCoreApplication>

#include <climits>

CQlu_FileStreamPlay::CQlu_FileStreamPlay(unsigned int endCode, PlaybackRefreshSignal* refresh)
    : m_dwEndCode(endCode), m_pRefresh(refresh), m_iPlayRate(1), m_dwLastAckIndex(0),
      m_dwChannel(0), m_bInStreamCtrl(false)
{
}

CQlu_FileStreamPlay::~CQlu_FileStreamPlay()
{
    // A derived class must have run Quit by now. RemoveFromStreamCtrl is pure virtual at this
    // level, so the base destructor could not unregister the player itself.
    QV_ASSERT(m_lPort == -1);
}

bool CQlu_FileStreamPlay::Initial(int)
{
    // A second call without a Quit between is refused, so the first port's handle is not
    // overwritten and lost.
    if (m_lPort != -1)
        return false;
    int port = -1;
    if (!VESKO_CreatePort(port))
        return false;
    VESKO_SetStreamOpenMode(port, VESKO_STREAM_FILE);
    m_lPort = port;
    // Only a player with a port receives frames.
    AddToStreamCtrl();
    m_bInStreamCtrl = true;
    return true;
}

void CQlu_FileStreamPlay::Quit()
{
    // Returns once a relay in progress has left this player.
    if (m_bInStreamCtrl) {
        RemoveFromStreamCtrl();
        m_bInStreamCtrl = false;
    }
    // The port goes only after unregistering, because StreamCapture uses m_lPort without a lock.
    // Setting -1 lets Quit run twice, as happens when a stop command is followed by a derived
    // destructor.
    if (m_lPort != -1) {
        VESKO_DestroyPort(m_lPort);
        m_lPort = -1;
    }
}

bool CQlu_FileStreamPlay::Attach(unsigned int streamId, unsigned int channel, void* window,
                                 signed char)
{
    QV_ASSERT(!m_dwVideoStreamID);
    QV_ASSERT(!GetWindow());
    if (streamId == 0 || !window)
        return false;
    CMySingleLock guard(&m_PlayerLock);
    m_dwChannel = channel;
    m_pWindow = window;
    // The id is stored last: StreamCapture compares it without the lock, and a frame that matches
    // must find its channel already set.
    m_dwVideoStreamID = streamId;
    return true;
}

unsigned int CQlu_FileStreamPlay::Detach()
{
    CMySingleLock guard(&m_PlayerLock);
    const unsigned int id = m_dwVideoStreamID.exchange(0);
    m_dwItemData = static_cast<unsigned int>(-1);
    m_dwChannel = 0;
    m_pWindow = nullptr;
    return id;
}

bool CQlu_FileStreamPlay::OpenAudio(unsigned int audioStreamId)
{
    m_dwAudioStreamID = audioStreamId;
    // The audio id stays set even when the sound fails to start, so CloseAudio still takes the
    // picture away.
    const bool ok = VESKO_PlaySound(m_lPort);
    VESKO_ShowStatePicture(m_lPort, PICTURE_SOUND);
    return ok;
}

void CQlu_FileStreamPlay::CloseAudio()
{
    // VESKO_StopSound names no port, so it is called only by a player that has opened audio
    // itself.
    if (m_dwAudioStreamID != 0) {
        VESKO_StopSound();
        VESKO_HideStatePicture(m_lPort, PICTURE_SOUND);
    }
    m_dwAudioStreamID = 0;
}

bool CQlu_FileStreamPlay::OpenPortStream()
{
    return VESKO_OpenStream(m_lPort, 0);
}

// Results of the port calls are not looked at: play state and rate record what was asked for.
bool CQlu_FileStreamPlay::PlaybackControl(int, unsigned int code, unsigned int, unsigned int*)
{
    switch (code) {
    case PLAY_CTRL_PLAY: {
        void* window = GetWindow();
        OpenPortStream();
        VESKO_Play(m_lPort, window);
        VESKO_OriginalRatioModel(m_lPort, m_bKeepRatio);
        // Both callbacks get this object as their user pointer, so it must outlive the port that
        // may call them.
        VESKO_SetDrawFun(m_lPort, &CQlu_FileStreamPlay::OnDraw, this);
        VESKO_SetDisplayCBFun(m_lPort, &CQlu_FileStreamPlay::OnDisplay, this);
        m_dwPlayState = PLAY_STATE_PLAYING;
        break;
    }
    case PLAY_CTRL_STOP:
        // Stopping destroys the port and ends registration, so playing again takes a new Initial.
        Quit();
        m_dwPlayState = PLAY_STATE_STOPPED;
        break;
    case PLAY_CTRL_PAUSE:
        if (!IsInGroup())
            VESKO_Pause(m_lPort);
        // Flipped for a grouped player too, although its port gets no pause call, so that the
        // state follows the group. PAUSED becomes PLAYING; another state becomes PAUSED.
        m_dwPlayState =
            m_dwPlayState == PLAY_STATE_PAUSED ? PLAY_STATE_PLAYING : PLAY_STATE_PAUSED;
        break;
    case PLAY_CTRL_FAST:
        if (!IsInGroup())
            VESKO_Fast(m_lPort);
        m_iPlayRate = FasterRate(m_iPlayRate);
        ShowSpeed();
        break;
    case PLAY_CTRL_SLOW:
        if (!IsInGroup())
            VESKO_Slow(m_lPort);
        m_iPlayRate = SlowerRate(m_iPlayRate);
        ShowSpeed();
        break;
    case PLAY_CTRL_STEP:
        VESKO_OneByOneForward(m_lPort);
        break;
    default:
        break;
    }
    return true;
}

// The scale has no 0 or -1, so -2 steps straight to 1. Repeated calls from -8 give -4, -2, 1, 2,
// 4.
int CQlu_FileStreamPlay::FasterRate(int rate)
{
    if (rate >= 1)
        return rate * 2;
    if (rate == -2)
        return 1;
    return rate / 2;
}

int CQlu_FileStreamPlay::SlowerRate(int rate)
{
    if (rate > 1)
        return rate / 2;
    if (rate == 1)
        return -2;
    return rate * 2;
}

// The codes 768 to 777 all give 3 when shifted right by 8, so they share one slot, and hiding 768
// removes whichever speed is shown.
unsigned int CQlu_FileStreamPlay::SpeedPicture(int rate)
{
    switch (rate) {
    case -32: return 768;
    case -16: return 769;
    case -8: return 770;
    case -4: return 771;
    case -2: return 772;
    case 2: return 773;
    case 4: return 774;
    case 8: return 775;
    case 16: return 776;
    case 32: return 777;
    default: return 0;
    }
}

void CQlu_FileStreamPlay::ShowSpeed()
{
    const unsigned int picture = SpeedPicture(m_iPlayRate);
    if (picture)
        VESKO_ShowStatePicture(m_lPort, picture);
    else
        VESKO_HideStatePicture(m_lPort, PICTURE_SPEED_SLOT);
}

bool CQlu_FileStreamPlay::RefreshPlay()
{
    return VESKO_RefreshPlay(m_lPort);
}

bool CQlu_FileStreamPlay::ConvertToBMPFile(const unsigned char* frame, int len,
                                           tagBITMAPINFOHEADER header, QString path)
{
    return WritePictureFile(frame, len, header, path);
}

bool CQlu_FileStreamPlay::SetStateText(const QString& text)
{
    QByteArray utf8;
    {
        CMySingleLock guard(&m_PlayerLock);
        if (text == m_strStateText)
            return false;
        m_strStateText = text;
        utf8 = text.toUtf8();
    }
    // Called with the lock released: OnDraw takes the same lock on the library's thread, and
    // holding it across this call could leave the two waiting for each other. The local copy of
    // the text makes that possible.
    VESKO_ShowText(m_lPort, utf8.constData());
    return true;
}

QString CQlu_FileStreamPlay::GetStateText()
{
    CMySingleLock guard(&m_PlayerLock);
    return m_strStateText;
}

bool CQlu_FileStreamPlay::Resize(int width, int height)
{
    return VESKO_Resize(m_lPort, width, height);
}

bool CQlu_FileStreamPlay::GetPictureSize(int* width, int* height)
{
    if (!width || !height)
        return false;
    return VESKO_GetPictureSize(m_lPort, *width, *height);
}

bool CQlu_FileStreamPlay::SetDisplayRegion(tagRECT* region)
{
    return VESKO_SetDisplayRegion(m_lPort, 0, region, nullptr, 1);
}

bool CQlu_FileStreamPlay::ResetDisplayRegion()
{
    return VESKO_SetDisplayRegion(m_lPort, 0, nullptr, nullptr, 0);
}

bool CQlu_FileStreamPlay::InputToPort(const unsigned char* data, int length)
{
    return VESKO_InputData(m_lPort, data, length);
}

bool CQlu_FileStreamPlay::DrainPending()
{
    while (!m_Pending.empty()) {
        // A frame leaves the list only after the port has taken it, so a refused one stays in
        // front for the next attempt.
        const std::vector<unsigned char>& frame = m_Pending.front();
        if (!InputToPort(frame.data(), static_cast<int>(frame.size())))
            return false;
        m_Pending.pop_front();
    }
    return true;
}

void CQlu_FileStreamPlay::StreamCapture(unsigned int streamId, const char* data,
                                        unsigned long length, unsigned int flag)
{
    // Zero is ruled out first because an unattached player holds 0 in its ids and would otherwise
    // match.
    if (streamId == 0 || (streamId != m_dwVideoStreamID && streamId != m_dwAudioStreamID))
        return;
    // Null data marks the end of the stream, with the reason in flag. It is handled before the
    // port check, so the end is reported even without a port.
    if (!data) {
        NotifyEnd(flag);
        return;
    }
    // The order matters: ChannelID reads the frame's header, so IsReadable must pass first. The
    // INT_MAX limit protects the later casts to int.
    if (m_lPort == -1 || !CPlaybackFrame::IsReadable(data, length) ||
        length > static_cast<unsigned long>(INT_MAX))
        return;
    if (CPlaybackFrame::ChannelID(data) != m_dwChannel)
        return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    // The new frame is offered only when the list is empty, or it would overtake older ones. With
    // A and B waiting, if A is taken and B refused, C is queued and the list becomes B, C.
    if (DrainPending() && InputToPort(bytes, static_cast<int>(length)))
        return;
    // The bytes are copied, so waiting does not depend on the relay's buffer. The list is tried
    // again only when another frame arrives.
    m_Pending.emplace_back(bytes, bytes + length);
}

void CQlu_FileStreamPlay::NotifyEnd(unsigned int reason)
{
    // Built before queueing and captured by value: the queued call does not touch this player,
    // which may be gone by then.
    const MV_INTERACTION_DEF::event_notify_param event = {
        EVENT_STREAM_END, nullptr, m_dwEndCode, GetItemData(), reason, 0};
    // The player manager's observers live on the user-interface thread: its list is never
    // walked from the SDK's thread while a window changes it.
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is nothing to queue the call on, so observers are called
    // directly.
    if (!app) {
        if (CPlayerManager::HasInstance())
            CPlayerManager::GetInstance()->NotifyObserver(event);
        return;
    }
    QMetaObject::invokeMethod(
        app,
        [event] {
            // Tested at delivery, since the manager may have been destroyed while the call was
            // queued.
            if (CPlayerManager::HasInstance())
                CPlayerManager::GetInstance()->NotifyObserver(event);
        },
        Qt::QueuedConnection);
}

// The subtraction is unsigned. After 100, the indexes 101 to 107 are passed over and 108 is
// acknowledged; a jump back to 50 wraps to a huge difference and is acknowledged at once. From
// rate 4 up, every index is.
bool CQlu_FileStreamPlay::ShouldAcknowledge(unsigned int index, unsigned int lastAcknowledged,
                                            int rate)
{
    return rate >= 4 || index - lastAcknowledged > 7 || index == lastAcknowledged;
}

void CQlu_FileStreamPlay::OnDisplayedFrame(const FRAME_TYPE& frame, const FRAME_INFO& info)
{
    // The end marker carries no index.
    if (frame.dwSeqIndex != 0xFFFFFFFFu &&
        ShouldAcknowledge(frame.dwSeqIndex, m_dwLastAckIndex, m_iPlayRate)) {
        m_pRefresh->EmitRefreshPlay(m_dwVideoStreamID, static_cast<tint32>(frame.dwSeqIndex));
        // Moves only on an acknowledgement, so the gap is counted from the last reported index,
        // not from the last displayed frame.
        m_dwLastAckIndex = frame.dwSeqIndex;
    }
    NotifyDecodedFrame(frame, info);
}

void CQlu_FileStreamPlay::OnDisplay(int, const FRAME_TYPE& frame, const FRAME_INFO& info,
                                    void* user)
{
    static_cast<CQlu_FileStreamPlay*>(user)->OnDisplayedFrame(frame, info);
}

void CQlu_FileStreamPlay::OnDraw(int, void*, void* user)
{
    // Only waits for whoever holds the drawing lock.
    CMySingleLock guard(&static_cast<CQlu_FileStreamPlay*>(user)->m_PlayerLock);
}
