/*
 * Runs the windows of one synchronized playback view, with a record per window that ties together
 * a recording search, a file stream and a player port. Windows on a device with multi-channel
 * support share a stream, so opening, closing or seeking one of them tears the sharing windows
 * down and rebuilds them together through Regroup; other windows have their own stream. Frame
 * times arrive through UpdateSynPlaybackInfo, and CheckSynPlayback compares them to hold the
 * streams that run ahead. m_WindowLock is taken again by nested calls, so it has to be recursive.
 * Quit must run before destruction.
 */
#include "CDevSynPlaybackOPCtrl.h"

#include "CAppDevSynPlaybackStreamCtrl.h"
#include "CCompatiblePlaybackOPCtrl.h"
#include "CPlaybackDay.h"
#include "device/CErrorCodeString.h"
#include "device/NodeInfoHelper.h"
#include "live/CAudioDeviceManager.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CPlayerManager.h"
#include "live/CStreamCtrlAbstractFactroy.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CMySingleLock.h"
#include "CPFTime.h"
#include "CTypeCheck.h"
#include "Lexa.h"
#include "Mantle.h"
#include "QvAssert.h"

#include <QColor>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

typedef CTypeCheck::CPUTypeCheck PU;

// The device node id and type of a channel node; false when it is missing or no channel.
bool ChannelDevice(tuint32 channel, tuint32& device, tuint32& type)
{
    device = 0;
    type = 0;
    {
        COneNodeIterator nodes(channel);
        CLocalNode* node = nodes.GetNode();
        if (!node || !CTypeCheck::IsChannel_s(node->GetNodeType()))
            return false;
        device = node->GetDevID();
    }
    // A channel whose device node cannot be found still counts as a success; the type then stays
    // 0.
    COneNodeIterator devices(device);
    if (CLocalNode* node = devices.GetNode())
        type = node->GetNodeType();
    return true;
}

// Returns 0 for a node that is missing or no channel. Partners and CloseStream test for that 0, so
// such a window is not grouped with others.
tuint32 DeviceOf(tuint32 channel)
{
    tuint32 device = 0;
    tuint32 type = 0;
    ChannelDevice(channel, device, type);
    return device;
}

bool IsMultiChannel(tuint32 channel)
{
    return CNodeInfoHelper(channel).SupportMultiChPlay();
}

// Devices whose players start together.
bool IsObelDevice(tuint32 type)
{
    return type == PU::GetObelDVRTypeValue() || type == PU::GetObelIPCTypeValue() ||
           type == PU::GetObelMobileDVRTypeValue() || type == PU::GetTarnNVRTypeValue();
}

// Decides which windows take part in pacing. Paused and waiting windows count. Ended ones must
// not: their time stands still, so as the slowest stream they would keep the others waiting for
// good. Opened ones have shown no picture yet, and their time is just the start of the range.
bool IsCounted(const CDevSynPlaybackOPCtrl::PlayBackInfo& info)
{
    return info.dwStreamID != 0 && info.dwState != CDevSynPlaybackOPCtrl::STATE_OPENED &&
           info.dwState != CDevSynPlaybackOPCtrl::STATE_ENDED;
}

// A window about to be made again, with its own range.
CDevSynPlaybackOPCtrl::PlayBackHelper HelperOf(int window, const CDevSynPlaybackOPCtrl::PlayBackInfo& info)
{
    // The search id is carried over, so a running search survives the rebuild. Position, state and
    // lost reason are left behind and begin anew with the next record.
    CDevSynPlaybackOPCtrl::PlayBackHelper entry;
    entry.dwChannel = info.dwChannel;
    entry.nIndex = window;
    entry.dwEventStreamID = info.dwEventStreamID;
    entry.ullStart = info.ullStart;
    entry.ullEnd = info.ullEnd;
    return entry;
}

// The sign is ignored, so -8 passes like 8, while 0, 3 and 64 are turned down.
bool IsValidSpeed(int speed)
{
    switch (std::abs(speed)) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 32:
        return true;
    default:
        return false;
    }
}

// More steps than the rate ladder (-32 ... 32) has.
const int kMaxSpeedSteps = 12;

} // namespace

// ---- iterator

CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator::CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* ctrl)
    : m_nAudioWindow(ctrl->m_nAudioWindow)
{
    for (const auto& entry : ctrl->m_PlayBackInfoMap)
        m_Records.emplace_back(entry.first, *entry.second);
}

CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator::CDevSynPlaybackIterator(CDevSynPlaybackOPCtrl* ctrl,
                                                                        int index)
    : m_nAudioWindow(ctrl->m_nAudioWindow)
{
    // An index without a record leaves the iterator with nothing to walk over.
    auto it = ctrl->m_PlayBackInfoMap.find(index);
    if (it != ctrl->m_PlayBackInfoMap.end())
        m_Records.emplace_back(it->first, *it->second);
}

bool CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator::GetChannelID(unsigned int& channel) const
{
    channel = Current().second.dwChannel;
    return channel != 0;
}

bool CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator::GetStreamID(unsigned int& stream) const
{
    stream = Current().second.dwStreamID;
    return stream != 0;
}

// Port ids of 0 and below mean that the window has no player. The output is written even when the
// result is false.
bool CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator::GetPortID(int& port) const
{
    port = Current().second.nPort;
    return port > 0;
}

// ---- view life

CDevSynPlaybackOPCtrl::CDevSynPlaybackOPCtrl(unsigned int viewID, CPlaybackLogHooks* log)
    : CViewOPCtrlBase(viewID), m_pVideoDisplayWndManager(new CVideoDisplayWndManager),
      m_pStreamCtrl(CAppDevSynPlaybackStreamCtrl::GetInstance()),
      m_pPlayerManager(CPlayerManager::GetInstance()),
      m_pAudioDeviceManager(CAudioDeviceManager::GetInstance()), m_nAudioWindow(-1),
      m_nCurSpeed(1), m_pDecodeObserver(nullptr), m_bAttachFlag(1), m_pLog(log),
      m_dwReplayedStream(0)
{
}

// Frees the records and the window manager but stops no player, stream or search. Quit does that
// and has to come first. The other managers come from GetInstance and are not owned here.
CDevSynPlaybackOPCtrl::~CDevSynPlaybackOPCtrl()
{
    for (auto& entry : m_PlayBackInfoMap)
        delete entry.second;
    delete m_pVideoDisplayWndManager;
}

// Without a log of its own the view falls back to the hooks shared with CCompatiblePlaybackOPCtrl.
CPlaybackLogHooks* CDevSynPlaybackOPCtrl::Log()
{
    return m_pLog ? m_pLog : CCompatiblePlaybackOPCtrl::LogHooks();
}

// Finds the frame widget of the view's UI and builds the grid in it. A missing element, UI or
// frame gives 0 even where the asserts do nothing.
int CDevSynPlaybackOPCtrl::Initial(CViewElement* element)
{
    QV_ASSERT(m_dwViewID != 0);
    QV_ASSERT(element != nullptr);
    QWidget* frame = element && element->m_pViewUI
                         ? element->m_pViewUI->GetViewWndElement(DISPLAY_FRAME_ELEMENT)
                         : nullptr;
    QV_ASSERT(frame != nullptr);
    return InitialGrid(frame) ? 1 : 0;
}

