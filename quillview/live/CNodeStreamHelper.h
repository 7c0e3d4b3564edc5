// Which of a channel's live streams a display cell should request: from the cell's size, the
// number of cells shown and the stream configured for the channel's device. Also lists the
// channel's streams for the cell's stream menu and says which stream to try after one was
// refused. Stream number n is the channel's stream at index n - 1 (1 = the main stream).
//
// A small value object used on the user-interface thread.
#pragma once

#include <QString>

#include <list>
#include <utility>

class CNodeStreamHelper
{
public:
    // nodeId must not be 0.
    explicit CNodeStreamHelper(unsigned int nodeId);

    // The stream for a cell of width x height in a grid showing cellCount cells (1 for a cell
    // shown maximised); 0 when the channel offers no stream.
    int GetSteamType(int width, int height, int cellCount);
    // Appends (stream number, text to show) per stream of the channel, in stream order.
    void GetStreamStr(std::list<std::pair<int, QString>>& streams);
    // The stream to try after `type` was refused; an unchanged answer means there is none.
    static int GetNextStreamType(int type);

private:
    unsigned int m_dwNodeID;
};
