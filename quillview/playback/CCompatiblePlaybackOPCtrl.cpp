/*
 * Plays recordings in a grid of video windows, with one heap record per window in
 * m_PlayBackInfoMap that ties together a search, a file stream, a player port and a time range.
 * OpenRecStream makes all of them at once, while FindRecEventInfo makes only the search and leaves
 * stream and player to Play; CloseStream takes everything down again. In synchronous mode, frame
 * times reach the records through UpdateSynPlaybackInfo, and CheckSynPlayback holds back the
 * windows that run ahead. Methods that hold m_WindowLock call others that take it again, so the
 * lock has to allow re-entry by the same thread.
 */
#include "CCompatiblePlaybackOPCtrl.h"

#include "CAppPlaybackStreamCtrl.h"
#include "device/CErrorCodeString.h"
#include "live/CAudioDeviceManager.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CPlayerManager.h"
#include "live/CStreamCtrlAbstractFactroy.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"

#include "CDebugLog.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMySingleLock.h"
#include "Lexa.h"
#include "Mantle.h"
#include "QvAssert.h"

#include <atomic>

#include <QColor>
#include <QWidget>

#include <cstdlib>

// ---- iterator

CCompatiblePlaybackOPCtrl::CPlaybackIterator::CPlaybackIterator(CCompatiblePlaybackOPCtrl* ctrl)
    : m_nAudioWindow(ctrl->m_nAudioWindow)
{
    // The records are copied by value, so the iterator stays usable after CloseStream has deleted
    // the originals.
    CMySingleLock guard(&ctrl->m_WindowLock);
    for (const auto& entry : ctrl->m_PlayBackInfoMap)
        m_Records.emplace_back(entry.first, *entry.second);
}

CCompatiblePlaybackOPCtrl::CPlaybackIterator::CPlaybackIterator(CCompatiblePlaybackOPCtrl* ctrl,
                                                                int window)
    : m_nAudioWindow(ctrl->m_nAudioWindow)
{
    CMySingleLock guard(&ctrl->m_WindowLock);
    auto it = ctrl->m_PlayBackInfoMap.find(window);
    if (it != ctrl->m_PlayBackInfoMap.end())
        m_Records.emplace_back(it->first, *it->second);
}

bool CCompatiblePlaybackOPCtrl::CPlaybackIterator::GetChannelID(unsigned int& channel) const
{
    channel = Current().second.dwChannel;
    return channel != 0;
}

bool CCompatiblePlaybackOPCtrl::CPlaybackIterator::GetStreamID(unsigned int& stream) const
{
    stream = Current().second.dwStreamID;
    return stream != 0;
}

bool CCompatiblePlaybackOPCtrl::CPlaybackIterator::GetPortID(int& port) const
{
    port = Current().second.port;
    return port > 0;
}

bool CCompatiblePlaybackOPCtrl::CPlaybackIterator::GetEventMask(unsigned int& mask) const
{
    mask = Current().second.dwTypeMask;
    return mask != 0;
}

// Searches the copied records, so a window opened after the iterator was made isn't found. Gives
// -1 when no record has the stream.
int CCompatiblePlaybackOPCtrl::CPlaybackIterator::GetIndexByStreamID(const unsigned int& stream) const
{
    for (const auto& record : m_Records)
        if (record.second.dwStreamID == stream)
            return record.first;
    return -1;
}

// ---- view life

CCompatiblePlaybackOPCtrl::CCompatiblePlaybackOPCtrl(unsigned int viewID, CPlaybackLogHooks* log)
    : CViewOPCtrlBase(viewID), m_pVideoDisplayWndManager(new CVideoDisplayWndManager),
      m_pStreamCtrl(CAppPlaybackStreamCtrl::GetInstance()),
      m_pPlayerManager(CPlayerManager::GetInstance()),
      m_pAudioDeviceManager(CAudioDeviceManager::GetInstance()), m_nAudioWindow(-1),
      m_pDecodeObserver(nullptr), m_bSynPlayback(false), m_ullCurFrameTime(0), m_nCurRate(1),
      m_nSynRate(1), m_pLog(log)
{
}

// Frees the records only. Streams and players are closed by Quit, which therefore has to run
// before the view is deleted.
CCompatiblePlaybackOPCtrl::~CCompatiblePlaybackOPCtrl()
{
    for (auto& entry : m_PlayBackInfoMap)
        delete entry.second;
    delete m_pVideoDisplayWndManager;
}

namespace {
// Shared by the views that weren't given hooks of their own; atomic because it may be set while
// other threads read it.
std::atomic<CPlaybackLogHooks*> g_pLogHooks{nullptr};
// Stands in when no hooks are set, so callers can use the result of Log() without a null test.
CPlaybackLogHooks g_NoLog;
} // namespace

void CCompatiblePlaybackOPCtrl::SetLogHooks(CPlaybackLogHooks* hooks)
{
    g_pLogHooks = hooks;
}

CPlaybackLogHooks* CCompatiblePlaybackOPCtrl::LogHooks()
{
    // Read once into a local, so the pointer tested is the one returned even if SetLogHooks runs
    // in between.
    CPlaybackLogHooks* hooks = g_pLogHooks;
    return hooks ? hooks : &g_NoLog;
}

CPlaybackLogHooks* CCompatiblePlaybackOPCtrl::Log()
{
    // The hooks given to the constructor win over the shared ones.
    return m_pLog ? m_pLog : LogHooks();
}

