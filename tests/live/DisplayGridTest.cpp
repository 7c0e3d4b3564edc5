// The display cell grid: the layout table, the geometry of a split, the merged blocks, the
// events of splitting, enlarging, selecting and swapping, and layouts larger than the cells.
#include "CPictureDisplayStatic.h"
#include "CVideoDisplayWndManager.h"
#include "CPictureDisplayStatic.h"
#include "LiveTestSupport.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace live_test;
using Event = MV_INTERACTION_DEF::event_notify_param;

namespace {

class DisplayGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application();
        m_parent.reset(new QWidget);
        // A border of one pixel on each side leaves 640 by 480, which divides evenly into two
        // columns of 320 and two rows of 240.
        m_parent->resize(642, 482);
        m_grid.reset(new CVideoDisplayWndManager);
        m_grid->Initial(m_parent.get(), 100);
        m_grid->AddObserver(&m_log);
    }
    void TearDown() override
    {
        // The grid knows the log and the parent by plain pointers, so the log is taken out first
        // and the grid destroyed before the parent.
        m_grid->DeleteObserver(&m_log);
        m_grid.reset();
        m_parent.reset();
    }
    // A cell number outside the grid leaves the rectangle as it was made here, so the result is
    // null.
    QRect Rect(int cell)
    {
        QRect r;
        m_grid->GetRegionCellRect(cell, r);
        return r;
    }
    // "code:p1:p2:p3" for each event since the last call.
    std::vector<std::string> Take()
    {
        // The parameters are cast to a signed type, so "no cell" reads -1 and not a huge unsigned
        // number, as in "260:-1:-1:0".
        std::vector<std::string> out;
        for (const Event& e : m_log.Events())
            out.push_back(std::to_string(e.dwEvent) + ":" +
                          std::to_string(static_cast<long long>(e.ullParam1)) + ":" +
                          std::to_string(static_cast<long long>(e.ullParam2)) + ":" +
                          std::to_string(static_cast<long long>(e.ullParam3)));
        // Emptying the log makes each call report what happened since the one before. Tests also
        // call Take just to drop the events of their preparation.
        m_log.Clear();
        return out;
    }

    std::unique_ptr<QWidget> m_parent;
    std::unique_ptr<CVideoDisplayWndManager> m_grid;
    CEventLog m_log;
};

// The blockCells places merged into one cell, or 0 for a plain grid. It follows that cells = rows
// * cols - (blockCells - 1): the layout of 6 is 3 * 3 - 3.
struct LayoutCase {
    int cells, rows, cols, blockCells;
};
// Sorted by the number of cells, because the table test walks this list and the table side by
// side. A new layout must go in at its place in both.
const LayoutCase kLayouts[] = {
    {1, 1, 1, 0},    {4, 2, 2, 0},    {6, 3, 3, 4},    {8, 4, 4, 9},     {9, 3, 3, 0},
    {10, 5, 5, 16},  {13, 4, 4, 4},   {16, 4, 4, 0},   {17, 5, 5, 9},    {21, 6, 6, 16},
    {25, 5, 5, 0},   {33, 6, 6, 4},   {36, 6, 6, 0},   {41, 7, 7, 9},    {49, 7, 7, 0},
    {57, 8, 8, 8},   {61, 8, 8, 4},   {64, 8, 8, 0},   {73, 9, 9, 9},    {81, 9, 9, 0},
    {85, 10, 10, 16}, {90, 9, 10, 0}, {97, 10, 10, 4}, {100, 10, 10, 0}, {102, 10, 11, 9},
    {110, 10, 11, 0}, {121, 11, 11, 0}, {132, 11, 12, 0},
};

} // namespace

TEST_F(DisplayGridTest, TableHoldsTheTwentyEightLayoutsInOrder)
{
    const auto& table = CVideoDisplayWndManager::RegionTable();
    ASSERT_EQ(28u, table.size());
    auto it = table.begin();
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.cells);
        // Stops the test before an iterator at the end of the table is read.
        ASSERT_NE(table.end(), it);
        EXPECT_EQ(c.cells, it->first.first);
        EXPECT_EQ(int(CVideoDisplayWndManager::REGULAR_MODE), it->first.second);
        EXPECT_EQ(c.rows, it->second.nRows);
        EXPECT_EQ(c.cols, it->second.nCols);
        const size_t block = it->second.Blocks.empty() ? 0 : it->second.Blocks.front().size();
        EXPECT_EQ(size_t(c.blockCells), block);
        // Ties the columns together, for example 57 = 8 * 8 - 7 with a block of 8. It counts one
        // merged block per layout.
        EXPECT_EQ(c.cells, c.rows * c.cols - (block ? int(block) - 1 : 0));
        ++it;
    }
}

