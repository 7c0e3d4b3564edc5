/*
 * Runs the cells of one live view: single channels, group dwells that rotate channels in one cell,
 * and a scheme dwell that rotates whole groups over the grid. The state exists twice, as live
 * members and as m_Saved copies, and m_bSuspended says which set counts. LoadInfo fills the saved
 * set from the page record, Resume opens streams from it, Suspend moves the live set back and
 * closes the streams, and SaveInfo writes whichever set counts. DWellProc does the stepping.
 * CLiveVideoOPCtrl does the actual opening and closing; CloseStream here adds the end of dwells
 * and manual records.
 */
#include "CLivePreviewOPCtrl.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CPictureDisplayStatic.h"
#include "CPlayerManager.h"
#include "CStreamLocalStorageManager.h"
#include "CVideoDisplayWndManager.h"
#include "shell/CHelperBase.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"

#include "CCfgItem_DWellSolution.h"
#include "CCfgItem_TabPage.h"
#include "CConfigPack.h"
#include "CLocalConfigManager.h"
#include "CSysHelper.h"
#include "LocalCfgStruct.h"

#include <QWidget>

#include <algorithm>
#include <cstring>

int CLivePreviewOPCtrl::CLOCK_INTERVAL = 500;

namespace {

// The two timer states DWellProc acts on. At any other value it leaves the cell or scheme as it
// is.
const unsigned int kTimerIdle = 0;
const unsigned int kTimerRunOut = 2;

} // namespace

// ---- scheme dwell record ----

void CLivePreviewOPCtrl::_Solution_DWell_Info::CopyFrom(const _Solution_DWell_Info& other)
{
    bDWell = other.bDWell;
    dwSolutionID = other.dwSolutionID;
    wDWellTime = other.wDWellTime;
    SolutionDWellResInfo = other.SolutionDWellResInfo;
    // The other record's iterator points into the other record's list, so it cannot be copied. The
    // copy starts at the end position and the place in the rotation is not carried over.
    CurRes = SolutionDWellResInfo.end();
    DWellTimer.StopDelay();
}

void CLivePreviewOPCtrl::_Solution_DWell_Info::Reset()
{
    bDWell = 0;
    dwSolutionID = 0;
    DWellTimer.StopDelay();
    wDWellTime = 0;
    SolutionDWellResInfo.clear();
    CurRes = SolutionDWellResInfo.end();
}

// Joins the groups in order and keeps duplicates: groups {1, 2} and {2, 3} give 1, 2, 2, 3.
std::list<tuint32> CLivePreviewOPCtrl::_Solution_DWell_Info::AllChannels() const
{
    std::list<tuint32> all;
    for (const auto& group : SolutionDWellResInfo)
        all.insert(all.end(), group.second.begin(), group.second.end());
    return all;
}

// ---- iterator ----

CLivePreviewOPCtrl::CLivePreviewIterator::CLivePreviewIterator(CLivePreviewOPCtrl* ctrl)
    : m_pCtrl(ctrl), m_bStarted(false)
{
    // The entries are copied, so changes to the controller's map during the walk neither disturb
    // it nor show in the copied fields. Player, task and dwell questions still go to the
    // controller at each call.
    if (ctrl)
        for (const auto& entry : ctrl->m_ImageInfoMap)
            m_Cells.push_back(entry);
    m_Cur = m_Cells.begin();
}

// Walks over a single cell; a cell number without an entry gives an empty walk.
CLivePreviewOPCtrl::CLivePreviewIterator::CLivePreviewIterator(CLivePreviewOPCtrl* ctrl, short cell)
    : m_pCtrl(ctrl), m_bStarted(false)
{
    if (ctrl) {
        auto it = ctrl->m_ImageInfoMap.find(cell);
        if (it != ctrl->m_ImageInfoMap.end())
            m_Cells.push_back(*it);
    }
    m_Cur = m_Cells.begin();
}

bool CLivePreviewOPCtrl::CLivePreviewIterator::HasNext() const
{
    if (!m_bStarted)
        return !m_Cells.empty();
    auto next = m_Cur;
    return next != m_Cells.end() && ++next != m_Cells.end();
}

// The first call stays where it is, because m_Cur already stands on the first cell; later calls
// advance. With cells 0 and 1, HasNext is true, GetNext stays on 0, HasNext is true, GetNext moves
// to 1, and HasNext is false. The returned value is the same for every cell: the accessors ignore
// their argument and read m_Cur.
unsigned int CLivePreviewOPCtrl::CLivePreviewIterator::GetNext()
{
    if (!m_bStarted)
        m_bStarted = true;
    else if (m_Cur != m_Cells.end())
        ++m_Cur;
    return 0xFFFFFFFF;
}