// Returns 1 when the view has a grid and 0 when it has none; a null element or a null page counts
// as no video area.
int CCompatiblePlaybackOPCtrl::Initial(CViewElement* element)
{
    QV_ASSERT(m_dwViewID != 0);
    QV_ASSERT(element != nullptr);
    QWidget* area = element && element->m_pViewUI
                        ? element->m_pViewUI->GetViewWndElement(VIDEO_AREA_ELEMENT)
                        : nullptr;
    // A page without a video area (the placeholder playback page) leaves the view without grid.
    if (!area)
        return 0;
    // When the page is no frame observer the cast gives null, and the grid is set up all the same.
    return InitialGrid(area, dynamic_cast<CSyncObserver<CDecodeFrameData*>*>(element->m_pViewUI))
               ? 1
               : 0;
}

// Must run before a stream is opened: it creates the cells the players draw into and stores the
// observer that GivePlayer adds to each new player.
bool CCompatiblePlaybackOPCtrl::InitialGrid(QWidget* videoArea,
                                            CSyncObserver<CDecodeFrameData*>* frames)
{
    if (!videoArea)
        return false;
    m_pVideoDisplayWndManager->Initial(videoArea, MAX_WINDOWS);
    m_pVideoDisplayWndManager->SetRegionWndBKColor(QColor(20, 25, 30));
    m_pDecodeObserver = frames;
    return true;
}

int CCompatiblePlaybackOPCtrl::Quit()
{
    // Streams and players of a view that goes must not run on without it.
    CMySingleLock guard(&m_WindowLock);
    // Windows marked SYN_END take no part in CheckSynPlayback, so nothing is resumed or held back
    // while the view closes.
    for (auto& entry : m_PlayBackInfoMap)
        entry.second->nSynState = SYN_END;
    // The window numbers are copied first because CloseStream erases from the map that a direct
    // loop would be walking.
    std::vector<int> windows;
    for (const auto& entry : m_PlayBackInfoMap)
        windows.push_back(entry.first);
    for (int window : windows)
        CloseStream(window);
    m_pVideoDisplayWndManager->Quit();
    return 1;
}

int CCompatiblePlaybackOPCtrl::LoadInfo()
{
    m_pVideoDisplayWndManager->SetRegionCellCount(4);
    m_pVideoDisplayWndManager->SetCurSel(0);
    return 1;
}

// Closes the windows that won't exist in the new layout: going from 9 cells to 4 closes windows 4
// to 8. This comes before the resize because both the loop limit and CloseStream still need the
// old cells. A larger count closes nothing.
void CCompatiblePlaybackOPCtrl::SetDivideMode(int count)
{
    CMySingleLock guard(&m_WindowLock);
    for (int window = count; window < m_pVideoDisplayWndManager->GetRegionCellCount(); ++window)
        CloseStream(window);
    m_pVideoDisplayWndManager->SetRegionCellCount(count);
}

// ---- helpers

int CCompatiblePlaybackOPCtrl::Resolve(int window) const
{
    // Only -1 stands for the selected window; other values pass through unchanged. The selection
    // itself may be negative, which is why the methods that open a window test the result again.
    return window == -1 ? m_pVideoDisplayWndManager->GetCurSel() : window;
}

// To be called with m_WindowLock held. The pointer is valid until CloseStream deletes the record,
// so it shouldn't be kept across a call that may close the window.
CCompatiblePlaybackOPCtrl::PlayBackInfo* CCompatiblePlaybackOPCtrl::Record(int window)
{
    auto it = m_PlayBackInfoMap.find(window);
    return it == m_PlayBackInfoMap.end() ? nullptr : it->second;
}

// Two lookups, channel to device and device to type; 0 when either node is missing.
int CCompatiblePlaybackOPCtrl::DeviceTypeOf(tuint32 channel)
{
    tuint32 device = 0;
    {
        COneNodeIterator nodes(channel);
        CLocalNode* node = nodes.GetNode();
        if (!node)
            return 0;
        device = node->GetDevID();
    }
    COneNodeIterator devices(device);
    CLocalNode* node = devices.GetNode();
    return node ? static_cast<int>(node->GetNodeType()) : 0;
}

// Gives the window a player and then sets its stream going. The caller must have put the stream
// and search ids in the record already. On false the window's tag is cleared and the port is left
// as it was, but the stream still exists and the caller has to destroy it.
bool CCompatiblePlaybackOPCtrl::GivePlayer(int window, PlayBackInfo* info)
{
    m_pVideoDisplayWndManager->SetItemData(window, info->dwStreamID);
    int port = 0;
    if (!m_pPlayerManager->CreatePlayPort(DeviceTypeOf(info->dwChannel),
                                          CStreamCtrlAbstractFactroy::PLAY_TYPE_INTELLIGENT_PLAYBACK,
                                          port, -1)) {
        // Takes back the tag set above, so the cell doesn't name a stream that the caller is about
        // to destroy.
        m_pVideoDisplayWndManager->SetItemData(window, 0);
        return false;
    }
    m_pPlayerManager->AddObserver(port, m_pDecodeObserver);
    m_pPlayerManager->Attach(port, m_pVideoDisplayWndManager->GetWnd(window), info->dwStreamID,
                             info->dwChannel, 0);
    m_pPlayerManager->SetItemData(port, static_cast<unsigned int>(window));
    m_pPlayerManager->Play(port);
    // Set only now that the port is complete: the other methods take a port above 0 as the sign
    // that the window has a player.
    info->port = port;
    // The stream is tied to its search, and started, only after the player is attached, so the
    // first frames have somewhere to go.
    m_pStreamCtrl->SetAttachStream(info->dwStreamID, info->dwEventStreamID);
    // While the search is pending this answers false: the stream opens with its answer.
    m_pStreamCtrl->ExecuteTask(info->dwStreamID);
    return true;
}

