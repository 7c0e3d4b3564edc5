/*
 * Divides the parent widget's area into numbered cells and keeps each cell's label, rectangle and
 * item data together in one map. A layout request is resolved against the table, LayOut computes
 * the rectangles, and ParkCellsFrom shrinks the cells that the layout does not use. Operations
 * that move cells first call RecordSizes and end with NotifyWndSizeChange, which reports the cells
 * whose size differs. Initial must come first, because without a parent no rectangle is computed.
 */
#include "CVideoDisplayWndManager.h"

#include "CPictureDisplayStatic.h"

#include <QWidget>

#include <algorithm>

namespace {

// A merged block counts as one cell, so cells equals rows * cols minus the block's positions plus
// one: 57 is 8 x 8 less the 8 positions in rows 3-4 and columns 5-8, plus 1. A new row must keep
// this sum, or LayOut and ParkCellsFrom disagree on which cells are in use.
struct LayoutRow {
    int cells, rows, cols;
    int blockRow1, blockRow2, blockCol1, blockCol2; // 1-based; 0 for no block
};

const LayoutRow kLayouts[] = {
    {1, 1, 1, 0, 0, 0, 0},      {4, 2, 2, 0, 0, 0, 0},      {6, 3, 3, 1, 2, 1, 2},
    {8, 4, 4, 1, 3, 1, 3},      {9, 3, 3, 0, 0, 0, 0},      {10, 5, 5, 1, 4, 1, 4},
    {13, 4, 4, 2, 3, 2, 3},     {16, 4, 4, 0, 0, 0, 0},     {17, 5, 5, 2, 4, 2, 4},
    {21, 6, 6, 2, 5, 2, 5},     {25, 5, 5, 0, 0, 0, 0},     {33, 6, 6, 3, 4, 3, 4},
    {36, 6, 6, 0, 0, 0, 0},     {41, 7, 7, 3, 5, 3, 5},     {49, 7, 7, 0, 0, 0, 0},
    {57, 8, 8, 3, 4, 5, 8},     {61, 8, 8, 4, 5, 4, 5},     {64, 8, 8, 0, 0, 0, 0},
    {73, 9, 9, 4, 6, 4, 6},     {81, 9, 9, 0, 0, 0, 0},     {85, 10, 10, 4, 7, 4, 7},
    {90, 9, 10, 0, 0, 0, 0},    {97, 10, 10, 5, 6, 5, 6},   {100, 10, 10, 0, 0, 0, 0},
    {102, 10, 11, 4, 6, 5, 7},  {110, 10, 11, 0, 0, 0, 0},  {121, 11, 11, 0, 0, 0, 0},
    {132, 11, 12, 0, 0, 0, 0},
};

// The cells' size: a null rectangle counts as 0 x 0.
QSize SizeOf(const QRect& rect) { return QSize(rect.width(), rect.height()); }

} // namespace

const std::map<CVideoDisplayWndManager::RegionKey, CVideoDisplayWndManager::_region_info>&
CVideoDisplayWndManager::RegionTable()
{
    // The map sorts by cell count first; GetRegionSplitInfo and LargestFitting both depend on that
    // ascending order.
    static const std::map<RegionKey, _region_info> table = [] {
        std::map<RegionKey, _region_info> t;
        for (const LayoutRow& row : kLayouts) {
            _region_info info;
            info.nRows = row.rows;
            info.nCols = row.cols;
            if (row.blockRow1 > 0) {
                std::set<int> block;
                // Turns the 1-based limits into 0-based positions: for 6 cells, rows 1-2 and
                // columns 1-2 of the 3 x 3 grid give 0, 1, 3 and 4.
                for (int r = row.blockRow1 - 1; r < row.blockRow2; ++r)
                    for (int c = row.blockCol1 - 1; c < row.blockCol2; ++c)
                        block.insert(r * row.cols + c);
                info.Blocks.push_back(block);
            }
            t[RegionKey(row.cells, REGULAR_MODE)] = info;
        }
        return t;
    }();
    return table;
}

