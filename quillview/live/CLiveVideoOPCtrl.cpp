/*
 * Opens, closes and re-fits live streams in the cells of one video grid. A cell reaches its stream
 * through two ids: the grid's item data for the cell holds the player id, and the player's item
 * data holds the task id. Beside that chain, m_ImageInfoMap records which channel and stream type
 * the cell is meant to show. Opening prepares a task and a player first, then closes what the cell
 * had, then links and runs the new pair. Sound is a second task on the same player, opened only
 * after the picture's task has opened and closed before the player goes.
 */
#include "CLiveVideoOPCtrl.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CAudioDeviceManager.h"
#include "CNodeStreamHelper.h"
#include "CPictureDisplayStatic.h"
#include "CPlayerManager.h"
#include "CVideoDisplayWndManager.h"
#include "shell/CHelperBase.h"
#include "config/CAppBasicConfig.h"
#include "user/RIGHT_TYPE_DEF.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "CSysHelper.h"
#include "CTypeCheck.h"
#include "CUserIterator.h"
#include "CUserNode.h"

#include <QRect>
#include <QWidget>

namespace {

// The node as a channel: its device id, or 0 when the node is missing or no channel.
bool IsChannelNode(unsigned int nodeId, unsigned int* device = nullptr)
{
    COneNodeIterator nodes(nodeId);
    CLocalNode* node = nodes.GetNode();
    if (!node || !CTypeCheck::IsChannel_s(node->GetNodeType()))
        return false;
    if (device)
        *device = node->GetDevID();
    return true;
}

} // namespace

// If the user store yields no node for the logged-in id the answer is false, so an unknown user is
// refused.
bool CLiveVideoOPCtrl::LoginUserHasLiveRight(unsigned int channel)
{
    const unsigned int user = CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
    CUserIterator users(user);
    CUserNode* node = users.HasUser() ? users.GetNext() : nullptr;
    return node && node->CheckNodeRight(channel, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_LIVE);
}

// Stops at the first channel the user may watch; a node with no channels under it gives false.
bool CLiveVideoOPCtrl::LoginUserHasLiveRightUnder(unsigned int nodeId)
{
    for (unsigned int channel : ChannelsUnder(nodeId))
        if (LoginUserHasLiveRight(channel))
            return true;
    return false;
}

// Collects ids and not node pointers, so callers can open streams without depending on the tree's
// nodes. The order of the walk is the order in which OpenStream fills cells.
std::list<unsigned int> CLiveVideoOPCtrl::ChannelsUnder(unsigned int nodeId)
{
    std::list<unsigned int> channels;
    CAreaTreeNLRIterator nodes(nodeId);
    while (nodes.HasNext()) {
        CLocalNode* node = nodes.GetNext();
        if (node && CTypeCheck::IsChannel_s(node->GetNodeType()))
            channels.push_back(node->GetNodeID());
    }
    return channels;
}


// The grid object is owned here and deleted with the controller, while the player, audio and
// stream managers are shared singletons that outlive it. The value -1 in m_nTmpAudioIndex means
// that no cell is waiting for its sound to come back.
CLiveVideoOPCtrl::CLiveVideoOPCtrl(CHelperBase* helper)
    : m_pVideoDisplayWndManager(new CVideoDisplayWndManager), m_pPlayerManager(nullptr),
      m_pAudioDeviceManager(nullptr), m_pStreamCtrl(nullptr), m_pHelper(helper),
      m_nTmpAudioIndex(-1), m_bAttachFlag(1)
{
    m_pPlayerManager = CPlayerManager::GetInstance();
    m_pAudioDeviceManager = CAudioDeviceManager::GetInstance();
    m_pStreamCtrl = CAppLiveAndTalkbackStreamCtrl::GetInstance();
}

// Closes no stream itself: Quit has to run first, while the players can still be reached through
// the grid.
CLiveVideoOPCtrl::~CLiveVideoOPCtrl() { delete m_pVideoDisplayWndManager; }