// Sound has two halves, the player's audio and the output device. Both ids must still be in the
// record, so this runs before the port or stream id is set to 0.
void CCompatiblePlaybackOPCtrl::SwitchSoundOff(PlayBackInfo* info)
{
    m_pPlayerManager->StopAudio(info->port);
    m_pAudioDeviceManager->CloseSound(info->dwStreamID);
}

// Undoes GivePlayer but leaves the stream id to the caller, who may set it to 0 only afterwards,
// since switching the sound off still reads it.
void CCompatiblePlaybackOPCtrl::ReleasePlayer(int window, PlayBackInfo* info)
{
    if (window == m_nAudioWindow) {
        SwitchSoundOff(info);
        m_nAudioWindow = -1;
    }
    if (info->port > 0) {
        m_pPlayerManager->Stop(info->port);
        m_pPlayerManager->Detach(info->port);
        m_pPlayerManager->DeleteObserver(info->port, m_pDecodeObserver);
        m_pPlayerManager->DestoryPort(info->port, false);
    }
    // Keeps later calls away from the destroyed port; SetStateText, for one, does nothing at port
    // 0.
    info->port = 0;
}

void CCompatiblePlaybackOPCtrl::SetStateText(const PlayBackInfo* info, const QString& text)
{
    if (info->port > 0)
        m_pPlayerManager->SetStateText(info->port, text);
}

// ---- searching and opening

