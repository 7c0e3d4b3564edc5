#include "CAlarmPreviewOPCtrl.h"

#include "CAlarmPreviewSettings.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CPlayerManager.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"

#include "QvAssert.h"

#include <QWidget>

CAlarmPreviewOPCtrl::CAlarmPreviewOPCtrl(unsigned int viewID, CHelperBase* helper)
    : CViewOPCtrlBase(viewID), CLiveVideoOPCtrl(helper), m_nLastReplaceIndex(-1)
{
}

CAlarmPreviewOPCtrl::~CAlarmPreviewOPCtrl() {}

int CAlarmPreviewOPCtrl::Initial(CViewElement* element)
{
    QV_ASSERT(m_dwViewID != 0 && element);
    QWidget* area = nullptr;
    if (element && element->m_pViewUI)
        area = element->m_pViewUI->GetViewWndElement(VIDEO_AREA_ELEMENT);
    QV_ASSERT(area);
    if (area)
        CLiveVideoOPCtrl::Initial(area, QColor(20, 25, 30, 255), MAX_CELLS, 0);
    return 1;
}

int CAlarmPreviewOPCtrl::Quit() { return CLiveVideoOPCtrl::Quit(); }

int CAlarmPreviewOPCtrl::LoadInfo()
{
    SetDivideMode(CAlarmPreviewSettings::CellCount());
    m_pVideoDisplayWndManager->SetCurSel(0);
    return 1;
}

int CAlarmPreviewOPCtrl::GetAttachedCount()
{
    int count = 0;
    for (const auto& entry : m_ImageInfoMap)
        if (entry.second.unImageType == IMAGE_TYPE_LIVE)
            ++count;
    return count;
}

int CAlarmPreviewOPCtrl::ChooseCell(const std::map<int, bool>& attached, int cellCount, int& lastReplace)
{
    for (const auto& cell : attached) {
        if (cell.first >= 0 && cell.first < cellCount && !cell.second)
            return cell.first;
    }
    ++lastReplace;
    if (lastReplace >= cellCount || lastReplace < 0)
        lastReplace = 0;
    return lastReplace;
}

int CAlarmPreviewOPCtrl::OpenStream(unsigned int nodeID)
{
    const int count = m_pVideoDisplayWndManager->GetRegionCellCount();
    const int target = ChooseCell(AttachedCells(count), count, m_nLastReplaceIndex);
    RestoreGrid();
    CLiveVideoOPCtrl::OpenStream(nodeID, target);
    return target;
}

std::vector<int> CAlarmPreviewOPCtrl::OpenChannels(const std::vector<unsigned int>& channels)
{
    const int count = m_pVideoDisplayWndManager->GetRegionCellCount();
    std::map<int, bool> attached = AttachedCells(count);
    std::vector<int> cells;
    std::map<int, size_t> lastOfCell;
    for (size_t i = 0; i < channels.size(); ++i) {
        const int cell = ChooseCell(attached, count, m_nLastReplaceIndex);
        attached[cell] = true;
        cells.push_back(cell);
        lastOfCell[cell] = i;
    }
    if (!channels.empty())
        RestoreGrid();
    for (size_t i = 0; i < channels.size(); ++i)
        if (lastOfCell[cells[i]] == i)
            CLiveVideoOPCtrl::OpenStream(channels[i], cells[i]);
    return cells;
}

std::map<int, bool> CAlarmPreviewOPCtrl::AttachedCells(int count) const
{
    // A cell of the grid without a record yet is free as well.
    std::map<int, bool> attached;
    for (int cell = 0; cell < count; ++cell)
        attached[cell] = IsAttached(cell);
    return attached;
}

void CAlarmPreviewOPCtrl::RestoreGrid()
{
    if (m_pVideoDisplayWndManager->IsRegionCellMaxMode())
        m_pVideoDisplayWndManager->SetRegionCellMax(m_pVideoDisplayWndManager->GetRegionCellMaxIndex());
}

bool CAlarmPreviewOPCtrl::IsAttached(int cell) const
{
    auto it = m_ImageInfoMap.find(cell);
    return it != m_ImageInfoMap.end() && it->second.unImageType == IMAGE_TYPE_LIVE;
}

unsigned int CAlarmPreviewOPCtrl::TaskOf(int cell) const
{
    const int player = PlayerOf(cell);
    return player > 0 ? m_pPlayerManager->GetItemData(player) : 0;
}

bool CAlarmPreviewOPCtrl::IsAudioOpened(int cell) const
{
    const int player = PlayerOf(cell);
    return player > 0 && m_pPlayerManager->GetCurAudioPort() == player;
}

int CAlarmPreviewOPCtrl::GetStreamType(int cell) const
{
    const unsigned int task = TaskOf(cell);
    ZORM_DEFINE::ULMO_STREAM_TYPE type;
    if (task == 0 || !m_pStreamCtrl->GetTaskStreamType(task, type))
        return 0;
    return static_cast<int>(type);
}

bool CAlarmPreviewOPCtrl::GetChannelID(int cell, unsigned int& channel) const
{
    auto it = m_ImageInfoMap.find(cell);
    if (it == m_ImageInfoMap.end() || it->second.unImageType != IMAGE_TYPE_LIVE)
        return false;
    channel = it->second.dwNodeID;
    return channel != 0;
}