// The stored pair (0, 0) is not a key of the table, so the first request for a table layout counts
// as a change.
CVideoDisplayWndManager::CVideoDisplayWndManager()
    : m_pParentWnd(nullptr), m_RegionCellInfo(0, 0), m_bRegionCellMaxMode(false),
      m_nRegionCellMaxModeIndex(-1), m_nCurSel(-1)
{
    RegionTable();
}

CVideoDisplayWndManager::~CVideoDisplayWndManager() { Quit(); }

int CVideoDisplayWndManager::Initial(QWidget* parent, int count)
{
    // A second call does nothing until Quit has emptied the map. New cells keep a null rectangle
    // until the first layout.
    if (!parent || count <= 0 || !m_DisplayWndMap.empty())
        return 0;
    m_pParentWnd = parent;
    for (int i = 0; i < count; ++i) {
        CDisplayWnd* cell = new CDisplayWnd;
        cell->pParent = parent;
        cell->pWnd = new CPictureDisplayStatic(parent);
        cell->pWnd->SetIndex(i);
        cell->pWnd->lower();
        cell->pWnd->show();
        m_DisplayWndMap[i] = cell;
    }
    return 0;
}

void CVideoDisplayWndManager::Quit()
{
    // Frees the records only: the labels are children of the parent widget, and Qt deletes them
    // with it.
    for (auto& entry : m_DisplayWndMap)
        delete entry.second;
    m_DisplayWndMap.clear();
    m_pParentWnd = nullptr;
}

CVideoDisplayWndManager::RegionKey CVideoDisplayWndManager::GetRegionSplitInfo(RegionKey request,
                                                                               _region_info& info)
{
    // This single-cell answer stands when the table has no entry for the requested mode.
    RegionKey result(1, request.second);
    info.nRows = 1;
    info.nCols = 1;
    info.Blocks.clear();
    const int count = std::min(std::max(request.first, 1), static_cast<int>(MAX_LAYOUT_CELLS));
    // The first entry that is large enough is also the smallest one, so a request for 5 gives the
    // layout of 6 and one for 11 gives 13.
    for (const auto& entry : RegionTable()) {
        if (entry.first.first >= count && entry.first.second == request.second) {
            result = entry.first;
            info = entry.second;
            break;
        }
    }
    return result;
}

CVideoDisplayWndManager::RegionKey CVideoDisplayWndManager::LargestFitting(int cells, int mode)
{
    RegionKey best(1, mode);
    // Keys ascend, so the last match is the largest: 20 cells give the layout of 17, because 21 is
    // too many.
    for (const auto& entry : RegionTable())
        if (entry.first.second == mode && entry.first.first <= cells)
            best = entry.first;
    return best;
}

int CVideoDisplayWndManager::SetRegionCellCount(int count)
{
    return SetRegionCellCount(std::pair<int, int>(count, REGULAR_MODE));
}

int CVideoDisplayWndManager::SetRegionCellCount(std::pair<int, int> region)
{
    // Recorded before an enlarged cell is restored, so the comparison at the end covers both
    // steps.
    const std::map<int, QSize> before = RecordSizes();
    // SetRegionCellMax is a toggle: called in enlarged mode it returns to the grid, clears the
    // mode and sends its own events before the new layout is chosen.
    if (m_bRegionCellMaxMode)
        SetRegionCellMax(m_nRegionCellMaxModeIndex);
    if (region == m_RegionCellInfo)
        return region.first;
    _region_info info;
    RegionKey found = GetRegionSplitInfo(region, info);
    // Never a layout with more cells than were made: the largest one that fits instead.
    if (found.first > GetWndCount() && GetWndCount() > 0) {
        found = LargestFitting(GetWndCount(), region.second);
        GetRegionSplitInfo(found, info);
    }
    const std::pair<int, int> previous = m_RegionCellInfo;
    // Different requests can lead to the same layout: asking for 5 while 6 are shown changes
    // nothing and returns 5.
    if (found == previous)
        return region.first;
    m_RegionCellInfo = found;
    LayOut(info, found.first);
    // Observers already read the new count and the new rectangles here, but surplus cells are
    // parked only after this event.
    Notify(EVENT_LAYOUT, static_cast<tuint64>(previous.first), static_cast<tuint64>(found.first), 0);
    ParkCellsFrom(found.first);
    // A selection beyond the new layout falls back to cell 0, while -1 (nothing selected) is kept.
    // The selection event is sent either way.
    SetCurSel(m_nCurSel < found.first ? m_nCurSel : 0);
    NotifyWndSizeChange(before);
    return previous.first;
}