bool CCompatiblePlaybackOPCtrl::FindRecEventInfo(tuint32 channel, tuint64 start, tuint64 end,
                                                 tuint32 typeMask, int window)
{
    // Starts a search without a stream. The record is left with stream id 0, which Play recognises
    // as not opened yet.
    window = Resolve(window);
    if (window < 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    // The old playback goes before the new search is tried, so when the search fails the window
    // ends up empty.
    CloseStream(window);
    const tuint32 search = m_pStreamCtrl->CreateFindRecEventInfo(
        channel, start, end, window, typeMask, CAppPlaybackStreamCtrl::DATA_SOURCE_ALL);
    if (search == 0) {
        Log()->AddLogPlaybackDeviceEvent(channel, false);
        return false;
    }
    PlayBackInfo* info = new PlayBackInfo;
    info->dwChannel = channel;
    info->dwEventStreamID = search;
    info->dwTypeMask = typeMask;
    info->ullStart = start;
    info->ullEnd = end;
    m_PlayBackInfoMap[window] = info;
    Log()->AddLogPlaybackDeviceEvent(channel, true);
    return true;
}

bool CCompatiblePlaybackOPCtrl::OpenRecStream(tuint32 channel, tuint64 start, tuint64 end,
                                              int window, tuint32 typeMask, tuint32 dataSource)
{
    // Any negative number means the selected window here, not just -1 as in Resolve.
    if (window < 0)
        window = m_pVideoDisplayWndManager->GetCurSel();
    if (window < 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    CloseStream(window);
    // The record stays outside the map until stream and player exist. A failed open can thus
    // delete it directly and leaves no entry behind.
    PlayBackInfo* info = new PlayBackInfo;
    info->dwChannel = channel;
    info->ullStart = start;
    info->ullEnd = end;
    info->dwTypeMask = typeMask;
    info->dwEventStreamID =
        m_pStreamCtrl->CreateFindRecEventInfo(channel, start, end, window, typeMask, dataSource);
    info->dwStreamID = m_pStreamCtrl->CreateFileStream(channel, start, end, window, typeMask,
                                                       info->dwEventStreamID);
    if (info->dwStreamID == 0 || !GivePlayer(window, info)) {
        // Nothing else knows the search or the stream made for this window.
        if (info->dwStreamID != 0)
            m_pStreamCtrl->DestroyStream(info->dwStreamID);
        if (info->dwEventStreamID != 0)
            m_pStreamCtrl->DeleteStreamTask(info->dwEventStreamID);
        delete info;
        Log()->AddLogPlaybackDevice(channel, false);
        return false;
    }
    // Holds because CloseStream emptied this slot and the lock has been held since. An entry still
    // present would be overwritten and its record leaked.
    QV_ASSERT(m_PlayBackInfoMap.find(window) == m_PlayBackInfoMap.end());
    m_PlayBackInfoMap[window] = info;
    m_pVideoDisplayWndManager->SetCurSel(window);
    Log()->AddLogPlaybackDevice(channel, true);
    return true;
}

// Handles three cases by the state of the record: a lost stream is opened anew, an existing one is
// resumed, and a window with only a search gets its first stream. Without a search there is
// nothing to play and the result is false.
bool CCompatiblePlaybackOPCtrl::Play(tuint64 time, int window)
{
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    if (!info || info->dwEventStreamID == 0)
        return false;
    if (info->dwStreamID != 0 && info->dwLostReason != 0) {
        // The last picture shown is the better place to go on from; the caller's time counts only
        // when no frame time was recorded.
        const tuint64 at = info->ullCurFrameTime != 0 ? info->ullCurFrameTime : time;
        // A time outside the range falls back to its start. With a range of 1000 to 2000, a last
        // frame at 1500 opens 1500 to 2000, while no frame and a given time of 2500 opens 1000 to
        // 2000.
        const tuint64 start = at >= info->ullStart && at <= info->ullEnd ? at : info->ullStart;
        if (!OpenRepeatStream(info->dwChannel, start, info->ullEnd, window, info->dwTypeMask))
            return false;
        m_pVideoDisplayWndManager->SetCurSel(window);
        return true;
    }
    if (info->dwStreamID != 0) {
        if (m_pStreamCtrl->IsKeyFrameStream(info->dwStreamID))
            ResetKeyFrameStream(window);
        else
            m_pStreamCtrl->Resume(info->dwStreamID);
        m_pPlayerManager->Pause(info->port);
        return true;
    }
    // The given time is a wish: outside the searched range, playback begins at the range's start.
    const tuint64 start = time >= info->ullStart && time <= info->ullEnd ? time : info->ullStart;
    const tuint32 stream = m_pStreamCtrl->CreateFileStream(
        info->dwChannel, start, info->ullEnd, window, info->dwTypeMask, info->dwEventStreamID);
    if (stream == 0)
        return false;
    // Stored before GivePlayer, which reads the stream id from the record.
    info->dwStreamID = stream;
    if (!GivePlayer(window, info)) {
        // Only the stream is undone. The record and its search stay, so Play can be tried again.
        m_pStreamCtrl->DestroyStream(stream);
        info->dwStreamID = 0;
        return false;
    }
    m_pVideoDisplayWndManager->SetCurSel(window);
    return true;
}

// Replaces a window's stream and player but keeps its record and search, so nothing is searched
// again. The new range is written into the record, so a later fallback in Play goes to the new
// start and not to the first one. The synchronous state and last frame time are left alone, and
// callers set the state themselves.
bool CCompatiblePlaybackOPCtrl::OpenRepeatStream(tuint32 channel, tuint64 start, tuint64 end,
                                                 int window, tuint32 typeMask)
{
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    if (!info)
        return false;
    bool hadSound = false;
    if (info->dwStreamID != 0) {
        m_pStreamCtrl->DestroyStream(info->dwStreamID);
        // Must be read before ReleasePlayer, which sets m_nAudioWindow to -1 and would lose the
        // fact that this window had the sound.
        hadSound = window == m_nAudioWindow;
        ReleasePlayer(window, info);
        info->dwStreamID = 0;
    }
    const tuint32 stream = m_pStreamCtrl->CreateFileStream(channel, start, end, window, typeMask,
                                                           info->dwEventStreamID);
    if (stream == 0)
        return false;
    // The new stream isn't lost; with the old reason left in place, Play would open it again
    // instead of resuming it.
    info->dwLostReason = 0;
    info->dwChannel = channel;
    info->dwStreamID = stream;
    info->ullStart = start;
    info->ullEnd = end;
    info->dwTypeMask = typeMask;
    if (!GivePlayer(window, info)) {
        m_pStreamCtrl->DestroyStream(stream);
        info->dwStreamID = 0;
        return false;
    }
    // The sound was tied to the old port and stream id, so it is opened anew for the new ones.
    if (hadSound)
        OpenAudio(window);
    return true;
}

// ---- controls

bool CCompatiblePlaybackOPCtrl::Pause(int window)
{
    // True says that the window has a record, not that the stream or the player accepted the
    // pause.
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    if (!info)
        return false;
    m_pStreamCtrl->Pause(info->dwStreamID);
    m_pPlayerManager->Pause(info->port);
    return true;
}

bool CCompatiblePlaybackOPCtrl::Stop()
{
    // Ends the selected window's playback altogether: the record is deleted, so a following Play
    // returns false until something is opened again.
    return CloseCurStream();
}

// Moves the player one step faster or slower and returns the player's answer.
bool CCompatiblePlaybackOPCtrl::StepSpeed(int window, bool faster)
{
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    if (!info)
        return false;
    // Read before the step, because the tests below look at the rate being left: 2 on the way up
    // and 4 on the way down, the same boundary from both sides.
    const int rate = m_pPlayerManager->GetPlayRate(info->port);
    if (faster) {
        if (rate == 2 && !m_pStreamCtrl->IsKeyFrameStream(info->dwStreamID))
            OpenKeyFrameStream(window);
        return m_pPlayerManager->Fast(info->port);
    }
    if (rate == 4 && m_pStreamCtrl->IsKeyFrameStream(info->dwStreamID))
        ResetKeyFrameStream(window);
    return m_pPlayerManager->Slow(info->port);
}

bool CCompatiblePlaybackOPCtrl::Fast(int window)
{
    return StepSpeed(window, true);
}

bool CCompatiblePlaybackOPCtrl::Slow(int window)
{
    return StepSpeed(window, false);
}

bool CCompatiblePlaybackOPCtrl::OpenKeyFrameStream(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    QV_ASSERT(info && info->dwStreamID > 0);
    return false;
}

bool CCompatiblePlaybackOPCtrl::ResetKeyFrameStream(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    QV_ASSERT(info && info->dwStreamID > 0);
    return false;
}

// The stream is asked for the next frame before the player is told to show one; the result is the
// player's alone.
bool CCompatiblePlaybackOPCtrl::OneByOneForward(int window)
{
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    if (!info)
        return false;
    m_pStreamCtrl->NextFrame(info->dwStreamID);
    return m_pPlayerManager->OneByOneForward(info->port);
}

bool CCompatiblePlaybackOPCtrl::RefreshPlay(int window)
{
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info && m_pPlayerManager->RefreshPlay(info->port);
}

bool CCompatiblePlaybackOPCtrl::PlayToSpecialSpeed(int window, int speed)
{
    const int magnitude = std::abs(speed);
    QV_ASSERT(magnitude == 1 || magnitude == 2 || magnitude == 4 || magnitude == 8 ||
              magnitude == 16 || magnitude == 32);
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    if (!info)
        return false;
    // Every step moves the rate one place along -32 < ... < -2 < 1 < 2 < ... < 32; a step that
    // leaves it where it was (no player, a refused step) ends the walk.
    for (int rate = m_pPlayerManager->GetPlayRate(info->port); rate != speed;) {
        // Repeats single steps instead of setting a rate, so each one goes through the checks in
        // StepSpeed. From 1 to 8 this takes three steps, 2, 4 and 8; from 4 to -2 it passes 2 and
        // 1.
        StepSpeed(window, rate < speed);
        const int stepped = m_pPlayerManager->GetPlayRate(info->port);
        if (stepped == rate)
            break;
        rate = stepped;
    }
    return true;
}

// Reads the selected window's rate. On false the caller's variable is left untouched.
bool CCompatiblePlaybackOPCtrl::GetCurPlaySpeed(int& rate)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(m_pVideoDisplayWndManager->GetCurSel());
    if (!info)
        return false;
    rate = m_pPlayerManager->GetPlayRate(info->port);
    return true;
}

bool CCompatiblePlaybackOPCtrl::ZoomOut(int window)
{
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    // Carried out by the player's ZoomIn, and IsZoomOut below asks the player's IsZoomIn to match,
    // so the two have to change together.
    return info && info->port > 0 && m_pPlayerManager->ZoomIn(info->port, 2);
}

bool CCompatiblePlaybackOPCtrl::ZoomReset(int window)
{
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info && info->port > 0 && m_pPlayerManager->ZoomReset(info->port);
}

bool CCompatiblePlaybackOPCtrl::ZoomMove(int window, int dx, int dy)
{
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info && info->port > 0 && m_pPlayerManager->ZoomMove(info->port, dx, dy);
}

bool CCompatiblePlaybackOPCtrl::IsZoomOut(int window)
{
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info && info->port > 0 && m_pPlayerManager->IsZoomIn(info->port);
}

bool CCompatiblePlaybackOPCtrl::ConvertToBMPFile(int window, const unsigned char* data,
                                                 int length, tagBITMAPINFOHEADER header,
                                                 QString path)
{
    window = Resolve(window);
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info && info->port >= 1 &&
           m_pPlayerManager->ConvertToBMPFile(info->port, data, length, header, path);
}

// The stream id returned tells the caller which playback it now observes; 0 means nothing was
// registered. The registration belongs to the present port: when OpenRepeatStream makes a new
// player, GivePlayer adds only the page's own observer to it.
tuint32 CCompatiblePlaybackOPCtrl::AddObserver(int window,
                                               CSyncObserver<CDecodeFrameData*>* observer)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(Resolve(window));
    if (!info || info->port <= 0)
        return 0;
    m_pPlayerManager->AddObserver(info->port, observer);
    return info->dwStreamID;
}