bool CLiveVideoOPCtrl::Initial(QWidget* parent, QColor background, int maxCells,
                               signed char attachFlag)
{
    m_pVideoDisplayWndManager->Initial(parent, maxCells);
    m_pVideoDisplayWndManager->SetRegionWndBKColor(background);
    m_bAttachFlag = attachFlag;
    return true;
}

int CLiveVideoOPCtrl::Quit()
{
    // Must come before the grid quits, because closing a cell looks up its player in the grid's
    // item data and repaints the cell's widget.
    CloseAllStream();
    m_pVideoDisplayWndManager->Quit();
    return 1;
}

CLiveVideoOPCtrl::_Preview_Image_info_& CLiveVideoOPCtrl::ImageInfo(int cell)
{
    // Indexing adds a blank record for a cell not seen before. Use GetImageInfo to ask about a
    // cell without adding one.
    return m_ImageInfoMap[cell];
}

// Hands out a copy, and leaves info untouched when the cell has no record.
bool CLiveVideoOPCtrl::GetImageInfo(int cell, _Preview_Image_info_& info) const
{
    auto it = m_ImageInfoMap.find(cell);
    if (it == m_ImageInfoMap.end())
        return false;
    info = it->second;
    return true;
}

// Returns the cell count from before the change, so a caller can go back to it. Counts below 1 are
// raised to 1.
int CLiveVideoOPCtrl::SetDivideMode(int cellCount)
{
    if (cellCount < 1)
        cellCount = 1;
    const int oldCount = m_pVideoDisplayWndManager->GetRegionCellCount();
    m_pVideoDisplayWndManager->SetRegionCellCount(cellCount);
    const int newCount = m_pVideoDisplayWndManager->GetRegionCellCount();
    // Only cells added by the change are marked: going from 4 to 9 marks cells 4 to 8, and going
    // from 9 to 4 marks none. The new count is read back from the grid, so the loop follows what
    // the grid really took.
    for (int cell = oldCount; cell < newCount; ++cell)
        ImageInfo(cell).dwSplitMark = SPLIT_MARK_SPLIT;
    // The stream type depends on the cell size and count, and both may just have changed.
    ResetAllStream();
    return oldCount;
}

bool CLiveVideoOPCtrl::OpenCHStream(unsigned int nodeId, ZORM_DEFINE::ULMO_STREAM_TYPE type,
                                    int cell)
{
    if (cell < 0 || cell >= m_pVideoDisplayWndManager->GetRegionCellCount())
        return false;
    if (!IsChannelNode(nodeId))
        return false;
    // Every refusal comes before the cell is touched: a channel refused to the user (or without
    // a player) leaves the cell showing what it showed, and its record, which the saved view is
    // written from, as it was.
    unsigned int taskId = 0;
    int playerId = 0;
    if (!PrepareStream(nodeId, type, taskId, playerId))
        return false;
    // The qualified call bypasses a derived class's override, so replacing the picture in a cell
    // does not trigger whatever more that override ends along with a cell. It also clears the
    // record, which is why the record is filled only afterwards.
    CLiveVideoOPCtrl::CloseStream(cell);
    _Preview_Image_info_& info = ImageInfo(cell);
    info.dwNodeID = nodeId;
    info.unImageType = IMAGE_TYPE_LIVE;
    info.dwStreamType = static_cast<tuint32>(type);
    RunStream(cell, taskId, playerId);
    return true;
}

// Neither closes what the cell held nor updates its record; the caller has to do both first, as
// ResetStream does.
bool CLiveVideoOPCtrl::ExecuteOpenCHStreamOP(unsigned int nodeId,
                                             ZORM_DEFINE::ULMO_STREAM_TYPE type, int cell)
{
    if (cell < 0)
        return false;
    unsigned int taskId = 0;
    int playerId = 0;
    if (!PrepareStream(nodeId, type, taskId, playerId))
        return false;
    RunStream(cell, taskId, playerId);
    return true;
}