// Switches between the grid and one enlarged cell. The index matters only on the way in; on the
// way back the stored layout is looked up again and laid out. The layout count stays the same
// throughout, so GetRegionCellCount does not show the enlarged state.
bool CVideoDisplayWndManager::SetRegionCellMax(int index)
{
    const std::map<int, QSize> before = RecordSizes();
    if (m_RegionCellInfo.first < 2) {
        NotifyWndSizeChange(before);
        return true;
    }
    if (!m_bRegionCellMaxMode) {
        SingleRegionMax(index);
        m_bRegionCellMaxMode = true;
        m_nRegionCellMaxModeIndex = index;
        Notify(EVENT_CELL_MAX, static_cast<tuint64>(m_RegionCellInfo.first), 1, 0);
    } else {
        m_bRegionCellMaxMode = false;
        m_nRegionCellMaxModeIndex = -1;
        _region_info info;
        GetRegionSplitInfo(m_RegionCellInfo, info);
        LayOut(info, m_RegionCellInfo.first);
        Notify(EVENT_CELL_RESTORE, 1, static_cast<tuint64>(m_RegionCellInfo.first), 0);
        ParkCellsFrom(m_RegionCellInfo.first);
    }
    // The selection keeps its value, but its event goes out again now that the cells have moved.
    SetCurSel(m_nCurSel);
    NotifyWndSizeChange(before);
    return true;
}

// The index is stored without a range check. A value of -1 travels as a tuint64 with all bits set,
// so a receiver has to convert it back to a signed type.
int CVideoDisplayWndManager::SetCurSel(int index)
{
    const int previous = m_nCurSel;
    m_nCurSel = index;
    Notify(EVENT_SELECTION, static_cast<tuint64>(static_cast<tint64>(previous)),
           static_cast<tuint64>(static_cast<tint64>(index)), 0);
    return previous;
}

int CVideoDisplayWndManager::GetIndexByPoint(QPoint point) const
{
    // Only cells of the current layout are searched, in the coordinates of the parent. A point in
    // the gap between two cells gives -1.
    for (int i = 0; i < m_RegionCellInfo.first; ++i) {
        auto it = m_DisplayWndMap.find(i);
        if (it != m_DisplayWndMap.end() && it->second->rect.contains(point))
            return i;
    }
    return -1;
}

void CVideoDisplayWndManager::GetRegionCellRect(int index, QRect& rect) const
{
    auto it = m_DisplayWndMap.find(index);
    rect = it != m_DisplayWndMap.end() ? it->second->rect : QRect();
}

void* CVideoDisplayWndManager::GetWnd(int index) const
{
    CPictureDisplayStatic* wnd = GetCellWidget(index);
    // In Qt, winId() creates the native window if the label has none yet.
    return wnd ? reinterpret_cast<void*>(wnd->winId()) : nullptr;
}

CPictureDisplayStatic* CVideoDisplayWndManager::GetCellWidget(int index) const
{
    auto it = m_DisplayWndMap.find(index);
    return it != m_DisplayWndMap.end() ? it->second->pWnd : nullptr;
}

int CVideoDisplayWndManager::GetIndexByWnd(void* wnd) const
{
    // The attribute is tested first because winId() would otherwise create a native window for
    // each label merely by searching.
    for (const auto& entry : m_DisplayWndMap)
        if (entry.second->pWnd->testAttribute(Qt::WA_WState_Created) &&
            reinterpret_cast<void*>(entry.second->pWnd->winId()) == wnd)
            return entry.first;
    return -1;
}