int CLivePreviewOPCtrl::CLivePreviewIterator::GetIndex(unsigned int) const
{
    return m_Cur != m_Cells.end() ? m_Cur->first : -1;
}

// Gives 0 without a controller or a current cell, so a player above 0 also tells the other
// accessors that m_pCtrl may be used.
int CLivePreviewOPCtrl::CLivePreviewIterator::PlayerID() const
{
    if (!m_pCtrl || m_Cur == m_Cells.end())
        return 0;
    return m_pCtrl->PlayerOf(m_Cur->first);
}

bool CLivePreviewOPCtrl::CLivePreviewIterator::GetPlayPort(int& port) const
{
    port = PlayerID();
    return port > 0;
}

// The task id is kept as the player's item data. Without a player, id is set to 0 and the result
// is false.
bool CLivePreviewOPCtrl::CLivePreviewIterator::GetTaskStreamID(unsigned int& id) const
{
    const int player = PlayerID();
    id = player > 0 ? m_pCtrl->m_pPlayerManager->GetItemData(player) : 0;
    return player > 0 && id != 0;
}

bool CLivePreviewOPCtrl::CLivePreviewIterator::GetTaskAudioStreamID(unsigned int,
                                                                    unsigned int& id) const
{
    const int player = PlayerID();
    id = player > 0 ? m_pCtrl->m_pPlayerManager->GetAudioStreamID(player) : 0;
    return id != 0;
}

bool CLivePreviewOPCtrl::CLivePreviewIterator::IsAudioOpened(unsigned int) const
{
    const int player = PlayerID();
    return player > 0 && m_pCtrl->m_pPlayerManager->GetCurAudioPort() == player;
}

// A group dwell counts as attached even while its cell shows no channel, for example before its
// first step.
bool CLivePreviewOPCtrl::CLivePreviewIterator::IsAttached(unsigned int) const
{
    if (m_Cur == m_Cells.end())
        return false;
    return m_Cur->second.unImageType == IMAGE_TYPE_LIVE || IsCHGroupDwell();
}

bool CLivePreviewOPCtrl::CLivePreviewIterator::IsHasImage(unsigned int) const
{
    unsigned int task = 0;
    return GetTaskStreamID(task) && m_pCtrl->m_pStreamCtrl->IsSuccessOpend(task);
}

bool CLivePreviewOPCtrl::CLivePreviewIterator::IsCHGroupDwell(unsigned int) const
{
    return m_pCtrl && m_Cur != m_Cells.end() && m_pCtrl->GetGroupDwell(m_Cur->first) != nullptr;
}

int CLivePreviewOPCtrl::CLivePreviewIterator::GetStreamType(unsigned int) const
{
    unsigned int task = 0;
    ZORM_DEFINE::ULMO_STREAM_TYPE type;
    if (!GetTaskStreamID(task) || !m_pCtrl->m_pStreamCtrl->GetTaskStreamType(task, type))
        return 0;
    return static_cast<int>(type);
}

// id is filled in even when the result is false: a cell that holds a refused channel has a node id
// but is not IMAGE_TYPE_LIVE.
bool CLivePreviewOPCtrl::CLivePreviewIterator::GetChannelID(unsigned int, unsigned int& id) const
{
    if (m_Cur == m_Cells.end())
        return false;
    id = m_Cur->second.dwNodeID;
    return id != 0 && m_Cur->second.unImageType == IMAGE_TYPE_LIVE;
}

bool CLivePreviewOPCtrl::CLivePreviewIterator::IsZoomIn(unsigned int) const
{
    const int player = PlayerID();
    return player > 0 && m_pCtrl->m_pPlayerManager->IsZoomIn(player);
}

bool CLivePreviewOPCtrl::CLivePreviewIterator::IsStartManualRec(unsigned int) const
{
    return m_Cur != m_Cells.end() && m_Cur->second.hOpenManualRecord != 0 &&
           m_Cur->second.unImageType == IMAGE_TYPE_LIVE;
}

// ---- controller ----

CLivePreviewOPCtrl::CLivePreviewOPCtrl(unsigned int viewID, CHelperBase* helper)
    : CViewOPCtrlBase(viewID), CLiveVideoOPCtrl(helper),
      m_pStorageManager(CStreamLocalStorageManager::GetInstance()), m_bSuspended(1)
{
}

