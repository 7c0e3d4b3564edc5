/*
 * Gathers the channels a live view is showing and hands them to the channel-group creation page.
 * The controller overload of Collect flattens the grid into one pair per cell, and the other
 * overload, which needs no controller, applies the cell limit and drops repeats.
 */
#include "CLiveViewChannels.h"

#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "CLivePreviewOPCtrl.h"

#include <algorithm>
#include <list>

std::vector<unsigned int>
CLiveViewChannels::Collect(const std::vector<std::pair<bool, unsigned int>>& cells, int maxCells)
{
    std::vector<unsigned int> channels;
    int seen = 0;
    for (const auto& cell : cells) {
        // Cells without a picture count towards the limit too: with maxCells 4, a picture in the
        // fifth entry is ignored even if the first four are empty.
        if (seen++ >= maxCells)
            break;
        if (cell.first && std::find(channels.begin(), channels.end(), cell.second) == channels.end())
            channels.push_back(cell.second);
    }
    return channels;
}

std::vector<unsigned int> CLiveViewChannels::Collect(CLivePreviewOPCtrl* ctrl)
{
    if (!ctrl)
        return std::vector<unsigned int>();
    const int count = ctrl->GetVideoDisplayWndManager()->GetRegionCellCount();
    std::vector<std::pair<bool, unsigned int>> cells;
    CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl);
    while (it.HasNext() && static_cast<int>(cells.size()) < count) {
        const int cell = it.GetNext();
        unsigned int channel = 0;
        const bool picture = it.IsHasImage(cell);
        if (picture)
            it.GetChannelID(cell, channel);
        cells.emplace_back(picture, channel);
    }
    return Collect(cells, count);
}

void CLiveViewChannels::OpenChannelGroupPage(const std::vector<unsigned int>& channels)
{
    if (channels.empty())
        return;
    // The list lives for the call only; the page copies what it keeps.
    std::list<unsigned int> list(channels.begin(), channels.end());
    _tagFunc_Page_Jump_Param param;
    // The list travels as an integer holding its address, so its element and container type must
    // match what the receiver casts back to.
    param.dwCallerValue = reinterpret_cast<tuint64>(&list);
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(
        FUNC_PAGE_CMD_ID::CMDID_CREATE_CAMERA_GROUP, 0, param);
}