void CCompatiblePlaybackOPCtrl::DeleteObserver(int window,
                                               CSyncObserver<CDecodeFrameData*>* observer)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(Resolve(window));
    if (info && info->port > 0)
        m_pPlayerManager->DeleteObserver(info->port, observer);
}

// ---- sound

bool CCompatiblePlaybackOPCtrl::OpenAudio(int window)
{
    // A negative number is refused here and isn't taken as the selected window.
    if (window < 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    if (window == m_nAudioWindow)
        return true;
    // Only one window has sound at a time, so the old one is switched off before the new one
    // starts.
    if (m_nAudioWindow != -1)
        if (PlayBackInfo* current = Record(m_nAudioWindow))
            SwitchSoundOff(current);
    // Cleared before the new record is looked up, so a failure leaves a true state. With sound on
    // window 2 and no record at 5, OpenAudio(5) silences 2, returns false and leaves no window
    // with sound.
    m_nAudioWindow = -1;
    PlayBackInfo* info = Record(window);
    if (!info)
        return false;
    m_pPlayerManager->PlayAudio(info->port, info->dwStreamID);
    m_pAudioDeviceManager->OpenSound(info->dwStreamID);
    m_nAudioWindow = window;
    return true;
}

// Acts only for the window that has the sound, so closing audio for window 1 doesn't silence
// window 3.
void CCompatiblePlaybackOPCtrl::CloseAudio(int window)
{
    CMySingleLock guard(&m_WindowLock);
    if (window < 0 || window != m_nAudioWindow)
        return;
    if (PlayBackInfo* info = Record(window))
        SwitchSoundOff(info);
    m_nAudioWindow = -1;
}

bool CCompatiblePlaybackOPCtrl::IsAudioOpened(int window)
{
    CMySingleLock guard(&m_WindowLock);
    return window >= 0 && window == m_nAudioWindow && Record(window) != nullptr;
}

// ---- closing

bool CCompatiblePlaybackOPCtrl::CloseCurStream()
{
    // Without a selection the number is negative, and CloseStream refuses it.
    return CloseStream(m_pVideoDisplayWndManager->GetCurSel());
}

// Takes a window down completely and returns false when it had no record. A window with only a
// search skips the stream and player part. The record is deleted here, so callers holding a
// pointer to it must not use it afterwards.
bool CCompatiblePlaybackOPCtrl::CloseStream(int window)
{
    if (window < 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    if (!info)
        return false;
    if (info->dwEventStreamID != 0)
        m_pStreamCtrl->DeleteEventStream(info->dwEventStreamID);
    if (info->dwStreamID != 0) {
        m_pStreamCtrl->DestroyStream(info->dwStreamID);
        // Comes before ReleasePlayer, since the text can only be changed while the port exists.
        SetStateText(info, QString());
        ReleasePlayer(window, info);
    }
    m_pVideoDisplayWndManager->SetItemData(window, 0);
    // Cleans the cell so that the last picture doesn't stay in a window that plays nothing.
    QWidget* cell = m_pVideoDisplayWndManager->GetCellWidget(window);
    QV_ASSERT(cell != nullptr);
    if (cell)
        cleanVideoDisplayWnd(cell);
    // Has to come before the delete, as it reads the channel from the record.
    Log()->AddLogPlaybackDeviceStop(info->dwChannel, true);
    delete info;
    m_PlayBackInfoMap.erase(window);
    return true;
}

// Counts through the cells and not the map, so the erasing in CloseStream doesn't disturb the
// loop; cells without a record are passed over.
void CCompatiblePlaybackOPCtrl::CloseAllStream()
{
    CMySingleLock guard(&m_WindowLock);
    for (int window = 0; window < m_pVideoDisplayWndManager->GetRegionCellCount(); ++window)
        CloseStream(window);
}

// The same channel may be open in several windows. Their numbers are collected first because
// CloseStream changes the map.
void CCompatiblePlaybackOPCtrl::CloseStreamsByChannelNode(tuint32 node)
{
    CMySingleLock guard(&m_WindowLock);
    std::vector<int> windows;
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->dwChannel == node)
            windows.push_back(entry.first);
    for (int window : windows)
        CloseStream(window);
}

// ---- queries

bool CCompatiblePlaybackOPCtrl::IsSuccessOpenEvent(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info && m_pStreamCtrl->IsSuccessStream(info->dwEventStreamID);
}

// Needs both the stream and its search to have succeeded; SwitchSynPlayback relies on this before
// it takes the selected window's time as common start.
bool CCompatiblePlaybackOPCtrl::IsSuccessOpenInStream(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info && m_pStreamCtrl->IsSuccessStream(info->dwStreamID) &&
           m_pStreamCtrl->IsSuccessStream(info->dwEventStreamID);
}

bool CCompatiblePlaybackOPCtrl::IsStreamNormalEnd(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info && m_pStreamCtrl->IsStreamNormalEnd(info->dwStreamID);
}

// Marks the stream as played to its end, which is different from a lost one: no reason is stored,
// so Play doesn't open it again.
void CCompatiblePlaybackOPCtrl::NotifyStreamNormalEnd(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    if (!info)
        return;
    m_pStreamCtrl->SetStreamNormalEnd(info->dwStreamID);
    if (m_bSynPlayback) {
        // Takes the window out of the comparison in CheckSynPlayback. If it still took part, its
        // time would stand still, say at 1200, and every window past 1200 would wait for it.
        info->nSynState = SYN_END;
        SetStateText(info, QString());
    }
}

// Stores the reason and shows it over the picture, but leaves stream and player in place. They are
// replaced when Play, or another caller of OpenRepeatStream, opens the window anew.
void CCompatiblePlaybackOPCtrl::NotifyStreamLost(int window, tuint32 reason)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    // A reason of 0 is refused because 0 in the record means that the stream isn't lost.
    if (!info || info->dwStreamID == 0 || reason == 0)
        return;
    info->dwLostReason = reason;
    if (m_bSynPlayback)
        info->nSynState = SYN_END;
    SetStateText(info, CErrorCodeString::GetErrorCodeString(reason));
}