bool CDevSynPlaybackOPCtrl::InitialGrid(QWidget* parent)
{
    if (!parent)
        return false;
    // The upper limit of windows is given once here; LoadInfo and SetDivideMode later change just
    // the cell count.
    m_pVideoDisplayWndManager->Initial(parent, MAX_WINDOWS);
    m_pVideoDisplayWndManager->SetRegionWndBKColor(QColor(20, 25, 30));
    return true;
}

int CDevSynPlaybackOPCtrl::Quit()
{
    // Streams close first, because closing a window still needs the window manager for its item
    // data and cell widget.
    CloseAllStream();
    m_pVideoDisplayWndManager->Quit();
    return 1;
}

int CDevSynPlaybackOPCtrl::LoadInfo()
{
    m_pVideoDisplayWndManager->SetRegionCellCount(16);
    m_pVideoDisplayWndManager->SetCurSel(0);
    return 1;
}

void CDevSynPlaybackOPCtrl::SetDivideMode(int count)
{
    m_pVideoDisplayWndManager->SetRegionCellCount(count);
}

// ---- helpers

CDevSynPlaybackOPCtrl::PlayBackInfo* CDevSynPlaybackOPCtrl::Record(int nIndex)
{
    // Takes no lock. The pointer dies as soon as the window is destroyed or made again, so hold
    // m_WindowLock while using it and look the record up anew after any call that rebuilds
    // windows.
    auto it = m_PlayBackInfoMap.find(nIndex);
    return it == m_PlayBackInfoMap.end() ? nullptr : it->second;
}

void CDevSynPlaybackOPCtrl::Notify(tuint32 code, int nIndex)
{
    MV_INTERACTION_DEF::event_notify_param event = {};
    event.dwEvent = code;
    // Going through the 32-bit type keeps a negative index from filling the upper half of a wider
    // parameter: -1 arrives as 4294967295.
    event.ullParam1 = static_cast<tuint32>(nIndex);
    NotifyObserver(event);
}

// Tells the observers that a request for this node failed. Parameter 2 carries the node, or 0 when
// there is none to name.
void CDevSynPlaybackOPCtrl::Refused(tuint32 node)
{
    MV_INTERACTION_DEF::event_notify_param event = {};
    event.dwEvent = EVENT_REQUEST_REFUSED;
    event.ullParam1 = 0;
    event.ullParam2 = node;
    event.ullParam3 = REFUSED;
    NotifyObserver(event);
}

void CDevSynPlaybackOPCtrl::SetStateText(const PlayBackInfo* info, const QString& text)
{
    if (info->nPort > 0)
        m_pPlayerManager->SetStateText(info->nPort, text);
}

bool CDevSynPlaybackOPCtrl::AnyInState(tuint32 state)
{
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->dwState == state)
            return true;
    return false;
}

// Gives the id of the synchronous group a player belongs to, or a negative value when it plays
// alone. A group id can stand in for a port in the Pause, rate and speed calls, which then act on
// the whole group.
int CDevSynPlaybackOPCtrl::GroupOf(int port)
{
    return port > 0 ? m_pPlayerManager->GetSynPortByPlayPort(port) : -1;
}

// Stream id 0 must find nothing, since windows that merely hold a search have that id too.
int CDevSynPlaybackOPCtrl::FirstWindowOfStream(tuint32 stream)
{
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->dwStreamID == stream && stream != 0)
            return entry.first;
    return -1;
}

// Collects the other windows of the same device that have both a stream and a player. Windows with
// just a search are left out, as they have no part in a shared stream. The result holds indexes
// and not record pointers, so it stays usable while windows are rebuilt.
std::vector<int> CDevSynPlaybackOPCtrl::Partners(int nIndex, tuint32 device)
{
    std::vector<int> partners;
    if (device == 0)
        return partners;
    for (const auto& entry : m_PlayBackInfoMap) {
        const PlayBackInfo* info = entry.second;
        if (entry.first == nIndex || info->dwStreamID == 0 || info->nPort <= 0)
            continue;
        if (DeviceOf(info->dwChannel) == device)
            partners.push_back(entry.first);
    }
    return partners;
}

// Builds a player for the window and starts it, returning its port or -1 when the factory makes
// none. The caller stores the port in the record; until then nothing else in this class knows of
// it.
int CDevSynPlaybackOPCtrl::MakePlayer(int nIndex, tuint32 stream, tuint32 channel)
{
    tuint32 device = 0;
    tuint32 type = 0;
    ChannelDevice(channel, device, type);
    // Players of these device types join a group made for the device, so they can be paused and
    // sped up as one. For other types -1 asks for a player without a group.
    const int group = IsObelDevice(type) ? m_pPlayerManager->CreateSynPlayPort(device) : -1;
    int port = -1;
    if (!m_pPlayerManager->CreatePlayPort(static_cast<int>(type),
                                          CStreamCtrlAbstractFactroy::PLAY_TYPE_SYNC_PLAYBACK,
                                          port, group))
        return -1;
    // The observer and the window are connected before Play, so that the first pictures already
    // have somewhere to go. The window index is stored with the port as its item data.
    m_pPlayerManager->AddObserver(port, m_pDecodeObserver);
    m_pPlayerManager->Attach(port, m_pVideoDisplayWndManager->GetWnd(nIndex), stream, channel,
                             m_bAttachFlag);
    m_pPlayerManager->SetItemData(port, static_cast<unsigned int>(nIndex));
    m_pPlayerManager->Play(port);
    return port;
}

// Takes a player down in the reverse of MakePlayer and sets the port to -1, so a second call does
// nothing. The stream and the record are left to the caller.
void CDevSynPlaybackOPCtrl::ReleasePlayer(PlayBackInfo* info)
{
    if (info->nPort < 0)
        return;
    m_pPlayerManager->Stop(info->nPort);
    m_pPlayerManager->Detach(info->nPort);
    m_pPlayerManager->DeleteObserver(info->nPort, m_pDecodeObserver);
    m_pPlayerManager->DestoryPort(info->nPort, true);
    info->nPort = -1;
}

