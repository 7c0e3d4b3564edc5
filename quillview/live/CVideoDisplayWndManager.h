// The grid of display cells of one video view. It owns a fixed set of cells made once under a
// parent widget, lays them out in one of the split layouts of a static table, keeps the
// selected cell, can enlarge one cell over the whole area and restore the layout, swaps two
// cells, finds the cell under a point, and reports every change to its observers:
//   257 layout changed (previous count, new count)   258 cell enlarged (count, 1)
//   259 enlarged cell restored (1, count)             260 selection (previous, new)
//   261 a cell's size changed (cell, width, height)
// Each cell carries one unsigned number of its owner's choosing (the item data: a player id for
// the live and playback views). A layout is never larger than the cells made: a request above
// them gets the largest layout of the table that fits.
//
// User-interface thread only; observers are called synchronously, in list order.
#pragma once

#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include <QColor>
#include <QPoint>
#include <QRect>

#include <list>
#include <map>
#include <set>
#include <utility>

class CPictureDisplayStatic;
class QWidget;

class CVideoDisplayWndManager : public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    enum {
        REGULAR_MODE = 3,
        EVENT_LAYOUT = 257,
        EVENT_CELL_MAX = 258,
        EVENT_CELL_RESTORE = 259,
        EVENT_SELECTION = 260,
        EVENT_CELL_SIZE = 261,
        MAX_LAYOUT_CELLS = 132,
    };

    struct _region_info {
        int nRows;
        int nCols;
        // Merged blocks: positions (row * columns + column) spanning a rectangle of positions.
        std::list<std::set<int>> Blocks;
    };
    typedef std::pair<int, int> RegionKey; // (cell count, split mode)

    class CDisplayWnd
    {
    public:
        unsigned int dwItemData = 0;
        CPictureDisplayStatic* pWnd = nullptr;
        QWidget* pParent = nullptr;
        QRect rect;
    };

    CVideoDisplayWndManager();
    ~CVideoDisplayWndManager() override;
    CVideoDisplayWndManager(const CVideoDisplayWndManager&) = delete;
    CVideoDisplayWndManager& operator=(const CVideoDisplayWndManager&) = delete;

    // Makes `count` cells under `parent` (not null, count > 0, once). Returns 0.
    int Initial(QWidget* parent, int count);
    // Forgets the cells and the parent; the labels stay with the parent.
    void Quit();

    int SetRegionCellCount(int count);
    // The previous count when the layout changed, else the requested count.
    int SetRegionCellCount(std::pair<int, int> region);
    int GetRegionCellCount() const { return m_RegionCellInfo.first; }
    // Number of cells made by Initial.
    int GetWndCount() const { return static_cast<int>(m_DisplayWndMap.size()); }

    bool SetRegionCellMax(int index);
    bool IsRegionCellMaxMode() const { return m_bRegionCellMaxMode; }
    int GetRegionCellMaxIndex() const { return m_nRegionCellMaxModeIndex; }

    int GetCurSel() const { return m_nCurSel; }
    int SetCurSel(int index);

    int GetIndexByPoint(QPoint point) const;
    void GetRegionCellRect(int index, QRect& rect) const;
    void* GetWnd(int index) const;
    // The cell's label; null when there is no such cell.
    CPictureDisplayStatic* GetCellWidget(int index) const;
    // The cell whose label has this native view; -1 when none.
    int GetIndexByWnd(void* wnd) const;
    bool SetItemData(int index, unsigned int value);
    unsigned int GetItemData(int index) const;

    bool SwapFrame(int a, int b);
    void OnSize();
    void SetRegionWndBKColor(QColor color);

    // The layout a request maps to (count below 1 counts as 1, above 132 as 132).
    static RegionKey GetRegionSplitInfo(RegionKey request, _region_info& info);
    // The static layout table, built on first use.
    static const std::map<RegionKey, _region_info>& RegionTable();

private:
    void Notify(unsigned int code, tuint64 p1, tuint64 p2, tuint64 p3);
    std::map<int, QSize> RecordSizes() const;
    void NotifyWndSizeChange(const std::map<int, QSize>& before);
    // Lays out rows x columns, applies the first block, parks the cells from `count` upward.
    void LayOut(const _region_info& info, int count);
    void SetCellRect(int index, const QRect& rect);
    void ParkCellsFrom(int first);
    void SingleRegionMax(int index);
    // The largest layout of the table with at most `cells` cells.
    static RegionKey LargestFitting(int cells, int mode);

    QWidget* m_pParentWnd;
    std::map<int, CDisplayWnd*> m_DisplayWndMap;
    std::pair<int, int> m_RegionCellInfo;
    bool m_bRegionCellMaxMode;
    int m_nRegionCellMaxModeIndex;
    int m_nCurSel;
};
