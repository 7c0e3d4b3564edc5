// The controller of an alarm preview view: the grid (at most 25 cells) in which the alarm
// preview pane shows the channels that alarm rules ask to preview. The live channel controller
// does the work inside a cell; this class decides which cell an alarmed channel goes to. The
// grid is not saved: every view starts empty with the cell count of the alarm preview settings.
// No dwell, no swapping, no manual recording. User-interface thread only.
#pragma once

#include "live/CLiveVideoOPCtrl.h"
#include "shell/CViewOPCtrlBase.h"

#include <map>
#include <vector>

class CHelperBase;

class CAlarmPreviewOPCtrl : public CViewOPCtrlBase, public CLiveVideoOPCtrl
{
public:
    enum : unsigned int {
        MAX_CELLS = 25,
        VIDEO_AREA_ELEMENT = 0x4003,
    };

    CAlarmPreviewOPCtrl(unsigned int viewID, CHelperBase* helper);
    ~CAlarmPreviewOPCtrl() override;

    // CViewOPCtrlBase
    int Initial(CViewElement* element) override;
    int Quit() override;
    // The cell count from the settings (kept within 1..25); cell 0 selected.
    int LoadInfo() override;
    int SaveInfo() override { return 1; }
    int Resume() override { return 1; }
    int Suspend() override { return 1; }

    // CLiveVideoOPCtrl
    using CLiveVideoOPCtrl::Initial;
    void SwapFrame(int, int) override {}
    int GetAttachedCount() override;

    // Opens an alarmed channel (or each channel under a node, from the chosen cell on) and
    // returns the chosen cell; a maximised cell is restored to the grid first.
    int OpenStream(unsigned int nodeID);
    using CLiveVideoOPCtrl::OpenStream;
    // Opens alarmed channels in turn as OpenStream does one by one, and returns their cells;
    // a cell taken over again within the batch opens only its last channel (the others would
    // be closed at once).
    std::vector<int> OpenChannels(const std::vector<unsigned int>& channels);

    bool StartManualRecord(int) { return false; }
    void StopManualRecord(int) {}

    // About one cell, read live.
    bool IsAttached(int cell) const;
    bool IsAudioOpened(int cell) const;
    // The stream type of the cell's task; 0 without player or task.
    int GetStreamType(int cell) const;
    // The channel of the cell; false when none is attached.
    bool GetChannelID(int cell, unsigned int& channel) const;

    int GetLastReplaceIndex() const { return m_nLastReplaceIndex; }

    // The cell for a newly alarmed channel, given which cells hold a channel (records of cells
    // at or beyond cellCount never count as free): the first free cell below cellCount, else
    // the cell after lastReplace, wrapping to 0 after the last; lastReplace then names it. It
    // is not reset when cells become free or the count changes.
    static int ChooseCell(const std::map<int, bool>& attached, int cellCount, int& lastReplace);

private:
    unsigned int TaskOf(int cell) const;
    // Which of the first `count` cells hold a channel.
    std::map<int, bool> AttachedCells(int count) const;
    // A maximised cell goes back into the grid.
    void RestoreGrid();

    int m_nLastReplaceIndex;
};