// Puts a player and a fresh record into one window for a stream that already exists. What the
// window held before is destroyed first. On failure the window is empty, and both the stream and
// the search still belong to the caller, who must dispose of them.
bool CDevSynPlaybackOPCtrl::CreateSinglePlayStream(int nIndex, tuint32 stream, tuint32 search,
                                                   tuint32 channel, tuint64 start, tuint64 end,
                                                   tuint32 mask)
{
    if (nIndex < 0 || stream == 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    DestroySinglePlayStream(nIndex);
    m_pVideoDisplayWndManager->SetItemData(nIndex, stream);
    const int port = MakePlayer(nIndex, stream, channel);
    if (port < 0) {
        // A device the player factory has no player for: the window stays empty.
        m_pVideoDisplayWndManager->SetItemData(nIndex, 0);
        Log()->AddLogPlaybackDevice(channel, false);
        return false;
    }
    PlayBackInfo* info = new PlayBackInfo;
    info->nPort = port;
    info->dwStreamID = stream;
    info->dwChannel = channel;
    info->dwEventStreamID = search;
    info->dwTypeMask = mask;
    info->ullStart = start;
    info->ullEnd = end;
    // Until the first picture arrives the position is the start of the range, so that code reading
    // it has a usable time.
    info->ullCurTime = start;
    // The record has to be in the map before the speed is set: Fast looks up the playing position
    // through the stream id, and Slow may replay the window it finds there.
    m_PlayBackInfoMap[nIndex] = info;
    // A new window joins at the speed the view already runs at. With a speed of 1 and a player
    // that starts at 1, the walk ends at its first check.
    PlayToSpecialSpeed(port, stream, m_nCurSpeed);
    Log()->AddLogPlaybackDevice(channel, true);
    return true;
}

// Empties one window and frees its record. The stream and the search are deliberately not touched:
// a stream may serve several windows, and rebuilds hand the search on to the next record. Callers
// that really close a window must end both themselves.
bool CDevSynPlaybackOPCtrl::DestroySinglePlayStream(int nIndex)
{
    if (nIndex < 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    if (!info)
        return false;
    if (info->nPort >= 0) {
        // Sound and state text go while the port still exists, since both are addressed through
        // it.
        if (nIndex == m_nAudioWindow)
            CloseAudio(nIndex);
        SetStateText(info, QString());
        ReleasePlayer(info);
    }
    m_pVideoDisplayWndManager->SetItemData(nIndex, 0);
    if (QWidget* cell = m_pVideoDisplayWndManager->GetCellWidget(nIndex))
        cleanVideoDisplayWnd(cell);
    Log()->AddLogPlaybackDeviceStop(info->dwChannel, true);
    delete info;
    m_PlayBackInfoMap.erase(nIndex);
    // Sent after the record has gone, so an observer that asks about this window finds it empty.
    Notify(EVENT_WINDOW_CLOSED, nIndex);
    return true;
}

// Creates one file stream for all the given channels and gives each window a player on it. Callers
// that rebuild playing windows must first destroy the old stream and windows, having copied what
// they need into the entries. It succeeds when at least one window plays, so a caller that cares
// about a certain window has to check its record afterwards.
bool CDevSynPlaybackOPCtrl::Regroup(const std::vector<PlayBackHelper>& entries, tuint64 start,
                                    tuint64 end, tuint32 mask)
{
    std::vector<tuint32> channels;
    std::vector<int> windows;
    for (const PlayBackHelper& entry : entries) {
        channels.push_back(entry.dwChannel);
        windows.push_back(entry.nIndex);
    }
    const tuint32 stream =
        entries.empty() ? 0
                        : m_pStreamCtrl->CreateFileStream(static_cast<int>(entries.size()),
                                                          channels.data(), start, end,
                                                          windows.data(), mask);
    // The create call stands before "|| any" on purpose. The other way round, the first success
    // would short-circuit the rest and leave the later windows without a player.
    bool any = false;
    if (stream != 0)
        for (const PlayBackHelper& entry : entries)
            any = CreateSinglePlayStream(entry.nIndex, stream, entry.dwEventStreamID,
                                         entry.dwChannel, entry.ullStart, entry.ullEnd, mask) ||
                  any;
    if (!any) {
        // Nothing plays on it: the windows stay closed and their searches go.
        if (stream != 0)
            m_pStreamCtrl->DestroyStream(stream);
        // A search is deleted only if its window has no record left. When Play starts a lone
        // window and no stream can be made, the old record is still in place and goes on using its
        // search.
        for (const PlayBackHelper& entry : entries)
            if (entry.dwEventStreamID != 0 && !Record(entry.nIndex))
                m_pStreamCtrl->DeleteEventStream(entry.dwEventStreamID);
        // OpenRecStream and Play put the requested window last, so the refusal names the channel
        // the user asked for.
        Refused(entries.empty() ? 0 : entries.back().dwChannel);
        return false;
    }
    // The stream is started last, once its windows have their players and records.
    m_pStreamCtrl->ExecuteTask(stream);
    return true;
}

// ---- opening, searching, closing

bool CDevSynPlaybackOPCtrl::OpenRecStream(int nIndex, tuint32 channel, tuint64 start, tuint64 end,
                                          tuint32 mask)
{
    if (nIndex < 0)
        return false;
    // The search gets the day bounds worked out by CPlaybackDay, while the file stream gets the
    // start and end as passed. The window can thus list recordings outside the stretch it plays.
    const tuint64 dayStart = CPlaybackDay::DayStart(start);
    const tuint64 dayEnd = CPlaybackDay::DayEnd(end);
    tuint32 device = 0;
    tuint32 type = 0;
    if (!ChannelDevice(channel, device, type))
        return false;
    CMySingleLock guard(&m_WindowLock);
    // While another window plays, the view's speed is kept and the new window takes it over. With
    // nothing playing, a speed left from earlier must not carry into the new playback.
    if (!AnyInState(STATE_PLAYING))
        m_nCurSpeed = 1;
    if (!IsMultiChannel(channel)) {
        // A window with its own stream needs no rebuild of others. If it showed a multi-channel
        // device before, CloseStream also moves the windows left behind onto a new stream.
        CloseStream(nIndex);
        const tuint32 search = m_pStreamCtrl->CreateFindRecEventInfo(channel, dayStart, dayEnd,
                                                                     nIndex, mask);
        const tuint32 stream = m_pStreamCtrl->CreateFileStream(channel, start, end, nIndex, mask);
        // The search is checked first, so no player is made without one. On any failure both ids
        // are still owned here and are released below, each only if it was created.
        if (search == 0 || !CreateSinglePlayStream(nIndex, stream, search, channel, start, end,
                                                   mask)) {
            if (stream != 0)
                m_pStreamCtrl->DestroyStream(stream);
            if (search != 0)
                m_pStreamCtrl->DeleteEventStream(search);
            Refused(channel);
            return false;
        }
        m_pStreamCtrl->ExecuteTask(search);
        m_pStreamCtrl->ExecuteTask(stream);
        m_pVideoDisplayWndManager->SetCurSel(nIndex);
        return true;
    }

    // Remembers that this window's stream, which its partners share, has already been destroyed,
    // so that it is not destroyed a second time further down.
    tuint32 stopped = 0;
    if (PlayBackInfo* own = Record(nIndex)) {
        // Leaving another device goes through CloseStream, which regroups that device's remaining
        // windows. On the same device that would be wasted work, as its windows are about to be
        // rebuilt anyway; this window is taken down directly.
        if (DeviceOf(own->dwChannel) != device) {
            CloseStream(nIndex);
        } else {
            if (own->dwEventStreamID != 0)
                m_pStreamCtrl->DeleteEventStream(own->dwEventStreamID);
            if (own->dwStreamID != 0) {
                stopped = own->dwStreamID;
                m_pStreamCtrl->DestroyStream(stopped);
            }
            DestroySinglePlayStream(nIndex);
        }
    }
    std::vector<PlayBackHelper> entries;
    tuint64 streamEnd = end;
    tuint32 partnerStream = 0;
    for (int partner : Partners(nIndex, device)) {
        const PlayBackInfo* info = Record(partner);
        PlayBackHelper entry = HelperOf(partner, *info);
        // The partners give up their own range and follow the one now requested, because all of
        // them will play from a single stream.
        entry.ullStart = start;
        entry.ullEnd = end;
        streamEnd = std::max(streamEnd, info->ullEnd);
        // Windows of one multi-channel device are expected to be on the same stream. The destroy
        // call below relies on it, as it ends just this one id.
        QV_ASSERT(partnerStream == 0 || partnerStream == info->dwStreamID);
        partnerStream = info->dwStreamID;
        entries.push_back(entry);
    }
    if (!entries.empty()) {
        if (stopped == 0)
            m_pStreamCtrl->DestroyStream(partnerStream);
        // The entries already hold channel, index and search of the partners, so their records can
        // go now.
        for (const PlayBackHelper& entry : entries)
            DestroySinglePlayStream(entry.nIndex);
    }
    PlayBackHelper own;
    own.dwChannel = channel;
    own.nIndex = nIndex;
    own.dwEventStreamID = m_pStreamCtrl->CreateFindRecEventInfo(channel, dayStart, dayEnd, nIndex,
                                                                mask);
    own.ullStart = start;
    own.ullEnd = end;
    if (own.dwEventStreamID == 0) {
        // The partners lost their stream with the refusal: leave them closed too.
        for (const PlayBackHelper& entry : entries)
            if (entry.dwEventStreamID != 0)
                m_pStreamCtrl->DeleteEventStream(entry.dwEventStreamID);
        Refused(channel);
        return false;
    }
    entries.push_back(own);
    if (!Regroup(entries, start, streamEnd, mask))
        return false;
    if (!Record(nIndex)) {
        // No player for this channel: its search has no window to show in.
        m_pStreamCtrl->DeleteEventStream(own.dwEventStreamID);
        return false;
    }
    // Regroup has started the stream; the new search still has to be started here. The partners'
    // searches were carried over and are not run again.
    m_pStreamCtrl->ExecuteTask(own.dwEventStreamID);
    m_pVideoDisplayWndManager->SetCurSel(nIndex);
    return true;
}

// Opens a window with just a search: the record has no stream and no player until Play gives it
// them. Whatever the window held before is closed first.
bool CDevSynPlaybackOPCtrl::FindRecEventInfo(int nIndex, tuint32 channel, tuint64 start,
                                             tuint64 end, tuint32 mask)
{
    if (nIndex < 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    CloseStream(nIndex);
    const tuint32 search = m_pStreamCtrl->CreateFindRecEventInfo(channel, start, end, nIndex, mask);
    if (search == 0) {
        Log()->AddLogPlaybackDeviceEvent(channel, false);
        Refused(channel);
        return false;
    }
    PlayBackInfo* info = new PlayBackInfo;
    info->dwChannel = channel;
    info->dwEventStreamID = search;
    info->dwTypeMask = mask;
    info->ullStart = start;
    info->ullEnd = end;
    info->ullCurTime = start;
    m_PlayBackInfoMap[nIndex] = info;
    m_pStreamCtrl->ExecuteTask(search);
    Log()->AddLogPlaybackDeviceEvent(channel, true);
    return true;
}

// Starts playback in a window that FindRecEventInfo or an earlier open has given a search. An
// index of -1 means the selected window. A window that already has a stream is left as it is and
// reported as success, whatever time is asked for.
bool CDevSynPlaybackOPCtrl::Play(tuint64 time, int nIndex)
{
    if (nIndex == -1)
        nIndex = m_pVideoDisplayWndManager->GetCurSel();
    if (nIndex < 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    if (!info || info->dwEventStreamID == 0)
        return false;
    if (info->dwStreamID != 0)
        return true;
    // A time outside the range falls back to its start. With a range of 100 to 200, 150 plays from
    // 150, while 250 or 0 plays from 100.
    const tuint64 playStart = time >= info->ullStart && time <= info->ullEnd ? time : info->ullStart;
    std::vector<PlayBackHelper> entries;
    tuint64 streamEnd = 0;
    std::set<tuint32> partnerStreams;
    // Only a device with multi-channel streams takes its other windows onto the new stream;
    // on any other each window keeps its own.
    if (IsMultiChannel(info->dwChannel)) {
        for (int partner : Partners(nIndex, DeviceOf(info->dwChannel))) {
            const PlayBackInfo* p = Record(partner);
            streamEnd = std::max(streamEnd, p->ullEnd);
            partnerStreams.insert(p->dwStreamID);
            entries.push_back(HelperOf(partner, *p));
        }
    }
    if (entries.empty())
        streamEnd = info->ullEnd;
    entries.push_back(HelperOf(nIndex, *info));
    // Copied now, because destroying the windows below frees the record that info points to.
    const tuint32 mask = info->dwTypeMask;
    // With a single entry there is no old stream to end. Its record stays until
    // CreateSinglePlayStream replaces it, so it is still there if no stream can be made.
    if (entries.size() > 1) {
        for (tuint32 stream : partnerStreams)
            m_pStreamCtrl->DestroyStream(stream);
        for (const PlayBackHelper& entry : entries)
            DestroySinglePlayStream(entry.nIndex);
    }
    if (!Regroup(entries, playStart, streamEnd, mask))
        return false;
    m_pVideoDisplayWndManager->SetCurSel(nIndex);
    return Record(nIndex) != nullptr;
}

bool CDevSynPlaybackOPCtrl::CloseCurStream()
{
    return CloseStream(m_pVideoDisplayWndManager->GetCurSel());
}

// Closes a window with its search and stream. If the stream was shared, the partners have lost it
// too, and they are rebuilt on a new one from about where they were.
bool CDevSynPlaybackOPCtrl::CloseStream(int nIndex)
{
    if (nIndex < 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    if (!info)
        return false;
    // A window whose channel left the node tree still closes; only its partners cannot be
    // found again.
    const tuint32 device = DeviceOf(info->dwChannel);
    // These values outlive the record, which is freed before the partners are dealt with.
    const tuint32 stream = info->dwStreamID;
    const tuint32 mask = info->dwTypeMask;
    const tuint32 channel = info->dwChannel;
    if (info->dwEventStreamID != 0)
        m_pStreamCtrl->DeleteEventStream(info->dwEventStreamID);
    if (stream != 0)
        m_pStreamCtrl->DestroyStream(stream);
    DestroySinglePlayStream(nIndex);

    const std::vector<int> partners = Partners(nIndex, device);
    // Closing a window that had just a search takes no stream from the partners, so they play on
    // undisturbed.
    if (stream != 0 && device != 0 && IsMultiChannel(channel) && !partners.empty()) {
        tuint64 rangeStart = Record(partners.front())->ullStart;
        tuint64 rangeEnd = 0;
        std::vector<PlayBackHelper> entries;
        for (int partner : partners) {
            const PlayBackInfo* p = Record(partner);
            // The new stream starts at the furthest position among the partners, as long as it
            // lies before that partner's end. If the first starts at 100 and the positions are 150
            // and 160 with ends at 300, playback resumes at 160. A partner already at its end does
            // not move the start.
            if (p->ullCurTime > rangeStart && p->ullCurTime < p->ullEnd)
                rangeStart = p->ullCurTime;
            rangeEnd = std::max(rangeEnd, p->ullEnd);
            entries.push_back(HelperOf(partner, *p));
        }
        for (const PlayBackHelper& entry : entries)
            DestroySinglePlayStream(entry.nIndex);
        Regroup(entries, rangeStart, rangeEnd, mask);
    }
    m_pVideoDisplayWndManager->SetCurSel(nIndex);
    Notify(EVENT_WINDOW_CLOSED, nIndex);
    return true;
}

// Closes everything without CloseStream, which would build a new stream for the remaining partners
// after each window. The ids are gathered under the lock, and the streams and searches are then
// ended with the lock released. The set makes sure a shared stream is destroyed once.
void CDevSynPlaybackOPCtrl::CloseAllStream()
{
    std::set<tuint32> streams;
    std::vector<std::pair<int, tuint32>> windows;
    {
        CMySingleLock guard(&m_WindowLock);
        for (const auto& entry : m_PlayBackInfoMap) {
            if (entry.second->dwStreamID != 0)
                streams.insert(entry.second->dwStreamID);
            windows.emplace_back(entry.first, entry.second->dwEventStreamID);
        }
    }
    for (tuint32 stream : streams)
        m_pStreamCtrl->DestroyStream(stream);
    for (const auto& window : windows)
        if (window.second != 0)
            m_pStreamCtrl->DeleteEventStream(window.second);
    for (const auto& window : windows)
        DestroySinglePlayStream(window.first);
}

void CDevSynPlaybackOPCtrl::CloseStreamsByChannelNode(tuint32 channel)
{
    CMySingleLock guard(&m_WindowLock);
    // The indexes are collected first, because CloseStream erases and rebuilds map entries and
    // would break a loop over the map.
    std::vector<int> windows;
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->dwChannel == channel)
            windows.push_back(entry.first);
    for (int window : windows)
        CloseStream(window);
}

bool CDevSynPlaybackOPCtrl::IsChannelHasOpen(tuint32 channel, int& nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->dwChannel == channel) {
            nIndex = entry.first;
            return true;
        }
    nIndex = -1;
    return false;
}

// Plays the window again from the given time. On a multi-channel device all windows that play from
// it move together, because they share the stream. If this window has no stream itself, its
// partners are still replayed.
bool CDevSynPlaybackOPCtrl::OpenRepeatStream(int nIndex, tuint64 time)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    if (!info)
        return false;
    tuint32 device = 0;
    tuint32 type = 0;
    if (!ChannelDevice(info->dwChannel, device, type))
        return false;
    if (!IsMultiChannel(info->dwChannel)) {
        if (!OpenSingleRepeatStream(nIndex, time))
            return false;
        // The record survives a single replay with its old state, which may be paused or ended, so
        // it is set to playing here. The shared path below makes new records instead.
        Record(nIndex)->dwState = STATE_PLAYING;
        return true;
    }
    std::vector<int> windows = Partners(nIndex, device);
    // Partners leaves out the window it is asked about, so that one is added here; sorting then
    // restores ascending order for the entries.
    if (info->dwStreamID != 0 && info->nPort > 0)
        windows.push_back(nIndex);
    std::sort(windows.begin(), windows.end());
    if (windows.empty())
        return false;
    const tuint32 mask = info->dwTypeMask;
    tuint64 streamEnd = 0;
    std::set<tuint32> streams;
    std::vector<PlayBackHelper> entries;
    for (int window : windows) {
        const PlayBackInfo* p = Record(window);
        streamEnd = std::max(streamEnd, p->ullEnd);
        streams.insert(p->dwStreamID);
        entries.push_back(HelperOf(window, *p));
    }
    QV_ASSERT(streams.size() == 1);
    // All old streams and windows go before Regroup, which makes one stream from the requested
    // time to the latest end among the windows.
    for (tuint32 stream : streams)
        m_pStreamCtrl->DestroyStream(stream);
    for (const PlayBackHelper& entry : entries)
        DestroySinglePlayStream(entry.nIndex);
    if (!Regroup(entries, time, streamEnd, mask))
        return false;
    m_pVideoDisplayWndManager->SetCurSel(nIndex);
    return true;
}

// Swaps the stream and player of one window but keeps its record, so search, range and state carry
// over. Slow and OpenRepeatStream use it for windows that do not share a stream. If no new stream
// or player can be had, the window keeps its record without either.
bool CDevSynPlaybackOPCtrl::OpenSingleRepeatStream(int nIndex, tuint64 time)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    if (!info)
        return false;
    bool sound = false;
    if (info->dwStreamID != 0) {
        m_pStreamCtrl->DestroyStream(info->dwStreamID);
        // Sound is tied to the old port and stream id, so it is switched off before they go and
        // turned on again for the new ones.
        if (nIndex == m_nAudioWindow) {
            m_pPlayerManager->StopAudio(info->nPort);
            m_pAudioDeviceManager->CloseSound(info->dwStreamID);
            // Must be cleared: OpenAudio returns at once if the window already counts as the one
            // with sound, and the new player would stay silent.
            m_nAudioWindow = -1;
            sound = true;
        }
        ReleasePlayer(info);
        info->dwStreamID = 0;
    }
    const tuint32 stream =
        m_pStreamCtrl->CreateFileStream(info->dwChannel, time, info->ullEnd, nIndex, info->dwTypeMask);
    if (stream == 0) {
        m_pVideoDisplayWndManager->SetItemData(nIndex, 0);
        return false;
    }
    info->dwStreamID = stream;
    m_pVideoDisplayWndManager->SetItemData(nIndex, stream);
    info->nPort = MakePlayer(nIndex, stream, info->dwChannel);
    if (info->nPort < 0) {
        m_pStreamCtrl->DestroyStream(stream);
        info->dwStreamID = 0;
        m_pVideoDisplayWndManager->SetItemData(nIndex, 0);
        return false;
    }
    // With a new stream the window no longer counts as lost, so frame updates may clear its text
    // again.
    info->dwLostReason = 0;
    if (sound)
        OpenAudio(nIndex);
    m_pStreamCtrl->ExecuteTask(stream);
    return true;
}

// ---- per window

bool CDevSynPlaybackOPCtrl::IsAudioOpened(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    return nIndex == m_nAudioWindow && Record(nIndex) != nullptr;
}

// Gives the sound to one window and takes it from the one that had it, as the view plays one at a
// time. Asking again for the same window does nothing and succeeds. If the new window is empty,
// the old sound has already been turned off.
bool CDevSynPlaybackOPCtrl::OpenAudio(int nIndex)
{
    if (nIndex < 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    if (nIndex == m_nAudioWindow)
        return true;
    if (m_nAudioWindow >= 0) {
        if (PlayBackInfo* old = Record(m_nAudioWindow)) {
            m_pPlayerManager->StopAudio(old->nPort);
            m_pAudioDeviceManager->CloseSound(old->dwStreamID);
        }
        m_nAudioWindow = -1;
    }
    PlayBackInfo* info = Record(nIndex);
    if (!info)
        return false;
    m_pPlayerManager->PlayAudio(info->nPort, info->dwStreamID);
    m_pAudioDeviceManager->OpenSound(info->dwStreamID);
    m_nAudioWindow = nIndex;
    Notify(EVENT_AUDIO_ON, nIndex);
    return true;
}

// Ignores a window that does not have the sound, so closing any window's audio cannot silence
// another one.
void CDevSynPlaybackOPCtrl::CloseAudio(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    if (nIndex < 0 || nIndex != m_nAudioWindow || !info)
        return;
    m_pPlayerManager->StopAudio(info->nPort);
    m_pAudioDeviceManager->CloseSound(info->dwStreamID);
    m_nAudioWindow = -1;
    Notify(EVENT_AUDIO_OFF, nIndex);
}

void CDevSynPlaybackOPCtrl::CloseCurAudio()
{
    CloseAudio(m_pVideoDisplayWndManager->GetCurSel());
}

bool CDevSynPlaybackOPCtrl::ZoomOut(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info && info->nPort > 0 && m_pPlayerManager->ZoomIn(info->nPort, 2);
}

bool CDevSynPlaybackOPCtrl::ZoomReset(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info && m_pPlayerManager->ZoomReset(info->nPort);
}

bool CDevSynPlaybackOPCtrl::ZoomMove(int nIndex, int x, int y)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info && m_pPlayerManager->ZoomMove(info->nPort, x, y);
}

bool CDevSynPlaybackOPCtrl::IsZoomOut(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info && m_pPlayerManager->IsZoomIn(info->nPort);
}

// Hooks an extra observer onto the window's player and returns the stream id, or 0 if there is no
// player to watch. The observer belongs to this player and does not move to the next one when the
// window is rebuilt.
tuint32 CDevSynPlaybackOPCtrl::AddSnapObserver(int nIndex, CSyncObserver<CDecodeFrameData*>* observer)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    if (!info || info->nPort < 0)
        return 0;
    m_pPlayerManager->AddObserver(info->nPort, observer);
    return info->dwStreamID;
}