TEST_F(DisplayGridTest, LookupGoesUpToTheNextLayout)
{
    // A request between two layouts takes the larger one, so 11 gives 13. Anything below 1 gives
    // 1, and anything above 132 stays at 132.
    const struct {
        int request, cells;
    } cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 4}, {5, 6}, {7, 8}, {11, 13}, {14, 16},
                 {37, 41}, {98, 100}, {101, 102}, {131, 132}, {132, 132}, {500, 132}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        CVideoDisplayWndManager::_region_info info;
        const auto key = CVideoDisplayWndManager::GetRegionSplitInfo(
            {c.request, CVideoDisplayWndManager::REGULAR_MODE}, info);
        EXPECT_EQ(c.cells, key.first);
    }
    // A mode the table lacks gives one cell.
    CVideoDisplayWndManager::_region_info info;
    // Nine cells exist in the regular mode, so it is the unknown mode 7 and not the count that
    // leads to the single cell.
    EXPECT_EQ(1, CVideoDisplayWndManager::GetRegionSplitInfo({9, 7}, info).first);
    EXPECT_EQ(1, info.nRows * info.nCols);
}

TEST_F(DisplayGridTest, FourCellsOf642By482)
{
    m_grid->SetRegionCellCount(4);
    // Columns start at 1 and 321 and are 320 wide. A cell begins one pixel further in and is two
    // pixels smaller, which gives 2 and 318, and 322 for the second column.
    EXPECT_EQ(QRect(2, 2, 318, 238), Rect(0));
    EXPECT_EQ(QRect(322, 2, 318, 238), Rect(1));
    EXPECT_EQ(QRect(2, 242, 318, 238), Rect(2));
    EXPECT_EQ(QRect(322, 242, 318, 238), Rect(3));
    // The widget itself must stand where the grid says it does.
    EXPECT_EQ(QRect(322, 242, 318, 238), m_grid->GetCellWidget(3)->geometry());
    // Parked cells and hit tests.
    EXPECT_EQ(QRect(0, 0, 1, 1), Rect(4));
    EXPECT_EQ(0, m_grid->GetIndexByPoint(QPoint(2, 2)));
    // The last pixel that belongs to cell 0: 2 + 318 - 1 = 319 across and 2 + 238 - 1 = 239 down.
    EXPECT_EQ(0, m_grid->GetIndexByPoint(QPoint(319, 239)));
    EXPECT_EQ(-1, m_grid->GetIndexByPoint(QPoint(320, 100))); // the gap
    EXPECT_EQ(3, m_grid->GetIndexByPoint(QPoint(639, 479)));
    EXPECT_EQ(-1, m_grid->GetIndexByPoint(QPoint(0, 0)));     // a parked cell is never found
}

TEST_F(DisplayGridTest, LeftoverPixelsGoToTheFirstColumnsAndRows)
{
    m_parent->resize(645, 484); // 643 / 3 = 214 rest 1; 482 / 3 = 160 rest 2
    m_grid->SetRegionCellCount(9);
    // The first column takes the spare pixel and is 215 wide, so its cell is 213 and the next
    // column begins at 216. The first two rows take one spare pixel each: 161, 161 and 160 give
    // heights 159, 159 and 158.
    EXPECT_EQ(QRect(2, 2, 213, 159), Rect(0));
    EXPECT_EQ(QRect(217, 2, 212, 159), Rect(1));
    EXPECT_EQ(QRect(431, 2, 212, 159), Rect(2));
    EXPECT_EQ(QRect(2, 163, 213, 159), Rect(3));
    EXPECT_EQ(QRect(2, 324, 213, 158), Rect(6));
}