bool CCompatiblePlaybackOPCtrl::IsStreamLost(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info && info->dwLostReason != 0;
}

tuint32 CCompatiblePlaybackOPCtrl::GetStreamIDByIndex(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info ? info->dwStreamID : 0;
}

tuint32 CCompatiblePlaybackOPCtrl::GetEventIDByIndex(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info ? info->dwEventStreamID : 0;
}

tuint32 CCompatiblePlaybackOPCtrl::GetChannelIDByIndex(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info ? info->dwChannel : 0;
}

// Searches by value, as the map is keyed by window; gives -1 when no window has the stream.
int CCompatiblePlaybackOPCtrl::GetIndexByStreamID(tuint32 stream)
{
    CMySingleLock guard(&m_WindowLock);
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->dwStreamID == stream)
            return entry.first;
    return -1;
}

bool CCompatiblePlaybackOPCtrl::IsExistPlayPort(int port)
{
    CMySingleLock guard(&m_WindowLock);
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->port == port)
            return true;
    return false;
}

int CCompatiblePlaybackOPCtrl::GetSynState(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return info ? info->nSynState : 0;
}

// ---- synchronous mode

void CCompatiblePlaybackOPCtrl::UpdateSynPlaybackInfo(int window, tuint64 frameTime)
{
    // Takes in the time of a window's latest frame. What follows depends on the mode: outside
    // synchronous mode the time is only remembered, inside it the frame may also bring a window
    // into the group.
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    if (!info)
        return;
    if (!m_bSynPlayback) {
        // Where Play opens a lost stream again.
        info->ullCurFrameTime = frameTime;
        // The selected window's time and rate are kept for the view as well: SwitchSynPlayback
        // uses them as common start and common rate.
        if (window == m_pVideoDisplayWndManager->GetCurSel()) {
            m_ullCurFrameTime = frameTime;
            m_nCurRate = m_pPlayerManager->GetPlayRate(info->port);
        }
        return;
    }
    // The first picture after a reopen lets the window join the group. Until then it isn't
    // compared, since its recorded time may still be that of the old stream.
    if (info->nSynState == SYN_READY) {
        info->nSynState = SYN_RUN;
        PlayToSpecialSpeed(window, m_nSynRate);
    }
    // A lost stream's player still shows the pictures it held: the reason stays over them.
    if (info->nSynState != SYN_WAIT && info->dwLostReason == 0)
        SetStateText(info, QString());
    info->ullCurFrameTime = frameTime;
}

