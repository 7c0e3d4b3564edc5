/*
 * Edits a motion grid kept as single bits in a fixed array of 32-bit words. The cell methods find
 * their word through WordIndex, which depends on the current width, so SetSize has to come before
 * cells are read or changed. SelectAll, Reverse, Clear and Paint walk only the rows RowsInRecord
 * allows and change cells through SetCell.
 */
#include "CMotionAreaGrid.h"

#include <algorithm>
#include <cstring>

CMotionAreaGrid::CMotionAreaGrid()
{
    Reset();
}

bool CMotionAreaGrid::Fits(int width, int height)
{
    if (width <= 0 || height <= 0)
        return true;
    // Rounds up to whole words: 33 columns take 2, so 64 such rows just fit and 65 do not. The
    // wide type keeps the sum and the product from overflowing.
    const long long words = (static_cast<long long>(width) + 31) / 32;
    return words * height <= AREA_WORDS;
}

void CMotionAreaGrid::Reset()
{
    std::memset(&m_Info, 0, sizeof(m_Info));
}

void CMotionAreaGrid::SetSize(int width, int height)
{
    // Only the size changes; the area words keep their bits.
    m_Info.dwWidth = static_cast<tuint32>(width > 0 ? width : 0);
    m_Info.dwHeight = static_cast<tuint32>(height > 0 ? height : 0);
}

int CMotionAreaGrid::WordsPerRow() const
{
    return static_cast<int>((static_cast<long long>(Width()) + 31) / 32);
}

int CMotionAreaGrid::RowsInRecord() const
{
    const int words = WordsPerRow();
    // At 40 columns a row takes 2 words, so 64 of 100 rows are usable. The check on words also
    // prevents a division by zero.
    return words > 0 && words <= AREA_WORDS ? std::min(Height(), AREA_WORDS / words) : 0;
}

int CMotionAreaGrid::ColumnsInRecord() const
{
    return RowsInRecord() > 0 ? Width() : 0;
}

int CMotionAreaGrid::WordIndex(int row, int column) const
{
    if (row < 0 || column < 0 || row >= Height() || column >= Width())
        return -1;
    // In a grid 40 columns wide, row 2, column 35 lies in word 2 x 2 + 1 = 5, at bit 3.
    const long long word = static_cast<long long>(row) * WordsPerRow() + column / 32;
    return word < AREA_WORDS ? static_cast<int>(word) : -1;
}

void CMotionAreaGrid::LoadItems(const std::list<quint32>& items)
{
    // Words after the last item keep their old content; Reset comes first where they must be 0.
    int word = 0;
    for (quint32 item : items) {
        if (word >= AREA_WORDS)
            break;
        m_Info.dwArea[word++] = item;
    }
}

std::list<quint32> CMotionAreaGrid::SaveItems() const
{
    std::list<quint32> items;
    for (int row = 0; row < Height() && row < AREA_WORDS; ++row)
        items.push_back(m_Info.dwArea[row]);
    return items;
}

bool CMotionAreaGrid::Cell(int row, int column) const
{
    const int word = WordIndex(row, column);
    return word >= 0 && ((m_Info.dwArea[word] >> (column % 32)) & 1u) != 0;
}

void CMotionAreaGrid::SetCell(int row, int column, bool on)
{
    const int word = WordIndex(row, column);
    if (word < 0)
        return;
    const tuint32 bit = 1u << (column % 32);
    m_Info.dwArea[word] = on ? (m_Info.dwArea[word] | bit) : (m_Info.dwArea[word] & ~bit);
}

void CMotionAreaGrid::SelectAll()
{
    const int rows = RowsInRecord(), columns = ColumnsInRecord();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            SetCell(r, c, true);
}

void CMotionAreaGrid::Reverse()
{
    const int rows = RowsInRecord(), columns = ColumnsInRecord();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            SetCell(r, c, !Cell(r, c));
}

void CMotionAreaGrid::Clear()
{
    const int rows = RowsInRecord(), columns = ColumnsInRecord();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            SetCell(r, c, false);
}

QRect CMotionAreaGrid::CellRect(const QPoint& topLeft, const QPoint& bottomRight, int row, int column) const
{
    if (Width() <= 0 || Height() <= 0)
        return QRect();
    // With 8 columns over 100 pixels a cell is 12.5 wide: column 1 covers 12 to 23 and column 2
    // starts at 25. The - 1 is there because a QRect made from two points includes both.
    const double cellWidth = static_cast<double>(bottomRight.x() - topLeft.x()) / Width();
    const double cellHeight = static_cast<double>(bottomRight.y() - topLeft.y()) / Height();
    const int left = static_cast<int>(topLeft.x() + column * cellWidth);
    const int top = static_cast<int>(topLeft.y() + row * cellHeight);
    const int right = left + static_cast<int>(cellWidth) - 1;
    const int bottom = top + static_cast<int>(cellHeight) - 1;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool CMotionAreaGrid::Paint(const QPoint& topLeft, const QPoint& bottomRight, const QRect& drag, bool add)
{
    bool changed = false;
    const int rows = RowsInRecord(), columns = ColumnsInRecord();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Cells already in the wanted state are skipped, so the result reports real changes
            // only.
            if (!CellRect(topLeft, bottomRight, r, c).intersects(drag) || Cell(r, c) == add)
                continue;
            SetCell(r, c, add);
            changed = true;
        }
    }
    return changed;
}