TEST_F(DisplayGridTest, EveryLayoutCoversTheAreaWithoutOverlap)
{
    for (const LayoutCase& c : kLayouts) {
        // The fixture's grid has 100 cells, so larger layouts would be replaced by a smaller one
        // and the count below would not match.
        if (c.cells > 100)
            continue;
        SCOPED_TRACE(c.cells);
        m_grid->SetRegionCellCount(c.cells);
        ASSERT_EQ(c.cells, m_grid->GetRegionCellCount());
        long area = 0;
        for (int i = 0; i < c.cells; ++i) {
            const QRect r = Rect(i);
            ASSERT_TRUE(m_parent->rect().contains(r)) << i;
            // A parked cell is 1 by 1, so this also proves that every cell of the layout was given
            // a place.
            ASSERT_GT(r.width(), 1) << i;
            for (int j = 0; j < i; ++j)
                ASSERT_FALSE(r.intersects(Rect(j))) << i << " meets " << j;
            area += long(r.width()) * r.height();
            // Numbered row by row by their top-left corners.
            if (i > 0) {
                const QRect p = Rect(i - 1);
                EXPECT_TRUE(r.top() > p.top() || (r.top() == p.top() && r.left() > p.left())) << i;
            }
        }
        // Cells, gaps and the merged block's trimmed pixel line cover nearly all of it.
        EXPECT_GT(area, long(640 * 480) * 6 / 10);
    }
}

TEST_F(DisplayGridTest, SixCellsMergeTheTopLeftTwoByTwo)
{
    // The four places at the top left become cell 0. Cells 1 and 2 stand to its right in the first
    // and second row, and 3 to 5 fill the bottom row.
    m_grid->SetRegionCellCount(6);
    // 640 / 3 = 213 rest 1, 480 / 3 = 160: columns at 1, 215, 428; rows at 1, 161, 321.
    EXPECT_EQ(QRect(QPoint(2, 2), QPoint(426 - 1, 319 - 1)), Rect(0));
    // The third column starts at 428 and is 213 wide, hence 429 and 211. The merged cell is 424 by
    // 317, one pixel less each way than its 427 by 320 area with the usual two taken off.
    EXPECT_EQ(QRect(429, 2, 211, 158), Rect(1));
    EXPECT_EQ(QRect(429, 162, 211, 158), Rect(2));
    EXPECT_EQ(QRect(2, 322, 212, 158), Rect(3));
    EXPECT_EQ(QRect(216, 322, 211, 158), Rect(4));
    EXPECT_EQ(QRect(429, 322, 211, 158), Rect(5));
}

TEST_F(DisplayGridTest, FirstSplitSendsLayoutSelectionAndSizes)
{
    m_grid->SetRegionCellCount(4);
    const std::vector<std::string> events = Take();
    // Checked before the events are read by position: one for the layout, one for the selection
    // and one for the size of each of the 100 cells.
    ASSERT_GE(events.size(), 2u + 100u);
    // The old count comes first and the new one second: from no cells to 4.
    EXPECT_EQ("257:0:4:0", events[0]);
    EXPECT_EQ("260:-1:-1:0", events[1]);
    EXPECT_EQ("261:0:318:238", events[2]);
    // Cell n stands at position n + 2, because two events come before the sizes.
    EXPECT_EQ("261:3:318:238", events[5]);
    // Cells outside the layout are reported too, with the 1 by 1 size of a parked cell.
    EXPECT_EQ("261:4:1:1", events[6]);
    EXPECT_EQ("261:99:1:1", events.back());
    EXPECT_EQ(102u, events.size());
}

TEST_F(DisplayGridTest, RequestsThatMapToTheLayoutInForceChangeNothing)
{
    m_grid->SetRegionCellCount(5);
    EXPECT_EQ(6, m_grid->GetRegionCellCount());
    Take();
    EXPECT_EQ(6, m_grid->SetRegionCellCount(6));
    // The call returns the number asked for and not the layout in force, which is still 6 cells.
    // Use GetRegionCellCount to learn the layout.
    EXPECT_EQ(5, m_grid->SetRegionCellCount(5));
    EXPECT_TRUE(Take().empty());
}

TEST_F(DisplayGridTest, SplitsLargerThanTheCellsGetTheLargestLayoutThatFits)
{
    m_grid->SetRegionCellCount(102);
    EXPECT_EQ(100, m_grid->GetRegionCellCount());
    // Goes back to 4 in between, so that 132 has to lay out 100 cells anew and cannot pass by
    // leaving them as they were.
    m_grid->SetRegionCellCount(4);
    m_grid->SetRegionCellCount(132);
    EXPECT_EQ(100, m_grid->GetRegionCellCount());

    QWidget small;
    small.resize(300, 300);
    CVideoDisplayWndManager grid;
    grid.Initial(&small, 25);
    for (int request : {26, 36, 100}) {
        grid.SetRegionCellCount(request);
        EXPECT_EQ(25, grid.GetRegionCellCount()) << request;
    }
    // What has to fit is the number of cells, not of places: 21 cells are within 25 although the
    // layout is 6 by 6.
    grid.SetRegionCellCount(21);
    EXPECT_EQ(21, grid.GetRegionCellCount()); // 36 places, 21 cells: fits
    for (int i = 0; i < 21; ++i) {
        QRect r;
        grid.GetRegionCellRect(i, r);
        EXPECT_GT(r.width(), 1) << i;
    }
}