// Gets the two things a stream needs, a task and a player port, without touching a cell. On true
// the caller owns both and must pass them to RunStream; on false nothing is left behind. Failures
// set the last error, except a stream type of 0, which is turned down before anything is looked
// up.
bool CLiveVideoOPCtrl::PrepareStream(unsigned int nodeId, ZORM_DEFINE::ULMO_STREAM_TYPE type,
                                     unsigned int& taskId, int& playerId)
{
    if (static_cast<int>(type) == 0)
        return false;
    unsigned int deviceId = 0;
    if (!IsChannelNode(nodeId, &deviceId)) {
        CSysHelper::SetLastError(ERROR_NO_NODE);
        return false;
    }
    // Checked before a task is created, so this refusal has nothing to undo. Observers are told
    // the channel id, and the last error tells the caller.
    if (!LoginUserHasLiveRight(nodeId)) {
        const MV_INTERACTION_DEF::event_notify_param event = {EVENT_NO_LIVE_RIGHT, nullptr, nodeId,
                                                              0, 0, 0};
        NotifyObserver(event);
        CSysHelper::SetLastError(ERROR_NO_RIGHT);
        return false;
    }
    taskId = m_pStreamCtrl->CreateRealStream(nodeId, type, this, 0);
    if (taskId == 0) {
        CSysHelper::SetLastError(ERROR_NO_NODE);
        return false;
    }
    // Stays 0 when the device's node is not found; the port is still requested with that type.
    int deviceType = 0;
    {
        COneNodeIterator devices(deviceId);
        if (CLocalNode* device = devices.GetNode())
            deviceType = static_cast<int>(device->GetNodeType());
    }
    if (!m_pPlayerManager->CreatePlayPort(deviceType, 1, playerId, -1)) {
        // The task was never run and has no other owner: it goes with the refusal.
        m_pStreamCtrl->DestroyStream(taskId);
        taskId = 0;
        playerId = 0;
        CSysHelper::SetLastError(ERROR_NO_NODE);
        return false;
    }
    return true;
}

// Links cell to player and player to task, which is the chain the other methods follow to find a
// cell's stream. The task is executed last, when the player is already attached to the window and
// playing.
void CLiveVideoOPCtrl::RunStream(int cell, unsigned int taskId, int playerId)
{
    m_pPlayerManager->SetItemData(playerId, taskId);
    m_pVideoDisplayWndManager->SetItemData(cell, static_cast<unsigned int>(playerId));
    m_pPlayerManager->Attach(playerId, m_pVideoDisplayWndManager->GetWnd(cell), taskId,
                             m_bAttachFlag);
    m_pPlayerManager->Play(playerId);
    m_pStreamCtrl->ExecuteTask(taskId);
}

// Ends the cell's stream and blanks its record but keeps the map entry, so dwSplitMark survives.
// False means a negative cell or one that never had a record; closing a cell that is already empty
// gives true.
bool CLiveVideoOPCtrl::CloseStream(int cell)
{
    if (cell < 0)
        return false;
    auto it = m_ImageInfoMap.find(cell);
    if (it == m_ImageInfoMap.end()) {
        CSysHelper::SetLastError(ERROR_NO_NODE);
        return false;
    }
    // Sound goes first: its task id is found through the player, which is destroyed further down.
    CloseAudio(cell);
    // Whatever ends a cell's channel (its close, another channel or a dwell step in its place,
    // its node removed, the view hidden or quit) comes here: the closing record pairs the
    // opening one OpenStream wrote.
    if (it->second.unImageType == IMAGE_TYPE_LIVE && m_pHelper)
        m_pHelper->AddLogLiveChannelClose(it->second.dwNodeID, 1);
    it->second.dwNodeID = 0;
    it->second.dwStreamType = 0;
    it->second.unImageType = IMAGE_TYPE_NONE;
    return ExecuteCloseCHStreamOP(cell);
}

