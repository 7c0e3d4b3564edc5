// "Save as channel group" of a live view (tab menu and floating window alike): the channels the
// view's cells show, each once in cell order, open the channel-group creation page.
#pragma once

#include <utility>
#include <vector>

class CLivePreviewOPCtrl;

class CLiveViewChannels
{
public:
    // One entry per cell in cell order: whether it shows a picture, and its channel id (0 when
    // it holds no single channel). At most maxCells cells count; a channel listed twice is kept
    // at its first place.
    static std::vector<unsigned int> Collect(const std::vector<std::pair<bool, unsigned int>>& cells,
                                             int maxCells);
    // The channels of the live view's current division.
    static std::vector<unsigned int> Collect(CLivePreviewOPCtrl* ctrl);
    // Opens the channel-group creation page with the channels; nothing for an empty list.
    static void OpenChannelGroupPage(const std::vector<unsigned int>& channels);
};