TEST_F(DisplayGridTest, SelectionSurvivesLargerLayoutsAndResetsOnSmallerOnes)
{
    m_grid->SetRegionCellCount(4);
    Take();
    // Returns the selection before the call, here none. Cell 7 is parked in a split of 4 and can
    // be selected all the same.
    EXPECT_EQ(-1, m_grid->SetCurSel(7));
    EXPECT_EQ(std::vector<std::string>{"260:-1:7:0"}, Take());
    m_grid->SetRegionCellCount(9);
    EXPECT_EQ(7, m_grid->GetCurSel());
    m_grid->SetRegionCellCount(4);
    // Cell 7 is outside a split of 4, so the selection falls back to cell 0 and not to none.
    EXPECT_EQ(0, m_grid->GetCurSel());
}

TEST_F(DisplayGridTest, EnlargingAndRestoringACell)
{
    m_grid->SetRegionCellCount(16);
    m_grid->SetCurSel(5);
    const QRect before = Rect(5);
    Take();
    // The call works as a switch: the first one enlarges the cell, and the same call further down
    // restores the split.
    m_grid->SetRegionCellMax(5);
    EXPECT_TRUE(m_grid->IsRegionCellMaxMode());
    EXPECT_EQ(5, m_grid->GetRegionCellMaxIndex());
    // The whole inner area of 640 by 480 less the usual two pixels. The other cells are parked
    // meanwhile.
    EXPECT_EQ(QRect(2, 2, 638, 478), Rect(5));
    EXPECT_EQ(QRect(0, 0, 1, 1), Rect(0));
    EXPECT_EQ(5, m_grid->GetIndexByPoint(QPoint(300, 300)));
    std::vector<std::string> events = Take();
    ASSERT_GE(events.size(), 3u);
    // Enlarging goes from 16 cells to 1, and restoring reports the way back with code 259 as 1 to
    // 16.
    EXPECT_EQ("258:16:1:0", events[0]);
    EXPECT_EQ("260:5:5:0", events[1]);

    m_grid->SetRegionCellMax(5);
    EXPECT_FALSE(m_grid->IsRegionCellMaxMode());
    EXPECT_EQ(-1, m_grid->GetRegionCellMaxIndex());
    EXPECT_EQ(before, Rect(5));
    events = Take();
    EXPECT_EQ("259:1:16:0", events[0]);

    // Changing the split while enlarged restores first.
    m_grid->SetRegionCellMax(2);
    Take();
    m_grid->SetRegionCellCount(4);
    events = Take();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ("259:1:16:0", events[0]);
    // Searched for and not read by position, because other events of the restoring may come in
    // between. The old count is 16 and not 1, so the restoring was complete before the split.
    EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "257:16:4:0"));
    EXPECT_FALSE(m_grid->IsRegionCellMaxMode());
    // Asking for the split in force while enlarged only restores.
    m_grid->SetRegionCellMax(1);
    Take();
    // A request for 3 maps to the 4 cells in force, so there is nothing to split and no event with
    // code 257 may follow.
    m_grid->SetRegionCellCount(3);
    events = Take();
    EXPECT_EQ("259:1:4:0", events[0]);
    EXPECT_EQ(events.end(), std::find_if(events.begin(), events.end(), [](const std::string& e) {
                  return e.rfind("257:", 0) == 0;
              }));
}