// Tears down the player and picture task only, leaving the record alone, so ResetStream can use it
// to change the stream type under the same channel. Sound must already be closed.
bool CLiveVideoOPCtrl::ExecuteCloseCHStreamOP(int cell)
{
    const int playerId = static_cast<int>(m_pVideoDisplayWndManager->GetItemData(cell));
    if (playerId <= 0)
        return true;
    m_pPlayerManager->Stop(playerId);
    // Detach hands back the task id, so it has to precede both the task's destruction and the
    // release of the port.
    const unsigned int taskId = m_pPlayerManager->Detach(playerId);
    m_pStreamCtrl->DestroyStream(taskId);
    m_pPlayerManager->DestoryPort(playerId, false);
    // From here on the cell counts as having no player, and a second close returns early.
    m_pVideoDisplayWndManager->SetItemData(cell, 0);
    if (QWidget* wnd = m_pVideoDisplayWndManager->GetCellWidget(cell)) {
        // The cell keeps its native window for the next stream (making a new one costs several
        // round trips to the X server, sixteen times a dwell step); painting it again puts its
        // empty look over the last picture, which the media library no longer draws.
        wnd->update();
        wnd->setCursor(Qt::ArrowCursor);
    }
    return true;
}

// Closes every cell showing the node live and appends those cells to closedCells, which is not
// cleared first. The cells are collected before closing because CloseStream is virtual and an
// override may change the map during the loop.
void CLiveVideoOPCtrl::CloseStream(unsigned int nodeId, std::list<int>& closedCells)
{
    std::list<int> cells;
    for (auto& entry : m_ImageInfoMap)
        if (entry.second.unImageType == IMAGE_TYPE_LIVE && entry.second.dwNodeID == nodeId)
            cells.push_back(entry.first);
    for (int cell : cells) {
        CloseStream(cell);
        closedCells.push_back(cell);
    }
}

void CLiveVideoOPCtrl::CloseAllStream()
{
    std::list<int> cells;
    for (auto& entry : m_ImageInfoMap)
        cells.push_back(entry.first);
    for (int cell : cells)
        CloseStream(cell);
}

// Counts records marked live, whether or not their streams have actually opened.
int CLiveVideoOPCtrl::GetAttachedCount()
{
    int count = 0;
    for (auto& entry : m_ImageInfoMap)
        if (entry.second.unImageType == IMAGE_TYPE_LIVE)
            ++count;
    return count;
}

// A maximized cell counts as a grid of one: in a 16-cell grid the helper is given 1 while a cell
// is maximized and 16 otherwise.
int CLiveVideoOPCtrl::ChooseStreamType(unsigned int channel, int width, int height)
{
    const int cells = m_pVideoDisplayWndManager->IsRegionCellMaxMode()
                          ? 1
                          : m_pVideoDisplayWndManager->GetRegionCellCount();
    return CNodeStreamHelper(channel).GetSteamType(width, height, cells);
}

// Fills cells upwards from startCell with the channels under the node and drops those that do not
// fit: five channels from cell 2 of a 4-cell grid use cells 2 and 3. True means the arguments were
// valid, not that a stream opened.
bool CLiveVideoOPCtrl::OpenStream(unsigned int nodeId, int startCell)
{
    if (nodeId == 0 || startCell < 0)
        return false;
    const std::list<unsigned int> channels = ChannelsUnder(nodeId);
    int cell = startCell;
    for (unsigned int channel : channels) {
        if (cell >= m_pVideoDisplayWndManager->GetRegionCellCount())
            break;
        QRect rect;
        m_pVideoDisplayWndManager->GetRegionCellRect(cell, rect);
        const int type = ChooseStreamType(channel, rect.width(), rect.height());
        // The request record carries no result: only a channel asked of its device has one.
        // Every refusal (no live right, no player, no task) comes before the device is asked.
        if (OpenCHStream(channel, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(type), cell) &&
            m_pHelper)
            m_pHelper->AddLogLiveChannelStart(channel, 1);
        // Advances after a refusal too, so a refused channel's cell keeps what it showed and later
        // channels keep their places.
        ++cell;
    }
    return true;
}