void CDevSynPlaybackOPCtrl::DelSnapObserver(int nIndex, CSyncObserver<CDecodeFrameData*>* observer)
{
    CMySingleLock guard(&m_WindowLock);
    if (PlayBackInfo* info = Record(nIndex))
        m_pPlayerManager->DeleteObserver(info->nPort, observer);
}

// Just remembers the observer; MakePlayer adds it to the players made from then on.
bool CDevSynPlaybackOPCtrl::AttachObserver(CSyncObserver<CDecodeFrameData*>* observer)
{
    m_pDecodeObserver = observer;
    return true;
}

void CDevSynPlaybackOPCtrl::DetachObserver(CSyncObserver<CDecodeFrameData*>* observer)
{
    // A different observer may have been attached in the meantime, and a late detach by the old
    // one must not remove it.
    if (m_pDecodeObserver == observer)
        m_pDecodeObserver = nullptr;
}

bool CDevSynPlaybackOPCtrl::RefreshPlay(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info && info->nPort > 0 && m_pPlayerManager->RefreshPlay(info->nPort);
}

tuint32 CDevSynPlaybackOPCtrl::GetStreamIDByIndex(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info ? info->dwStreamID : 0;
}

tuint32 CDevSynPlaybackOPCtrl::GetChannelIDByIndex(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info ? info->dwChannel : 0;
}

