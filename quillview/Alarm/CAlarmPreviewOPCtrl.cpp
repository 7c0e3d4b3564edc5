/*
 * Picks the lowest free cell for a new alarm, or else takes the cells in turn.
 */
#include "CAlarmPreviewOPCtrl.h"

int CAlarmPreviewOPCtrl::ChooseCell(const std::map<int, bool>& attached, int cellCount, int& lastReplace)
{
    // A cell with no entry in attached does not count as free.
    for (const auto& cell : attached) {
        if (cell.first >= 0 && cell.first < cellCount && !cell.second)
            return cell.first;
    }
    // With 4 cells and lastReplace 3 this gives 4, which wraps to 0.
    ++lastReplace;
    if (lastReplace >= cellCount || lastReplace < 0)
        lastReplace = 0;
    return lastReplace;
}