// Reopens the cell's channel when its size or the grid now calls for another stream type. The
// record stays live with the same channel throughout, so no closing or opening log record is
// written. False also covers a cell with no player, which has nothing to re-fit.
bool CLiveVideoOPCtrl::ResetStream(int cell)
{
    auto it = m_ImageInfoMap.find(cell);
    if (it == m_ImageInfoMap.end())
        return false;
    const int playerId = static_cast<int>(m_pVideoDisplayWndManager->GetItemData(cell));
    if (playerId <= 0)
        return false;
    const unsigned int taskId = m_pPlayerManager->GetItemData(playerId);
    ZORM_DEFINE::ULMO_STREAM_TYPE current;
    unsigned int channel = 0;
    // Channel and type are taken from the running task, and must be read before the close below
    // destroys it.
    if (!m_pStreamCtrl->GetTaskStreamType(taskId, current) ||
        !m_pStreamCtrl->GetTaskNodeID(taskId, channel))
        return false;
    QWidget* wnd = m_pVideoDisplayWndManager->GetCellWidget(cell);
    if (!wnd)
        return false;
    const int type = ChooseStreamType(channel, wnd->width(), wnd->height());
    // The stream already fits, so it runs on without an interruption.
    if (type == static_cast<int>(current))
        return true;
    wnd->setCursor(Qt::ArrowCursor);
    // Remembered before CloseAudio, after which the player can no longer tell that this cell had
    // sound. RestoreAudioByFlag uses the index later.
    if (m_pPlayerManager->GetAudioStreamID(playerId) != 0)
        m_nTmpAudioIndex = cell;
    CloseAudio(cell);
    ExecuteCloseCHStreamOP(cell);
    ImageInfo(cell).dwStreamType = static_cast<tuint32>(type);
    return ExecuteOpenCHStreamOP(channel, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(type), cell);
}

bool CLiveVideoOPCtrl::ResetAllStream()
{
    // Works on a copy of the keys, so the loop does not depend on the map staying unchanged while
    // streams are reopened.
    std::list<int> cells;
    for (auto& entry : m_ImageInfoMap)
        cells.push_back(entry.first);
    for (int cell : cells)
        ResetStream(cell);
    return true;
}

// Starts a separate sound task for the cell's channel and plays it on the cell's existing player.
// It needs a live record, a player and a picture task that has opened, so a call made too early
// returns false and starts nothing.
bool CLiveVideoOPCtrl::OpenAudio(int cell)
{
    auto it = m_ImageInfoMap.find(cell);
    if (it == m_ImageInfoMap.end() || it->second.unImageType != IMAGE_TYPE_LIVE)
        return false;
    const int playerId = static_cast<int>(m_pVideoDisplayWndManager->GetItemData(cell));
    if (playerId <= 0)
        return false;
    if (!m_pStreamCtrl->IsSuccessOpend(m_pPlayerManager->GetItemData(playerId)))
        return false;
    // This cell is already the one heard; a second task would replace the id that CloseAudio needs
    // to end the first.
    if (m_pPlayerManager->GetCurAudioPort() == playerId)
        return false;
    const unsigned int audioTask =
        m_pStreamCtrl->CreateRealStream(it->second.dwNodeID, AUDIO_STREAM_TYPE, this, 0);
    if (audioTask == 0)
        return false;
    m_pStreamCtrl->ExecuteTask(audioTask);
    m_pAudioDeviceManager->OpenSound(audioTask);
    m_pPlayerManager->PlayAudio(playerId, audioTask);
    // The awaited sound is back, so a later RestoreAudioByFlag must not open it again.
    if (m_nTmpAudioIndex == cell)
        m_nTmpAudioIndex = -1;
    return true;
}