TEST_F(DisplayGridTest, SwapExchangesPlacesAndItemDataAndReportsSizesFirst)
{
    // Six cells are used because cells 0 and 3 differ in size, 424 by 317 against 212 by 158, so a
    // swap shows in the notices and rectangles.
    m_grid->SetRegionCellCount(6);
    m_grid->SetItemData(0, 901);
    m_grid->SetItemData(3, 903);
    CPictureDisplayStatic* big = m_grid->GetCellWidget(0);
    CPictureDisplayStatic* small = m_grid->GetCellWidget(3);
    const QRect bigRect = Rect(0), smallRect = Rect(3);
    Take();
    EXPECT_TRUE(m_grid->SwapFrame(0, 3));
    // The notices name the cells that moved, before the index changed.
    const std::vector<std::string> events = Take();
    // Two notices and no more: a swap reports no layout and no selection event.
    ASSERT_EQ(2u, events.size());
    // Carries the old number with the new size: the widget that was cell 0 is now as small as cell
    // 3 was.
    EXPECT_EQ("261:0:" + std::to_string(smallRect.width()) + ":" + std::to_string(smallRect.height()),
              events[0]);
    EXPECT_EQ("261:3:" + std::to_string(bigRect.width()) + ":" + std::to_string(bigRect.height()),
              events[1]);
    // Index 0 still names the big place, now showing what was at 3.
    EXPECT_EQ(bigRect, Rect(0));
    EXPECT_EQ(smallRect, Rect(3));
    // The item data travels with its widget, so after the swap index 0 gives the data set for cell
    // 3.
    EXPECT_EQ(903u, m_grid->GetItemData(0));
    EXPECT_EQ(901u, m_grid->GetItemData(3));
    EXPECT_EQ(small, m_grid->GetCellWidget(0));
    EXPECT_EQ(big, m_grid->GetCellWidget(3));
    // Their repaint notices name the places they show now.
    EXPECT_EQ(0, small->GetIndex());
    EXPECT_EQ(3, big->GetIndex());
    // The number, the place and the widget must agree again after the swap, which the checks on
    // GetIndex and on this geometry cover.
    EXPECT_EQ(bigRect, small->geometry());
}

TEST_F(DisplayGridTest, MissingCellsAndAnEmptyParent)
{
    EXPECT_EQ(0, m_grid->GetRegionCellCount());
    EXPECT_EQ(-1, m_grid->GetIndexByPoint(QPoint(5, 5)));
    // The grid has cells 0 to 99, so 100 is the first number outside and -1 the last one before.
    // Both are answered with false, 0 or null.
    EXPECT_FALSE(m_grid->SetItemData(100, 1));
    EXPECT_EQ(0u, m_grid->GetItemData(-1));
    EXPECT_EQ(nullptr, m_grid->GetWnd(100));
    EXPECT_TRUE(Rect(100).isNull());

    QWidget empty;
    empty.resize(0, 0);
    CVideoDisplayWndManager grid;
    grid.Initial(&empty, 4);
    // A parent without area does not refuse the split: the count becomes 4, but the rectangles
    // stay null.
    grid.SetRegionCellCount(4);
    EXPECT_EQ(4, grid.GetRegionCellCount());
    QRect r;
    grid.GetRegionCellRect(0, r);
    EXPECT_TRUE(r.isNull());
}

TEST_F(DisplayGridTest, ResizeRelaysWithoutLayoutEvents)
{
    m_grid->SetRegionCellCount(4);
    Take();
    m_parent->resize(402, 302);
    // Called by the test itself after the resize. The expected cell follows the usual sum: 400 / 2
    // - 2 = 198 and 300 / 2 - 2 = 148.
    m_grid->OnSize();
    EXPECT_EQ(QRect(2, 2, 198, 148), Rect(0));
    // Sizes are the one kind of event a resize may send; a layout or selection event would not
    // begin with "261:".
    for (const std::string& e : Take())
        EXPECT_EQ(0u, e.rfind("261:", 0)) << e;
    // Before the first split a resize lays out one cell over the area.
    CVideoDisplayWndManager fresh;
    QWidget parent;
    parent.resize(100, 80);
    fresh.Initial(&parent, 4);
    fresh.OnSize();
    EXPECT_EQ(1, fresh.GetRegionCellCount());
    QRect r;
    fresh.GetRegionCellRect(0, r);
    // One cell over the whole parent: 100 and 80 less the border of 2 and the cell's own 2 give 96
    // and 76.
    EXPECT_EQ(QRect(2, 2, 96, 76), r);
}

TEST_F(DisplayGridTest, CellsCarryTheBackgroundStyle)
{
    // Set before any split, so cell 42 is still without a place and must get the style all the
    // same.
    m_grid->SetRegionWndBKColor(QColor(20, 25, 30));
    EXPECT_EQ(QStringLiteral("CPictureDisplayStatic { background-color:rgb(20,25,30); color: "
                             "rgb(192,193,194); }"),
              m_grid->GetCellWidget(42)->styleSheet());
    EXPECT_EQ(42, m_grid->GetCellWidget(42)->GetIndex());
}