CLivePreviewOPCtrl::~CLivePreviewOPCtrl()
{
    ReleaseGroupDwells(m_CHGroupDWellInfo);
    ReleaseGroupDwells(m_SavedCHGroupDWellInfo);
}

// The dwell maps own their records through plain pointers, so a map must be emptied here, or its
// records handed to another map, before it is cleared.
void CLivePreviewOPCtrl::ReleaseGroupDwells(std::map<int, _CHGroup_DWell_Image_Info*>& dwells)
{
    for (auto& entry : dwells)
        delete entry.second;
    dwells.clear();
}

// param1 carries the cell number for the group dwell events and 0 for the scheme dwell events.
void CLivePreviewOPCtrl::SendEvent(unsigned int code, tuint64 param1)
{
    const MV_INTERACTION_DEF::event_notify_param event = {code, nullptr, param1, 0, 0, 0};
    NotifyObserver(event);
}

const CLivePreviewOPCtrl::_CHGroup_DWell_Image_Info* CLivePreviewOPCtrl::GetGroupDwell(int cell) const
{
    auto it = m_CHGroupDWellInfo.find(cell);
    return it != m_CHGroupDWellInfo.end() ? it->second : nullptr;
}

// The result is 1 even when no video area was found and nothing was set up.
int CLivePreviewOPCtrl::Initial(CViewElement* element)
{
    QWidget* area = nullptr;
    if (element && element->m_pViewUI)
        area = element->m_pViewUI->GetViewWndElement(VIDEO_AREA_ELEMENT);
    if (area)
        CLiveVideoOPCtrl::Initial(area, QColor(20, 25, 30, 255), MAX_CELLS, 0);
    return 1;
}

int CLivePreviewOPCtrl::Quit()
{
    // At program exit a shown view goes without Suspend: its dwells end here without events.
    ReleaseGroupDwells(m_CHGroupDWellInfo);
    ReleaseGroupDwells(m_SavedCHGroupDWellInfo);
    m_SolutionDWellInfo.Reset();
    m_SavedSolutionDWellInfo.Reset();
    CLiveVideoOPCtrl::Quit();
    return 1;
}

// Returns a new record that the caller owns, or null when the group is not found or has no
// channels. So a record in the maps has at least one channel to step through.
CLivePreviewOPCtrl::_CHGroup_DWell_Image_Info* CLivePreviewOPCtrl::MakeGroupDwell(unsigned int group)
{
    CCfgItem_DWellSolution::CDWellIter entries(group);
    if (!entries.HasNext())
        return nullptr;
    const CCfgItem_DWellSolution::CItemInfo entry = entries.GetNext();
    if (entry.m_ItemList.empty())
        return nullptr;
    _CHGroup_DWell_Image_Info* dwell = new _CHGroup_DWell_Image_Info;
    dwell->dwCHGroupID = group;
    dwell->wDWellTime = static_cast<tuint16>(entry.m_nDWellTime);
    dwell->CHList.assign(entry.m_ItemList.begin(), entry.m_ItemList.end());
    // CurCH points into the record's own list, so it is set only once the list is filled. No
    // stream is opened here; DWellProc opens the first channel.
    dwell->CurCH = dwell->CHList.begin();
    dwell->DWellTimer.StopDelay();
    return dwell;
}

// Reads the page record into the saved set only and leaves the view marked suspended, so no stream
// opens before Resume.
int CLivePreviewOPCtrl::LoadInfo()
{
    m_RefusedCells.clear();
    CCfgItem_TabPage::CIterator pages(m_dwViewID);
    CCfgItem_TabPage::CItemInfo* page = pages.HasNext() ? pages.GetNext() : nullptr;
    if (!page) {
        CLiveVideoOPCtrl::SetDivideMode(4);
        m_pVideoDisplayWndManager->SetCurSel(0);
        m_bSuspended = 1;
        return 1;
    }
    int count = 0;
    page->GetDivideInfo(count);
    CLiveVideoOPCtrl::SetDivideMode(count);
    m_pVideoDisplayWndManager->SetCurSel(0);
    // A scheme takes over the whole grid, so the cells of the record are not read for such a page.
    if (page->IsSolutionDWell()) {
        unsigned int scheme = 0;
        page->GetSolutionDWellID(scheme);
        m_SavedSolutionDWellInfo.Reset();
        m_SavedSolutionDWellInfo.bDWell = 1;
        m_SavedSolutionDWellInfo.dwSolutionID = scheme;
    } else {
        for (int k = 0; k < count; ++k) {
            unsigned int id = 0;
            int type = 0;
            if (!page->GetItemInfo(k, id, type)) {
                id = 0;
                type = 0;
            }
            if (type == CELL_TYPE_GROUP_DWELL) {
                if (_CHGroup_DWell_Image_Info* dwell = MakeGroupDwell(id)) {
                    // operator[] makes a null entry for a new cell, which delete accepts; an
                    // earlier record of the cell is freed before it is replaced.
                    delete m_SavedCHGroupDWellInfo[k];
                    m_SavedCHGroupDWellInfo[k] = dwell;
                }
            } else if (type == IMAGE_TYPE_LIVE) {
                _Preview_Image_info_ info;
                info.unImageType = IMAGE_TYPE_LIVE;
                info.dwNodeID = id;
                m_SavedImageInfoMap[k] = info;
            }
        }
    }
    m_bSuspended = 1;
    return 1;
}