// Does nothing for a cell without a player or without sound, so closing paths can call it
// unconditionally.
void CLiveVideoOPCtrl::CloseAudio(int cell)
{
    if (cell < 0)
        return;
    const int playerId = static_cast<int>(m_pVideoDisplayWndManager->GetItemData(cell));
    if (playerId <= 0)
        return;
    const unsigned int audioTask = m_pPlayerManager->GetAudioStreamID(playerId);
    if (audioTask == 0)
        return;
    // The id was read before this point because stopping the player's audio comes first; the sound
    // device is released next, and the task that fed it is destroyed last.
    m_pPlayerManager->StopAudio(playerId);
    m_pAudioDeviceManager->CloseSound(audioTask);
    m_pStreamCtrl->DestroyStream(audioTask);
}

// Notes which cell has sound so that it can be reopened after its stream is replaced. With all
// set, the first sounding cell in ascending order is taken and the cell argument is ignored. If no
// sound is found, an index saved earlier stays as it was.
bool CLiveVideoOPCtrl::SaveAudioFlag(signed char all, int cell)
{
    auto hasAudio = [this](int c) {
        const int playerId = static_cast<int>(m_pVideoDisplayWndManager->GetItemData(c));
        return playerId > 0 && m_pPlayerManager->GetAudioStreamID(playerId) != 0;
    };
    if (all) {
        for (auto& entry : m_ImageInfoMap) {
            if (hasAudio(entry.first)) {
                m_nTmpAudioIndex = entry.first;
                break;
            }
        }
    } else if (cell >= 0 && hasAudio(cell)) {
        m_nTmpAudioIndex = cell;
    }
    return true;
}

// Makes a single attempt: the index is cleared even when OpenAudio fails, so the picture's stream
// should have opened before this is called.
bool CLiveVideoOPCtrl::RestoreAudioByFlag()
{
    if (m_nTmpAudioIndex != -1) {
        OpenAudio(m_nTmpAudioIndex);
        m_nTmpAudioIndex = -1;
    }
    return true;
}

// ---- cell operations on the cell's player ----

int CLiveVideoOPCtrl::PlayerOf(int cell) const
{
    // A cell without a player gives 0, which is why callers test the value before using it.
    return static_cast<int>(m_pVideoDisplayWndManager->GetItemData(cell));
}

// Replaces the cell's stream by one of another type for the same channel. False is also returned
// when the type is already the running one, in which case nothing is touched.
bool CLiveVideoOPCtrl::ChangeCHStream(int cell, ZORM_DEFINE::ULMO_STREAM_TYPE type)
{
    if (m_ImageInfoMap.find(cell) == m_ImageInfoMap.end())
        return false;
    const int player = PlayerOf(cell);
    if (player <= 0)
        return false;
    const unsigned int task = m_pPlayerManager->GetItemData(player);
    ZORM_DEFINE::ULMO_STREAM_TYPE current;
    unsigned int node = 0;
    if (!m_pStreamCtrl->GetTaskStreamType(task, current) || !m_pStreamCtrl->GetTaskNodeID(task, node))
        return false;
    if (current == type)
        return false;
    // The sound of the cell comes back once the new stream has opened.
    CLiveVideoOPCtrl::SaveAudioFlag(0, cell);
    // The node id was read from the task above because this close destroys the task and zeroes the
    // record. Being virtual, the call also runs a derived class's override. If the reopening then
    // fails, the cell stays empty.
    CloseStream(cell);
    if (!OpenCHStream(node, type, cell))
        return false;
    // The close above recorded the old stream's end: the new one is recorded as opened, so that
    // its own end pairs with a record.
    if (m_pHelper)
        m_pHelper->AddLogLiveChannelStart(node, 1);
    return true;
}