bool CVideoDisplayWndManager::SetItemData(int index, unsigned int value)
{
    auto it = m_DisplayWndMap.find(index);
    if (it == m_DisplayWndMap.end())
        return false;
    it->second->dwItemData = value;
    return true;
}

unsigned int CVideoDisplayWndManager::GetItemData(int index) const
{
    auto it = m_DisplayWndMap.find(index);
    // 0 is returned both for an unknown cell and for a cell whose value is 0.
    return it != m_DisplayWndMap.end() ? it->second->dwItemData : 0;
}

// Exchanges the contents of two places. With a = 0 and b = 3, the label of cell 0 moves to the
// rectangle of cell 3, then the records trade keys, so index 3 now finds that label together with
// its item data. Each index ends with the rectangle it had before.
bool CVideoDisplayWndManager::SwapFrame(int a, int b)
{
    auto ia = m_DisplayWndMap.find(a);
    auto ib = m_DisplayWndMap.find(b);
    if (ia == m_DisplayWndMap.end() || ib == m_DisplayWndMap.end())
        return true;
    const std::map<int, QSize> before = RecordSizes();
    const QRect rectA = ia->second->rect;
    const QRect rectB = ib->second->rect;
    SetCellRect(a, rectB);
    SetCellRect(b, rectA);
    // Has to run before the records trade keys: afterwards each index has its old size again and
    // no difference would be found.
    NotifyWndSizeChange(before);
    std::swap(ia->second, ib->second);
    // A label's repaint notice names the place it now shows.
    ia->second->pWnd->SetIndex(a);
    ib->second->pWnd->SetIndex(b);
    return true;
}

void CVideoDisplayWndManager::OnSize()
{
    const std::map<int, QSize> before = RecordSizes();
    if (m_bRegionCellMaxMode) {
        SingleRegionMax(m_nRegionCellMaxModeIndex);
    } else {
        _region_info info;
        // A layout from the table maps to itself. Before any layout was set, (0, 0) becomes (1,
        // 0), a single cell filling the area.
        m_RegionCellInfo = GetRegionSplitInfo(m_RegionCellInfo, info);
        LayOut(info, m_RegionCellInfo.first);
        ParkCellsFrom(m_RegionCellInfo.first);
    }
    NotifyWndSizeChange(before);
}

void CVideoDisplayWndManager::SetRegionWndBKColor(QColor color)
{
    const QString sheet =
        QStringLiteral("CPictureDisplayStatic { background-color:rgb(%1,%2,%3); color: rgb(192,193,194); }")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue());
    // Reaches only the labels that exist now; cells made by a later Initial do not get the colour.
    for (auto& entry : m_DisplayWndMap)
        entry.second->pWnd->setStyleSheet(sheet);
}

void CVideoDisplayWndManager::Notify(unsigned int code, tuint64 p1, tuint64 p2, tuint64 p3)
{
    const MV_INTERACTION_DEF::event_notify_param event = {code, nullptr, p1, p2, p3, 0};
    NotifyObserver(event);
}

std::map<int, QSize> CVideoDisplayWndManager::RecordSizes() const
{
    std::map<int, QSize> sizes;
    for (const auto& entry : m_DisplayWndMap)
        sizes[entry.first] = SizeOf(entry.second->rect);
    return sizes;
}

// Compares sizes only, so a cell that moved without being resized sends nothing. Observers run
// inside this loop over the map and must not call Quit from it.
void CVideoDisplayWndManager::NotifyWndSizeChange(const std::map<int, QSize>& before)
{
    for (const auto& entry : m_DisplayWndMap) {
        const QSize now = SizeOf(entry.second->rect);
        auto it = before.find(entry.first);
        if (it == before.end() || it->second != now)
            Notify(EVENT_CELL_SIZE, static_cast<tuint64>(entry.first),
                   static_cast<tuint64>(now.width()), static_cast<tuint64>(now.height()));
    }
}