// The stream id alone is not enough, because windows of one multi-channel device share it; the
// channel tells them apart.
int CDevSynPlaybackOPCtrl::GetIndexByStreamIDAndCh(tuint32 stream, tuint32 channel)
{
    CMySingleLock guard(&m_WindowLock);
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->dwStreamID == stream && entry.second->dwChannel == channel)
            return entry.first;
    return -1;
}

void CDevSynPlaybackOPCtrl::GetIndexSeriesByStreamIDAndDev(tuint32 stream, tuint32 device,
                                                           std::vector<int>& indexes)
{
    indexes.clear();
    CMySingleLock guard(&m_WindowLock);
    for (const auto& entry : m_PlayBackInfoMap) {
        if (entry.second->dwStreamID != stream)
            continue;
        // A window whose channel has gone belongs to no device.
        const tuint32 own = DeviceOf(entry.second->dwChannel);
        if (own != 0 && own == device)
            indexes.push_back(entry.first);
    }
}

bool CDevSynPlaybackOPCtrl::IsExistPlayPort(int port)
{
    CMySingleLock guard(&m_WindowLock);
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->nPort == port)
            return true;
    return false;
}

bool CDevSynPlaybackOPCtrl::IsSuccessOpenEvent(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info && m_pStreamCtrl->IsSuccessStream(info->dwEventStreamID);
}