// Writes the set that counts now: while suspended the live maps have been emptied, and saving them
// would store an empty page.
int CLivePreviewOPCtrl::SaveInfo()
{
    const bool saved = m_bSuspended != 0;
    const _Solution_DWell_Info& scheme = saved ? m_SavedSolutionDWellInfo : m_SolutionDWellInfo;
    const std::map<int, _CHGroup_DWell_Image_Info*>& groups =
        saved ? m_SavedCHGroupDWellInfo : m_CHGroupDWellInfo;
    const std::map<int, _Preview_Image_info_>& cells = saved ? m_SavedImageInfoMap : m_ImageInfoMap;

    _tagPage_Item_Info_Ext record;
    std::memset(&record, 0, sizeof(record));
    record.dwItemID = m_dwViewID;
    record.nDivideCount = m_pVideoDisplayWndManager->GetRegionCellCount();
    record.bySolutionDWell = scheme.bDWell ? 1 : 0;
    record.dwSolutionDWellID = scheme.bDWell ? scheme.dwSolutionID : 0;
    for (const auto& cell : cells) {
        const int k = cell.first;
        // The record's arrays have MAX_CELLS places, so a cell number outside 0 to MAX_CELLS - 1
        // is left out.
        if (k < 0 || k >= _tagPage_Item_Info_Ext::MAX_CELLS)
            continue;
        auto group = groups.find(k);
        auto refused = m_RefusedCells.find(k);
        // The group dwell is tested first: its cell is stored with the group id, not with the
        // channel it happens to show. Next comes a channel refused to this user, stored as live
        // although the cell is empty, so that saving does not lose it. The node id must still
        // match, since the cell may have been used for something else since.
        if (group != groups.end()) {
            record.nSubItemState[k] = CELL_TYPE_GROUP_DWELL;
            record.dwSubItemID[k] = group->second->dwCHGroupID;
        } else if (cell.second.unImageType == IMAGE_TYPE_NONE && cell.second.dwNodeID != 0 &&
                   refused != m_RefusedCells.end() && refused->second == cell.second.dwNodeID) {
            record.nSubItemState[k] = IMAGE_TYPE_LIVE;
            record.dwSubItemID[k] = cell.second.dwNodeID;
        } else {
            record.nSubItemState[k] = static_cast<tint32>(cell.second.unImageType);
            record.dwSubItemID[k] = cell.second.dwNodeID;
        }
    }
    CONFIGPACK_STRUCT::NCFG_ITEM_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.itemID = PAGE_ITEM_EXT;
    head.num = 1;
    head.operatorType = 4;
    head.subLen = sizeof(record);
    head.len = sizeof(record);
    head.destination = 0;
    CConfigPack pack;
    pack.SetConfigBlockByItem(head, reinterpret_cast<const char*>(&record));
    CLocalConfigManager::GetInstance()->Update(&pack);
    return 1;
}