// Keeps the windows together by their latest frame times: the one furthest behind runs and those
// ahead of it wait. With A at 100 and B at 105, B waits. When A jumps from 104 to 106, the least
// time is B's 105, so B runs again and A waits.
void CCompatiblePlaybackOPCtrl::CheckSynPlayback()
{
    CMySingleLock guard(&m_WindowLock);
    if (!m_bSynPlayback || m_PlayBackInfoMap.empty())
        return;
    // Paused windows count for the least time but their state isn't changed below. Ready and ended
    // windows are left out because their times don't move with the group.
    auto takesPart = [](const PlayBackInfo* info) {
        return info->nSynState == SYN_RUN || info->nSynState == SYN_WAIT ||
               info->nSynState == SYN_PAUSE;
    };
    // Marks whether a time has been taken yet; 0 can't do that, as it could itself be a frame
    // time.
    bool any = false;
    tuint64 least = 0;
    for (const auto& entry : m_PlayBackInfoMap) {
        if (!takesPart(entry.second))
            continue;
        if (!any || entry.second->ullCurFrameTime < least)
            least = entry.second->ullCurFrameTime;
        any = true;
    }
    if (!any)
        return;
    for (auto& entry : m_PlayBackInfoMap) {
        PlayBackInfo* info = entry.second;
        if (!takesPart(info))
            continue;
        // The least time was fixed in the loop above, so changes made here don't affect how the
        // remaining windows are judged. Several waiting windows with that same time all start
        // again.
        if (info->ullCurFrameTime == least && info->nSynState == SYN_WAIT) {
            info->nSynState = SYN_RUN;
            CDebugLog::NormalLog("CheckSynPlayback SYN_RUN", __FILE__, __LINE__);
            Play(info->ullCurFrameTime, entry.first);
            // The common rate may have changed while this window waited, because SynStep only
            // steps running windows.
            PlayToSpecialSpeed(entry.first, m_nSynRate);
            SetStateText(info, QString());
        } else if (info->ullCurFrameTime > least && info->nSynState == SYN_RUN) {
            // Only a running window is held back, so one that already waits isn't paused a second
            // time.
            info->nSynState = SYN_WAIT;
            Pause(entry.first);
            SetStateText(info, LANGUAGE_SRC_GetResourceString("IDCS_SYN_WAITING"));
        }
    }
}

// Switching on moves the open windows to the selected window's time; switching off lets them run
// on independently. Switching on twice does nothing the second time, so the windows aren't opened
// again.
void CCompatiblePlaybackOPCtrl::SwitchSynPlayback(bool on)
{
    CMySingleLock guard(&m_WindowLock);
    const bool was = m_bSynPlayback;
    m_bSynPlayback = on;
    if (on && was)
        return;
    if (!on) {
        if (was) {
            for (auto& entry : m_PlayBackInfoMap) {
                // Only windows held back by the comparison are resumed, as nothing would release
                // them once the mode is off. Windows the user paused stay paused.
                if (entry.second->nSynState == SYN_WAIT)
                    Play(entry.second->ullCurFrameTime, entry.first);
                entry.second->nSynState = SYN_READY;
                SetStateText(entry.second, QString());
            }
        }
        m_nSynRate = 1;
        return;
    }
    // One window has nothing to keep in step with. The mode stays on, but no stream is opened
    // again.
    if (m_PlayBackInfoMap.size() < 2)
        return;
    const int selected = m_pVideoDisplayWndManager->GetCurSel();
    // The selected window supplies the common time, so it must be open and not at its end.
    // Otherwise the streams stay as they are and the common rate is 1.
    if (!IsSuccessOpenInStream(selected) || IsStreamNormalEnd(selected)) {
        m_nSynRate = 1;
        return;
    }
    // The rate is carried over because the new players don't keep the old one; windows get it when
    // they join with their first picture.
    m_nSynRate = m_nCurRate;
    std::vector<std::pair<int, PlayBackInfo>> windows;
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->dwStreamID != 0)
            windows.emplace_back(entry.first, *entry.second);
    // Each window goes from the common time to its own end. With the selected one at 1500, a
    // window that was at 1200 and ends at 2000 now plays 1500 to 2000.
    for (const auto& window : windows)
        OpenRepeatStream(window.second.dwChannel, m_ullCurFrameTime, window.second.ullEnd,
                         window.first, window.second.dwTypeMask);
}

