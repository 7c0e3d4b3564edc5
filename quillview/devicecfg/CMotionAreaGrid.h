// The motion detection grid of a channel as the page edits it: columns and rows, the cells
// marked in the player's 128-word area record, and the cell rectangles over a picture.
// Rows start on a new word each and take ceil(width / 32) words; nothing is read or written
// past the record's 128 words, and the cell loops visit only the cells the record holds (a
// device may announce any size).
#pragma once

#include "shell/MV_INTERACTION_DEF.h"

#include <QRect>
#include <QtGlobal>

#include <list>

class CMotionAreaGrid
{
public:
    static constexpr int AREA_WORDS = 128;

    CMotionAreaGrid();

    // Whether every cell of a grid of that many columns and rows has its bit in the record
    // (an empty grid does).
    static bool Fits(int width, int height);

    // Zeroes the whole record.
    void Reset();
    void SetSize(int width, int height);
    int Width() const { return static_cast<int>(m_Info.dwWidth); }
    int Height() const { return static_cast<int>(m_Info.dwHeight); }
    void SetSensitivity(int value) { m_Info.dwSensitivity = static_cast<tuint32>(value); }

    // The document's items in order, one word each from word 0; items past the record are
    // ignored.
    void LoadItems(const std::list<quint32>& items);
    // One item per row, the first height words (no more than the record holds).
    std::list<quint32> SaveItems() const;

    bool Cell(int row, int column) const;
    void SetCell(int row, int column, bool on);
    void SelectAll();
    void Reverse();
    void Clear();

    // The cell's rectangle over a picture whose corners are topLeft and bottomRight: the
    // picture is divided into width x height parts of floating-point size, each cell taking
    // the truncated size from its truncated corner.
    QRect CellRect(const QPoint& topLeft, const QPoint& bottomRight, int row, int column) const;
    // Sets (add) or clears every cell whose rectangle meets the drag; the others keep their
    // state. True when a cell changed.
    bool Paint(const QPoint& topLeft, const QPoint& bottomRight, const QRect& drag, bool add);

    const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO& Info() const { return m_Info; }

private:
    int WordsPerRow() const;
    // The rows, and the columns of each, whose cells lie within the record.
    int RowsInRecord() const;
    int ColumnsInRecord() const;
    // The word of a cell, -1 for a cell outside the grid or past the record.
    int WordIndex(int row, int column) const;

    MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO m_Info;
};