// True when both the file stream and the search have opened; IsSuccessOpenEvent looks at the
// search alone.
bool CDevSynPlaybackOPCtrl::IsSuccessOpenInStream(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info && m_pStreamCtrl->IsSuccessStream(info->dwStreamID) &&
           m_pStreamCtrl->IsSuccessStream(info->dwEventStreamID);
}

bool CDevSynPlaybackOPCtrl::IsStreamNormalEnd(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info && m_pStreamCtrl->IsStreamNormalEnd(info->dwStreamID);
}

// Copies the record out under the lock, so the caller can read it after the window has changed or
// gone.
bool CDevSynPlaybackOPCtrl::GetPlayBackInfo(int nIndex, PlayBackInfo& out)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    if (!info)
        return false;
    out = *info;
    return true;
}

// ---- pacing and play control

void CDevSynPlaybackOPCtrl::UpdateSynPlaybackInfo(int nIndex, tuint64 frameTime)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    if (!info)
        return;
    // The first frame makes the window count for pacing. Other states stay as they are, so a late
    // frame does not undo a pause or an end.
    if (info->dwState == STATE_OPENED)
        info->dwState = STATE_PLAYING;
    // A lost stream's player still shows the pictures it held: the reason stays over them.
    if (info->dwState != STATE_WAITING && info->dwLostReason == 0)
        SetStateText(info, QString());
    info->ullCurTime = frameTime;
}

bool CDevSynPlaybackOPCtrl::NotifyStreamNormalEnd(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    if (!info)
        return false;
    // An ended window drops out of pacing, so the streams still running do not wait for it.
    info->dwState = STATE_ENDED;
    SetStateText(info, QString());
    return m_pStreamCtrl->SetStreamNormalEnd(info->dwStreamID);
}