// Moves the whole group to a new time at rate 1. True is returned even when a window couldn't be
// opened again.
bool CCompatiblePlaybackOPCtrl::ChangeSynPlayTime(const tuint64& time)
{
    QV_ASSERT(m_bSynPlayback);
    CMySingleLock guard(&m_WindowLock);
    m_nSynRate = 1;
    std::vector<std::pair<int, PlayBackInfo>> windows;
    // Goes by the search and not by the stream, so a window whose stream is gone gets a new one
    // too.
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->dwEventStreamID != 0)
            windows.emplace_back(entry.first, *entry.second);
    for (const auto& window : windows) {
        OpenRepeatStream(window.second.dwChannel, time, window.second.ullEnd, window.first,
                         window.second.dwTypeMask);
        if (PlayBackInfo* info = Record(window.first)) {
            // Also brings ended and lost windows back into the group: each joins again with its
            // first picture at the new time.
            info->nSynState = SYN_READY;
            SetStateText(info, QString());
        }
    }
    return true;
}

// Pauses only the running windows. Those in SYN_WAIT are paused already and keep their state, so
// SynPlay can tell the two kinds apart.
void CCompatiblePlaybackOPCtrl::SynPause()
{
    QV_ASSERT(m_bSynPlayback);
    CMySingleLock guard(&m_WindowLock);
    for (auto& entry : m_PlayBackInfoMap) {
        if (entry.second->nSynState != SYN_RUN)
            continue;
        Pause(entry.first);
        entry.second->nSynState = SYN_PAUSE;
    }
}

// Resumes what SynPause paused; waiting windows are left to CheckSynPlayback, which releases them
// when their turn comes.
bool CCompatiblePlaybackOPCtrl::SynPlay()
{
    QV_ASSERT(m_bSynPlayback);
    CMySingleLock guard(&m_WindowLock);
    CDebugLog::NormalLog("CCompatiblePlaybackOPCtrl::SynPlay", __FILE__, __LINE__);
    std::vector<int> lost;
    for (auto& entry : m_PlayBackInfoMap) {
        if (entry.second->dwLostReason != 0)
            lost.push_back(entry.first);
        if (entry.second->nSynState != SYN_PAUSE)
            continue;
        Play(entry.second->ullCurFrameTime, entry.first);
        entry.second->nSynState = SYN_RUN;
        CDebugLog::NormalLog("CCompatiblePlaybackOPCtrl::SynPlay SYN_RUN", __FILE__, __LINE__);
    }
    // Lost streams open again at their windows' times and join in with their first pictures.
    for (int window : lost) {
        PlayBackInfo* info = Record(window);
        // When the stream can't be opened again the state stays as it was, so the window doesn't
        // hold up the others.
        if (!info || !Play(info->ullCurFrameTime, window))
            continue;
        if ((info = Record(window)) != nullptr)
            info->nSynState = SYN_READY;
    }
    return true;
}

// Steps only the windows paused by SynPause, since waiting ones are already ahead of the group.
void CCompatiblePlaybackOPCtrl::SynOneByOneForward()
{
    QV_ASSERT(m_bSynPlayback);
    CMySingleLock guard(&m_WindowLock);
    for (auto& entry : m_PlayBackInfoMap)
        if (entry.second->nSynState == SYN_PAUSE)
            OneByOneForward(entry.first);
}

// Changes the rate of all running windows by one step. Waiting windows aren't stepped; they take
// the common rate when CheckSynPlayback lets them run.
bool CCompatiblePlaybackOPCtrl::SynStep(bool faster)
{
    QV_ASSERT(m_bSynPlayback);
    CMySingleLock guard(&m_WindowLock);
    bool taken = false;
    for (auto& entry : m_PlayBackInfoMap) {
        // The order of the tests matters: StepSpeed comes before taken, so every running window
        // steps and only the setting of the common rate is limited to the first. With two windows
        // at 2, SynFast takes both to 4 and stores 4 once.
        if (entry.second->nSynState != SYN_RUN || !StepSpeed(entry.first, faster) || taken)
            continue;
        // The first window that took the step sets the rate the others start and resume at.
        m_nSynRate = m_pPlayerManager->GetPlayRate(entry.second->port);
        taken = true;
    }
    return true;
}

bool CCompatiblePlaybackOPCtrl::SynFast()
{
    return SynStep(true);
}

bool CCompatiblePlaybackOPCtrl::SynSlow()
{
    return SynStep(false);
}

// False outside synchronous mode, whatever state the record still carries.
bool CCompatiblePlaybackOPCtrl::IsSynWait(int window)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(window);
    return m_bSynPlayback && info && info->nSynState == SYN_WAIT;
}