// Rebuilds the view in a fixed order: single channels, then the scheme dwell, then the group
// dwells. Does nothing when the view is already running.
int CLivePreviewOPCtrl::Resume()
{
    if (!m_bSuspended)
        return 1;
    m_bSuspended = 0;
    for (const auto& saved : m_SavedImageInfoMap) {
        const int k = saved.first;
        if (saved.second.dwNodeID != 0) {
            CLiveVideoOPCtrl::OpenStream(saved.second.dwNodeID, k);
            _Preview_Image_info_& info = ImageInfo(k);
            // Refused to this user: the cell stays empty and holds the channel, which the page
            // record keeps for the others.
            if (info.unImageType != IMAGE_TYPE_LIVE && !LoginUserHasLiveRight(saved.second.dwNodeID)) {
                info.dwNodeID = saved.second.dwNodeID;
                m_RefusedCells[k] = saved.second.dwNodeID;
            }
            // Suspend leaves manual records running, so the handle goes back to the cell, where
            // StopManualRecord and CloseStream can find it.
            if (saved.second.hOpenManualRecord != 0)
                info.hOpenManualRecord = saved.second.hOpenManualRecord;
            // The cell stays one of the split, so a later group dwell in it still steps.
            info.dwSplitMark = saved.second.dwSplitMark;
        } else {
            ImageInfo(k) = saved.second;
        }
    }
    m_SavedImageInfoMap.clear();
    if (m_SavedSolutionDWellInfo.bDWell) {
        // The id is taken out first because Reset sets it to 0.
        const unsigned int scheme = m_SavedSolutionDWellInfo.dwSolutionID;
        m_SavedSolutionDWellInfo.Reset();
        OpenCHGroupSchemeDwell(scheme);
    }
    m_CHGroupDWellInfo.swap(m_SavedCHGroupDWellInfo);
    ReleaseGroupDwells(m_SavedCHGroupDWellInfo);
    // The cells and groups are listed first because OpenCHGroupDwell erases and inserts entries in
    // the map being read. Each group is read from the configuration again, so changes made
    // meanwhile are picked up. If a group can no longer be made, its earlier record stays and goes
    // on with its old list.
    std::list<std::pair<int, unsigned int>> reopen;
    for (const auto& entry : m_CHGroupDWellInfo)
        reopen.emplace_back(entry.first, entry.second->dwCHGroupID);
    for (const auto& entry : reopen)
        OpenCHGroupDwell(entry.second, entry.first);
    return 1;
}

// Moves the live state to the saved set and closes the streams. The order matters, since each
// closing step clears what the step before it has to save.
int CLivePreviewOPCtrl::Suspend()
{
    if (m_bSuspended)
        return 1;
    m_bSuspended = 1;
    CLiveVideoOPCtrl::SaveAudioFlag(1, -1);
    ReleaseGroupDwells(m_SavedCHGroupDWellInfo);
    // The dwells leave the live map before their cells are closed, and the base's CloseStream is
    // used, so no closed event or dwell record is written for them here.
    m_SavedCHGroupDWellInfo.swap(m_CHGroupDWellInfo);
    for (const auto& entry : m_SavedCHGroupDWellInfo)
        CLiveVideoOPCtrl::CloseStream(entry.first);
    // Copied before CloseSolutionDWell, which resets the live record.
    m_SavedSolutionDWellInfo.CopyFrom(m_SolutionDWellInfo);
    CloseSolutionDWell();
    // Taken after the dwells have closed their cells and before the single channels are closed.
    // The copy also keeps the manual record handles that the loop below clears.
    m_SavedImageInfoMap = m_ImageInfoMap;
    std::list<int> cells;
    for (auto& entry : m_ImageInfoMap) {
        // With the handle cleared, CloseStream does not end the manual record: recording goes on
        // while the view is hidden.
        entry.second.hOpenManualRecord = 0;
        cells.push_back(entry.first);
    }
    for (int cell : cells)
        CloseStream(cell);
    m_ImageInfoMap.clear();
    return 1;
}

// Exchanges two cells with all they hold: window, group dwell, image entry and refused channel.
// Nothing happens during a scheme dwell, or when the source cell has no image; the target may be
// empty.
void CLivePreviewOPCtrl::SwapFrame(int from, int to)
{
    if (IsCHGroupSchemeDwell() || from == to)
        return;
    auto source = m_ImageInfoMap.find(from);
    if (source == m_ImageInfoMap.end() || source->second.unImageType == IMAGE_TYPE_NONE)
        return;
    m_pVideoDisplayWndManager->SwapFrame(from, to);
    // Both records are taken out before either is put back. Writing one straight into the other's
    // place would lose the pointer stored there. With a dwell only in cell 2, swapping 2 and 5
    // leaves it in cell 5 and nothing in cell 2.
    _CHGroup_DWell_Image_Info* a = nullptr;
    _CHGroup_DWell_Image_Info* b = nullptr;
    auto ia = m_CHGroupDWellInfo.find(from);
    if (ia != m_CHGroupDWellInfo.end()) {
        a = ia->second;
        m_CHGroupDWellInfo.erase(ia);
    }
    auto ib = m_CHGroupDWellInfo.find(to);
    if (ib != m_CHGroupDWellInfo.end()) {
        b = ib->second;
        m_CHGroupDWellInfo.erase(ib);
    }
    if (a)
        m_CHGroupDWellInfo[to] = a;
    if (b)
        m_CHGroupDWellInfo[from] = b;
    std::swap(ImageInfo(from), ImageInfo(to));
    // A refused channel moves with its cell.
    const auto take = [this](int cell) {
        auto found = m_RefusedCells.find(cell);
        if (found == m_RefusedCells.end())
            return tuint32(0);
        const tuint32 channel = found->second;
        m_RefusedCells.erase(found);
        return channel;
    };
    const tuint32 refusedFrom = take(from);
    const tuint32 refusedTo = take(to);
    if (refusedTo != 0)
        m_RefusedCells[from] = refusedTo;
    if (refusedFrom != 0)
        m_RefusedCells[to] = refusedFrom;
}