void CDevSynPlaybackOPCtrl::NotifyStreamLost(int nIndex, tuint32 reason)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    // A reason of 0 is what marks a stream as not lost, so it cannot be recorded as a loss.
    if (!info || info->dwStreamID == 0 || reason == 0)
        return;
    info->dwLostReason = reason;
    // Ending the window keeps its frozen time from holding the others back. The reason stays in
    // the record until SynPlay has the stream opened again.
    info->dwState = STATE_ENDED;
    SetStateText(info, CErrorCodeString::GetErrorCodeString(reason));
}

bool CDevSynPlaybackOPCtrl::IsStreamLost(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info && info->dwLostReason != 0;
}

bool CDevSynPlaybackOPCtrl::IsSynWait(int nIndex)
{
    CMySingleLock guard(&m_WindowLock);
    PlayBackInfo* info = Record(nIndex);
    return info && info->dwState == STATE_WAITING;
}

int CDevSynPlaybackOPCtrl::FirstWindowWithImage()
{
    CMySingleLock guard(&m_WindowLock);
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->nPort > 0 && entry.second->dwStreamID != 0)
            return entry.first;
    return -1;
}

bool CDevSynPlaybackOPCtrl::HasValidVideoStream()
{
    CMySingleLock guard(&m_WindowLock);
    for (const auto& entry : m_PlayBackInfoMap) {
        const PlayBackInfo* info = entry.second;
        if (info->dwStreamID != 0 && info->nPort > 0 && info->dwState == STATE_PLAYING)
            return true;
    }
    return false;
}

// The view's time is that of the window furthest ahead, unlike CheckSynPlayback, which measures
// against the slowest stream. With no counted window it is 0.
tuint64 CDevSynPlaybackOPCtrl::GetCurrentSynTime()
{
    tuint64 latest = 0;
    for (const auto& entry : m_PlayBackInfoMap)
        if (IsCounted(*entry.second))
            latest = std::max(latest, entry.second->ullCurTime);
    return latest;
}

// Keeps the streams in step by holding the ones ahead of the slowest until it has caught up. It
// reads the times of the last frames, so it has to be called again and again during playback.
void CDevSynPlaybackOPCtrl::CheckSynPlayback()
{
    CMySingleLock guard(&m_WindowLock);
    // Stream id -> its counted windows, ascending.
    std::map<tuint32, std::vector<int>> streams;
    for (const auto& entry : m_PlayBackInfoMap) {
        const PlayBackInfo* info = entry.second;
        if (!IsCounted(*info))
            continue;
        COneNodeIterator channels(info->dwChannel);
        if (CLocalNode* channel = channels.GetNode()) {
            COneNodeIterator devices(channel->GetDevID());
            CLocalNode* device = devices.GetNode();
            // Views with a window of this recorder kind are not paced.
            if (device && device->GetNodeType() == PU::GetTarnNVRTypeValue())
                return;
        }
        streams[info->dwStreamID].push_back(entry.first);
    }
    if (streams.empty())
        return;
    std::map<tuint32, tuint64> streamTime;
    tuint64 reference = ~0ULL;
    // A stream's time is that of its furthest window, and the reference is the smallest stream
    // time. With windows at 100 and 104 on stream 7 and one at 101 on stream 9, the times are 104
    // and 101 and the reference is 101. Stream 7 is held; once stream 9 reaches 104, neither is
    // ahead and stream 7 runs on.
    for (const auto& stream : streams) {
        tuint64 time = 0;
        for (int window : stream.second)
            time = std::max(time, Record(window)->ullCurTime);
        streamTime[stream.first] = time;
        reference = std::min(reference, time);
    }
    const QString waiting = LANGUAGE_SRC_GetResourceString("IDCS_SYN_WAITING");
    std::set<int> groupsToHold;
    std::set<int> groupsToRelease;
    std::map<int, tuint32> groupStream;
    for (const auto& stream : streams) {
        const int group = GroupOf(Record(stream.second.back())->nPort);
        const bool ahead = streamTime[stream.first] > reference;
        bool changed = false;
        for (int window : stream.second) {
            PlayBackInfo* info = Record(window);
            // Only a change of state acts on a player. Pause is called both to hold and to let go,
            // so repeating it on each check would start a held player again. A window paused by
            // the user matches neither case and is left alone.
            if (ahead && info->dwState == STATE_PLAYING) {
                info->dwState = STATE_WAITING;
                if (group < 0)
                    m_pPlayerManager->Pause(info->nPort);
                SetStateText(info, waiting);
                changed = true;
            } else if (!ahead && info->dwState == STATE_WAITING) {
                info->dwState = STATE_PLAYING;
                if (group < 0) {
                    m_pPlayerManager->Pause(info->nPort);
                    // After the hold the player is brought back to the view's speed.
                    PlayToSpecialSpeed(info->nPort, info->dwStreamID, m_nCurSpeed);
                }
                SetStateText(info, QString());
                changed = true;
            }
        }
        // Grouped players are held or released as one. The group is noted once here, however many
        // of its windows changed, and Pause is called on it after the loop.
        if (changed && group >= 0) {
            (ahead ? groupsToHold : groupsToRelease).insert(group);
            groupStream[group] = stream.first;
        }
    }
    for (int group : groupsToHold)
        m_pPlayerManager->Pause(group);
    for (int group : groupsToRelease) {
        m_pPlayerManager->Pause(group);
        PlayToSpecialSpeed(group, groupStream[group], m_nCurSpeed);
    }
}

// Pauses the playing windows and marks them as paused, which is how SynPlay and single stepping
// find them again. Each group is collected in a set, so it gets one Pause even when several of its
// windows are playing.
bool CDevSynPlaybackOPCtrl::SynPause()
{
    CMySingleLock guard(&m_WindowLock);
    std::set<int> groups;
    for (auto& entry : m_PlayBackInfoMap) {
        PlayBackInfo* info = entry.second;
        if (info->dwState != STATE_PLAYING)
            continue;
        const int group = GroupOf(info->nPort);
        if (group < 0)
            m_pPlayerManager->Pause(info->nPort);
        else
            groups.insert(group);
        info->dwState = STATE_PAUSED;
    }
    for (int group : groups)
        m_pPlayerManager->Pause(group);
    return true;
}

// Resumes what SynPause stopped and then opens lost streams again from the last time shown.
bool CDevSynPlaybackOPCtrl::SynPlay()
{
    CMySingleLock guard(&m_WindowLock);
    std::map<int, tuint32> groups;
    for (auto& entry : m_PlayBackInfoMap) {
        PlayBackInfo* info = entry.second;
        if (info->dwState != STATE_PAUSED)
            continue;
        const int group = GroupOf(info->nPort);
        if (group < 0)
            Resume(info->nPort, info->dwStreamID);
        else
            groups[group] = info->dwStreamID;
        info->dwState = STATE_PLAYING;
    }
    for (const auto& group : groups)
        Resume(group.first, group.second);
    // Each lost stream once, from its first window: the windows that shared it are made
    // again with it.
    std::map<tuint32, std::pair<int, tuint64>> lost;
    // Gathered before anything is replayed, since a replay changes the map. If windows 0 and 2
    // share a lost stream, just window 0 is noted, and its replay brings window 2 back as well.
    for (const auto& entry : m_PlayBackInfoMap) {
        const PlayBackInfo* info = entry.second;
        if (info->dwLostReason != 0 && lost.find(info->dwStreamID) == lost.end())
            lost[info->dwStreamID] = std::make_pair(entry.first, info->ullCurTime);
    }
    for (const auto& stream : lost)
        if (PlayBackInfo* info = Record(stream.second.first))
            if (info->dwLostReason != 0)
                OpenRepeatStream(stream.second.first, stream.second.second);
    return true;
}