void CVideoDisplayWndManager::SetCellRect(int index, const QRect& rect)
{
    // Unknown indexes are ignored, and LayOut relies on this: the layout of 6 has nine places even
    // when only six cells were made.
    auto it = m_DisplayWndMap.find(index);
    if (it == m_DisplayWndMap.end())
        return;
    it->second->rect = rect;
    it->second->pWnd->setGeometry(rect);
    it->second->pWnd->update();
}

void CVideoDisplayWndManager::LayOut(const _region_info& info, int count)
{
    (void)count;
    if (!m_pParentWnd || info.nRows <= 0 || info.nCols <= 0)
        return;
    const int width = m_pParentWnd->width();
    const int height = m_pParentWnd->height();
    if (width < 1 || height < 1)
        return;
    // One pixel is kept free at each outer edge, and the remainder goes to the first columns and
    // rows one pixel each. With a width of 802 and 3 columns, cw is 266 and rw is 2, so the slots
    // are 267, 267 and 266 wide and start at 1, 268 and 535.
    const int cw = (width - 2) / info.nCols, rw = (width - 2) % info.nCols;
    const int ch = (height - 2) / info.nRows, rh = (height - 2) % info.nRows;
    std::vector<QRect> places(static_cast<size_t>(info.nRows * info.nCols));
    for (int r = 0; r < info.nRows; ++r) {
        const int y = 1 + r * ch + std::min(r, rh);
        const int h = r < rh ? ch + 1 : ch;
        for (int c = 0; c < info.nCols; ++c) {
            const int x = 1 + c * cw + std::min(c, rw);
            const int w = c < rw ? cw + 1 : cw;
            // Each slot loses a pixel on every side, which leaves two pixels between neighbouring
            // cells.
            places[static_cast<size_t>(r * info.nCols + c)] = QRect(x + 1, y + 1, w - 2, h - 2);
        }
    }
    for (size_t p = 0; p < places.size(); ++p)
        SetCellRect(static_cast<int>(p), places[p]);
    if (info.Blocks.empty() || info.Blocks.front().empty())
        return;
    // The block takes the number of its first position, and its corners come from the smallest and
    // largest positions, so the set must describe a filled rectangle. Only the first block of the
    // list is used.
    const std::set<int>& block = info.Blocks.front();
    const int first = *block.begin();
    const int last = *block.rbegin();
    if (last >= static_cast<int>(places.size()))
        return;
    const QRect& a = places[static_cast<size_t>(first)];
    const QRect& b = places[static_cast<size_t>(last)];
    const QRect merged(a.topLeft(), QPoint(b.right() - 1, b.bottom() - 1));
    SetCellRect(first, merged);
    // The places outside the block are renumbered without gaps. For 6 cells the block is cell 0,
    // and places 2, 5, 6, 7 and 8 go to cells 1 to 5. Cells 6 to 8 keep their plain places until
    // the caller parks them.
    int target = first + 1;
    for (int p = first + 1; p < static_cast<int>(places.size()); ++p) {
        if (places[static_cast<size_t>(p)].intersects(merged))
            continue;
        SetCellRect(target++, places[static_cast<size_t>(p)]);
    }
}

// Parked cells are not hidden but reduced to one pixel in the corner, so a later layout only has
// to give them a new rectangle. Without a usable parent size nothing moves, as in LayOut.
void CVideoDisplayWndManager::ParkCellsFrom(int first)
{
    if (!m_pParentWnd || m_pParentWnd->width() < 1 || m_pParentWnd->height() < 1)
        return;
    for (auto it = m_DisplayWndMap.lower_bound(first); it != m_DisplayWndMap.end(); ++it)
        SetCellRect(it->first, QRect(0, 0, 1, 1));
}

void CVideoDisplayWndManager::SingleRegionMax(int index)
{
    if (!m_pParentWnd || m_pParentWnd->width() < 1 || m_pParentWnd->height() < 1)
        return;
    // Parks the whole grid first, so the index must be that of an existing cell or nothing is left
    // enlarged.
    ParkCellsFrom(0);
    SetCellRect(index, m_pParentWnd->rect().adjusted(2, 2, -2, -2));
}