// Ends everything bound to the cell, in turn: its group dwell, its manual record, then its stream.
// Code that only changes the channel of a dwell must call the base's version instead, or the dwell
// would end at its first step.
bool CLivePreviewOPCtrl::CloseStream(int cell)
{
    auto group = m_CHGroupDWellInfo.find(cell);
    if (group != m_CHGroupDWellInfo.end()) {
        _CHGroup_DWell_Image_Info* dwell = group->second;
        if (m_pHelper)
            m_pHelper->AddLogLiveDwellChannelClose(dwell->CHList, 1);
        // The log call above still needs the channel list, so the record is deleted after it. The
        // entry is gone before the event is sent, so an observer that asks finds no dwell in the
        // cell.
        m_CHGroupDWellInfo.erase(group);
        delete dwell;
        SendEvent(EVENT_GROUP_DWELL_CLOSED, static_cast<tuint64>(cell));
    }
    // The channel's closing record is the base's, as for every other end of a cell's stream.
    auto it = m_ImageInfoMap.find(cell);
    if (it != m_ImageInfoMap.end() && it->second.hOpenManualRecord != 0) {
        m_pStorageManager->CloseManualRecord(it->second.hOpenManualRecord);
        it->second.hOpenManualRecord = 0;
    }
    return CLiveVideoOPCtrl::CloseStream(cell);
}

void CLivePreviewOPCtrl::CloseStream(unsigned int node, std::list<int>& cells)
{
    CLiveVideoOPCtrl::CloseStream(node, cells);
    // A suspended view also forgets the channel in its saved cells; otherwise Resume would open it
    // again.
    if (!m_bSuspended)
        return;
    for (auto& entry : m_SavedImageInfoMap) {
        if (entry.second.dwNodeID == node) {
            entry.second.unImageType = IMAGE_TYPE_NONE;
            entry.second.dwNodeID = 0;
            entry.second.dwStreamType = 0;
            entry.second.hOpenManualRecord = 0;
        }
    }
}

void CLivePreviewOPCtrl::CloseAllStream()
{
    CloseSolutionDWell();
    // The cell numbers are gathered so that the events go out only when the map is empty, and no
    // observer can reach a deleted record through it.
    std::list<int> groupCells;
    for (auto& entry : m_CHGroupDWellInfo) {
        delete entry.second;
        groupCells.push_back(entry.first);
    }
    m_CHGroupDWellInfo.clear();
    for (int cell : groupCells)
        SendEvent(EVENT_GROUP_DWELL_CLOSED, static_cast<tuint64>(cell));
    CLiveVideoOPCtrl::CloseAllStream();
}

int CLivePreviewOPCtrl::GetAttachedCount()
{
    int count = 0;
    for (const auto& entry : m_ImageInfoMap)
        if (entry.second.unImageType == IMAGE_TYPE_LIVE || GetGroupDwell(entry.first))
            ++count;
    return count;
}

// Only a cell with a live channel can record. The handle stored in the image entry is what marks
// the cell as recording.
bool CLivePreviewOPCtrl::StartManualRecord(int cell)
{
    auto it = m_ImageInfoMap.find(cell);
    if (it == m_ImageInfoMap.end() || it->second.unImageType != IMAGE_TYPE_LIVE ||
        it->second.dwNodeID == 0)
        return false;
    it->second.hOpenManualRecord = m_pStorageManager->OpenManualRecord(it->second.dwNodeID);
    return true;
}

void CLivePreviewOPCtrl::StopManualRecord(int cell)
{
    auto it = m_ImageInfoMap.find(cell);
    if (it == m_ImageInfoMap.end() || it->second.unImageType != IMAGE_TYPE_LIVE ||
        it->second.hOpenManualRecord == 0)
        return;
    m_pStorageManager->CloseManualRecord(it->second.hOpenManualRecord);
    it->second.hOpenManualRecord = 0;
}

// ---- dwell ----