bool CDevSynPlaybackOPCtrl::SynOneByOneForward()
{
    CMySingleLock guard(&m_WindowLock);
    for (const auto& entry : m_PlayBackInfoMap)
        if (entry.second->dwState == STATE_PAUSED)
            m_pPlayerManager->OneByOneForward(entry.second->nPort);
    return true;
}

// Closes the selected window entirely instead of halting it; its search and record go as well.
bool CDevSynPlaybackOPCtrl::Stop()
{
    const int selected = m_pVideoDisplayWndManager->GetCurSel();
    if (selected < 0)
        return false;
    CloseStream(selected);
    return true;
}

// Lets a paused player or group run on; the port may be either. The call is Pause again, which
// here undoes the earlier one.
bool CDevSynPlaybackOPCtrl::Resume(int lPort, tuint32 dwStreamID)
{
    if (lPort == -1 || dwStreamID == 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    const bool result = m_pPlayerManager->Pause(lPort);
    // A stream in key-frame mode is also reset to a position. It is taken from the window whose
    // record has both this stream and this port; when none matches, a zero time is passed.
    if (m_pStreamCtrl->IsKeyFrameStream(dwStreamID)) {
        tuint64 seconds = 0;
        for (const auto& entry : m_PlayBackInfoMap)
            if (entry.second->dwStreamID == dwStreamID && entry.second->nPort == lPort) {
                seconds = entry.second->ullCurTime;
                break;
            }
        _file_time time = seconds ? CPFTime(seconds).GetFileTime() : 0;
        m_pStreamCtrl->ResetKeyframeStream(dwStreamID, time);
    }
    return result;
}

// Moves a player or group to the wanted rate one step at a time, reading the rate back after every
// step. The speed is stored for the view only when it has been reached, and windows made later
// then start with it.
bool CDevSynPlaybackOPCtrl::PlayToSpecialSpeed(int lPort, tuint32 dwStreamID, int speed)
{
    if (!IsValidSpeed(speed) || lPort < 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    for (int step = 0; step < kMaxSpeedSteps; ++step) {
        const int rate = m_pPlayerManager->GetPlayRate(lPort);
        if (rate == speed) {
            m_nCurSpeed = speed;
            return true;
        }
        if (rate < speed) {
            Fast(lPort, dwStreamID);
        } else {
            // Cleared first, so that a value set afterwards can only come from a replay inside
            // this call. Slow also changes lPort through its reference, and both must switch
            // together, as the old port and stream no longer exist.
            m_dwReplayedStream = 0;
            Slow(lPort, dwStreamID);
            // A replay put the windows on a new stream under a new player or group.
            if (m_dwReplayedStream != 0)
                dwStreamID = m_dwReplayedStream;
        }
        // A player or group whose rate does not move ends the walk.
        if (m_pPlayerManager->GetPlayRate(lPort) == rate)
            return false;
    }
    return false;
}

bool CDevSynPlaybackOPCtrl::Fast(int lPort, tuint32 dwStreamID)
{
    if (lPort == -1 || dwStreamID == 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    // From rate 2 upwards the stream delivers key frames, so the mode is switched on just before
    // the step that leaves 2. The position comes from the first window of the stream, and a stream
    // already in that mode is not switched again.
    if (m_pPlayerManager->GetPlayRate(lPort) == 2 && !m_pStreamCtrl->IsKeyFrameStream(dwStreamID)) {
        const int window = FirstWindowOfStream(dwStreamID);
        const tuint64 seconds = window >= 0 ? Record(window)->ullCurTime : 0;
        _file_time time = seconds ? CPFTime(seconds).GetFileTime() : 0;
        m_pStreamCtrl->StartupKeyframeStream(dwStreamID, time);
    }
    return m_pPlayerManager->Fast(lPort);
}

// Takes one step down. Leaving rate 4 in key-frame mode needs all frames again, which is done by
// replaying from the current position on a new stream. lPort is then changed to the new player or
// its group. Going from 8 to 2, the walk steps to 4, is replayed at 1 and then steps up to 2.
bool CDevSynPlaybackOPCtrl::Slow(int& lPort, tuint32 dwStreamID)
{
    if (lPort == -1 || dwStreamID == 0)
        return false;
    CMySingleLock guard(&m_WindowLock);
    if (m_pPlayerManager->GetPlayRate(lPort) == 4 && m_pStreamCtrl->IsKeyFrameStream(dwStreamID)) {
        const int window = FirstWindowOfStream(dwStreamID);
        if (window < 0)
            return m_pPlayerManager->Slow(lPort);
        const PlayBackInfo* info = Record(window);
        const tuint64 time = info->ullCurTime;
        // The new players start at normal speed; the caller's walk goes on from there.
        m_nCurSpeed = 1;
        if (IsMultiChannel(info->dwChannel)) {
            // Every window of the shared stream comes back on a new one with all frames.
            if (!OpenRepeatStream(window, time))
                return false;
        } else if (!OpenSingleRepeatStream(window, time)) {
            return false;
        }
        const PlayBackInfo* again = Record(window);
        if (!again || again->nPort < 0)
            return false;
        // Where the new player is in a group, the caller goes on with the group, so that all its
        // windows change speed together.
        const int group = GroupOf(again->nPort);
        lPort = group >= 0 ? group : again->nPort;
        m_dwReplayedStream = again->dwStreamID;
        return true;
    }
    return m_pPlayerManager->Slow(lPort);
}

// Moves all playing windows to a new time and returns them to normal speed, as the rebuilt players
// take m_nCurSpeed when they are made.
bool CDevSynPlaybackOPCtrl::ChangeSynPlayTime(const tuint64& time)
{
    m_nCurSpeed = 1;
    std::vector<int> windows;
    {
        CMySingleLock guard(&m_WindowLock);
        std::set<tuint32> seen;
        // One window per stream is enough, since OpenRepeatStream brings the sharing ones along.
        // With windows 0 and 1 on stream 5 and window 2 on stream 6, it is called for 0 and 2. The
        // list is made first because each replay alters the map.
        for (const auto& entry : m_PlayBackInfoMap)
            if (entry.second->dwStreamID != 0 && seen.insert(entry.second->dwStreamID).second)
                windows.push_back(entry.first);
    }
    for (int window : windows)
        OpenRepeatStream(window, time);
    return true;
}