// Returns the id of the cell's picture task, or 0 when the observer was not added. The observer is
// registered with the current player, so it has to be added again after the stream is replaced.
unsigned int CLiveVideoOPCtrl::AddObserver(int cell, CSyncObserver<CDecodeFrameData*>* observer)
{
    if (cell < 0)
        return 0;
    const int player = PlayerOf(cell);
    if (player <= 0 || !m_pPlayerManager->AddObserver(player, observer))
        return 0;
    return m_pPlayerManager->GetItemData(player);
}

void CLiveVideoOPCtrl::DeleteObserver(int cell, CSyncObserver<CDecodeFrameData*>* observer)
{
    if (cell < 0)
        return;
    const int player = PlayerOf(cell);
    if (player > 0)
        m_pPlayerManager->DeleteObserver(player, observer);
}

// The open-hand cursor appears only once the player has accepted the zoom, and ZoomReset or a
// close of the stream puts the arrow back.
bool CLiveVideoOPCtrl::ZoomIn(int cell, int factor)
{
    const int player = PlayerOf(cell);
    if (player <= 0 || !m_pPlayerManager->ZoomIn(player, factor))
        return false;
    if (QWidget* wnd = m_pVideoDisplayWndManager->GetCellWidget(cell))
        wnd->setCursor(Qt::OpenHandCursor);
    return true;
}

bool CLiveVideoOPCtrl::ZoomReset(int cell)
{
    const int player = PlayerOf(cell);
    if (player <= 0 || !m_pPlayerManager->ZoomReset(player))
        return false;
    if (QWidget* wnd = m_pVideoDisplayWndManager->GetCellWidget(cell))
        wnd->setCursor(Qt::ArrowCursor);
    return true;
}

bool CLiveVideoOPCtrl::ZoomMove(int cell, int dx, int dy)
{
    const int player = PlayerOf(cell);
    return player > 0 && m_pPlayerManager->ZoomMove(player, dx, dy);
}

bool CLiveVideoOPCtrl::RefreshPlay(int cell)
{
    const int player = PlayerOf(cell);
    return player != 0 && m_pPlayerManager->RefreshPlay(player);
}

bool CLiveVideoOPCtrl::SetStateText(int cell, const QString& text)
{
    const int player = PlayerOf(cell);
    return player > 0 && m_pPlayerManager->SetStateText(player, text);
}

bool CLiveVideoOPCtrl::SetStateImage(int cell, int image, signed char show)
{
    const int player = PlayerOf(cell);
    return player > 0 && m_pPlayerManager->SetStateImage(player, image, show);
}

bool CLiveVideoOPCtrl::ConvertToBMPFile(int cell, const unsigned char* data, int len,
                                          tagBITMAPINFOHEADER header, QString path)
{
    const int player = PlayerOf(cell);
    return player > 0 && m_pPlayerManager->ConvertToBMPFile(player, data, len, header, path);
}

// Maps a task back to the cells that show it, or that play it when audio is set, by following each
// cell's player. The result is empty when no cell uses the task.
std::list<int> CLiveVideoOPCtrl::CellsOfTask(unsigned int task, bool audio) const
{
    std::list<int> cells;
    for (const auto& entry : m_ImageInfoMap) {
        const int player = PlayerOf(entry.first);
        if (player <= 0)
            continue;
        const unsigned int id = audio ? m_pPlayerManager->GetAudioStreamID(player)
                                      : m_pPlayerManager->GetItemData(player);
        // Players without sound report 0, so without the first test a task id of 0 would match
        // every silent cell.
        if (id != 0 && id == task)
            cells.push_back(entry.first);
    }
    return cells;
}

// Asks the stream controller about the picture task, so a cell whose channel is recorded but whose
// stream has not opened gives false.
bool CLiveVideoOPCtrl::IsHasImage(int cell) const
{
    const int player = PlayerOf(cell);
    const unsigned int task = player > 0 ? m_pPlayerManager->GetItemData(player) : 0;
    return task != 0 && m_pStreamCtrl->IsSuccessOpend(task);
}