int CLivePreviewOPCtrl::OpenCHGroupDwell(unsigned int group, int cell)
{
    if (group == 0)
        return -1;
    // Made before anything is closed, so an empty or missing group returns -1 and leaves the cell
    // as it was.
    _CHGroup_DWell_Image_Info* dwell = MakeGroupDwell(group);
    if (!dwell) {
        CSysHelper::SetLastError(ERROR_DWELL_EMPTY);
        return -1;
    }
    // A scheme dwell uses the whole grid, so it cannot run beside a group dwell and ends here.
    CloseSolutionDWell();
    CloseStream(cell);
    auto old = m_CHGroupDWellInfo.find(cell);
    if (old != m_CHGroupDWellInfo.end())
        delete old->second;
    m_CHGroupDWellInfo[cell] = dwell;
    SendEvent(EVENT_GROUP_DWELL_OPENED, static_cast<tuint64>(cell));
    if (m_pHelper)
        m_pHelper->AddLogLiveDwellChannelStart(dwell->CHList, 1);
    return 0;
}

// Checks the scheme and collects its groups before it closes anything, so each -1 return leaves
// the view unchanged. Streams are opened later, by DWellProc.
int CLivePreviewOPCtrl::OpenCHGroupSchemeDwell(unsigned int scheme)
{
    if (scheme == 0)
        return -1;
    CCfgItem_DWellSolution::CDWellSolutionIter schemes(scheme);
    if (!schemes.HasNext()) {
        CSysHelper::SetLastError(ERROR_DWELL_MISSING);
        return -1;
    }
    const CCfgItem_DWellSolution::CItemInfo entry = schemes.GetNext();
    if (entry.m_ItemList.empty()) {
        CSysHelper::SetLastError(ERROR_DWELL_EMPTY);
        return -1;
    }
    SolutionResList groups;
    std::list<tuint32> channels;
    // Groups that are missing or empty are passed over, and the scheme fails only if none is left.
    // With groups 4, 5 and 6 where 5 is empty, the rotation is 4, 6. ShowSchemeGroup relies on
    // this list not being empty.
    for (tuint32 id : entry.m_ItemList) {
        CCfgItem_DWellSolution::CDWellCHGroupIter found(id);
        if (!found.HasNext())
            continue;
        const CCfgItem_DWellSolution::CItemInfo group = found.GetNext();
        if (group.m_ItemList.empty())
            continue;
        groups.emplace_back(id, std::list<tuint32>(group.m_ItemList.begin(), group.m_ItemList.end()));
        channels.insert(channels.end(), group.m_ItemList.begin(), group.m_ItemList.end());
    }
    if (groups.empty()) {
        CSysHelper::SetLastError(ERROR_DWELL_MISSING);
        return -1;
    }
    CloseAllStream();
    m_SolutionDWellInfo.Reset();
    m_SolutionDWellInfo.wDWellTime = static_cast<tuint16>(entry.m_nDWellTime);
    m_SolutionDWellInfo.dwSolutionID = scheme;
    m_SolutionDWellInfo.bDWell = 1;
    m_SolutionDWellInfo.SolutionDWellResInfo.swap(groups);
    // Set after the swap, so that it belongs to the list now in the record. The end position means
    // that no group has been shown yet.
    m_SolutionDWellInfo.CurRes = m_SolutionDWellInfo.SolutionDWellResInfo.end();
    SendEvent(EVENT_SCHEME_DWELL_OPENED, 0);
    if (m_pHelper)
        m_pHelper->AddLogLiveDwellGroupStart(channels, 1);
    return 0;
}

// Does nothing unless a scheme runs, so CloseAllStream and OpenCHGroupDwell can call it without
// asking first.
void CLivePreviewOPCtrl::CloseSolutionDWell()
{
    if (!m_SolutionDWellInfo.bDWell)
        return;
    // The channels are read for the log before Reset clears them. The scheme is already marked as
    // ended while the cells close, so a nested call returns at once.
    const std::list<tuint32> channels = m_SolutionDWellInfo.AllChannels();
    m_SolutionDWellInfo.Reset();
    const int count = m_pVideoDisplayWndManager->GetRegionCellCount();
    for (int cell = 0; cell < count; ++cell)
        CloseStream(cell);
    SendEvent(EVENT_SCHEME_DWELL_CLOSED, 0);
    if (m_pHelper)
        m_pHelper->AddLogLiveDwellGroupClose(channels, 1);
}

// Shows the group at CurRes and starts the wait for the next one. CurRes must not be at the end;
// DWellProc sees to that before both of its calls.
void CLivePreviewOPCtrl::ShowSchemeGroup()
{
    const std::list<tuint32> channels = m_SolutionDWellInfo.CurRes->second;
    // Channels beyond MAX_CELLS are not shown. The loop also stops at the cell count the grid
    // really has, which need not equal the number asked for.
    const int wanted = std::min(static_cast<int>(channels.size()), static_cast<int>(MAX_CELLS));
    CLiveVideoOPCtrl::SetDivideMode(wanted);
    int cell = 0;
    for (tuint32 channel : channels) {
        if (cell >= m_pVideoDisplayWndManager->GetRegionCellCount())
            break;
        CLiveVideoOPCtrl::OpenStream(channel, cell++);
    }
    m_SolutionDWellInfo.DWellTimer.StartDelay(static_cast<unsigned long long>(
        m_SolutionDWellInfo.wDWellTime) * 1000ULL);
}

// Moves every dwell on by the elapsed time: first the group dwells, cell by cell, then the scheme.
// A suspended view does not step, and its timers do not run on.
void CLivePreviewOPCtrl::DWellProc(unsigned int elapsed)
{
    if (m_bSuspended)
        return;
    // The loop uses copied cell numbers and looks each one up again, so a dwell that ends while
    // another cell is being served is passed over.
    std::list<int> cells;
    for (const auto& entry : m_CHGroupDWellInfo)
        cells.push_back(entry.first);
    for (int cell : cells) {
        auto it = m_CHGroupDWellInfo.find(cell);
        if (it == m_CHGroupDWellInfo.end())
            continue;
        _CHGroup_DWell_Image_Info* dwell = it->second;
        // A cell with this mark is left out before its timer is advanced, so its wait stands still
        // too.
        if (ImageInfo(cell).dwSplitMark == SPLIT_MARK_ON_DEMAND)
            continue;
        unsigned long long remaining = 0;
        dwell->DWellTimer.Delaykeeper(elapsed, remaining);
        const unsigned int state = dwell->DWellTimer.GetCurStatus();
        // An idle timer opens the current channel and a run-out timer opens the next, wrapping at
        // the end of the list. With channels 7, 8, 9 and wDWellTime 5, the first call opens 7 and
        // starts a delay of 5000; the following run-outs open 8, then 9, then 7 again. A group
        // with one channel opens the same channel again each time.
        if (state == kTimerIdle) {
            if (dwell->CurCH == dwell->CHList.end())
                dwell->CurCH = dwell->CHList.begin();
        } else if (state == kTimerRunOut) {
            if (dwell->CurCH != dwell->CHList.end())
                ++dwell->CurCH;
            if (dwell->CurCH == dwell->CHList.end())
                dwell->CurCH = dwell->CHList.begin();
        } else {
            continue;
        }
        if (dwell->CurCH == dwell->CHList.end())
            continue;
        const unsigned int channel = *dwell->CurCH;
        const unsigned long long delay = static_cast<unsigned long long>(dwell->wDWellTime) * 1000ULL;
        // The base's open closes the cell without ending the dwell; a failed open still waits.
        CLiveVideoOPCtrl::OpenStream(channel, cell);
        dwell->DWellTimer.StartDelay(delay);
    }
    if (!m_SolutionDWellInfo.bDWell)
        return;
    unsigned long long remaining = 0;
    m_SolutionDWellInfo.DWellTimer.Delaykeeper(elapsed, remaining);
    const unsigned int state = m_SolutionDWellInfo.DWellTimer.GetCurStatus();
    SolutionResList& groups = m_SolutionDWellInfo.SolutionDWellResInfo;
    if (state == kTimerIdle) {
        // On the first step after the scheme opens, CurRes is still at the end and moves to the
        // first group.
        if (m_SolutionDWellInfo.CurRes == groups.end())
            m_SolutionDWellInfo.CurRes = groups.begin();
        ShowSchemeGroup();
    } else if (state == kTimerRunOut) {
        // All cells are emptied before the grid changes, because the next group may have fewer
        // channels: after a group of 6, a group of 4 would not reach the last two cells.
        const int count = m_pVideoDisplayWndManager->GetRegionCellCount();
        for (int cell = 0; cell < count; ++cell)
            CLiveVideoOPCtrl::CloseStream(cell);
        if (m_SolutionDWellInfo.CurRes != groups.end())
            ++m_SolutionDWellInfo.CurRes;
        // After the last group the rotation starts over. The list has at least one group, so
        // CurRes is valid for ShowSchemeGroup.
        if (m_SolutionDWellInfo.CurRes == groups.end())
            m_SolutionDWellInfo.CurRes = groups.begin();
        ShowSchemeGroup();
    }
}
