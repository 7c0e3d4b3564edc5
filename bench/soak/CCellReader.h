// The live view's cells as the X server shows them, read over a connection of its own (so the
// client's GUI thread does no work for it): a cell shows a picture when its inside has many
// colours and little of the cells' dark background.
#pragma once

#include <vector>

// Xlib's display, declared here so that its macros stay out of the files that include this.
struct _XDisplay;

class CCellReader
{
public:
    explicit CCellReader(std::vector<unsigned long> windows);
    ~CCellReader();
    CCellReader(const CCellReader&) = delete;
    CCellReader& operator=(const CCellReader&) = delete;

    struct Cell {
        bool picture = false;  // many colours, little background
        unsigned long long sum = 0; // of its pixels, to tell a moving picture from a still one
    };

    bool IsOpen() const { return m_pDisplay != nullptr; }
    // One reading of every cell, in the order given. A window that cannot be read (unmapped,
    // gone) shows no picture.
    std::vector<Cell> Read();
    // Cells that show a picture that changed between two readings (a still picture is the last
    // one of a stream that ended).
    static int Moving(const std::vector<Cell>& before, const std::vector<Cell>& after);

private:
    Cell ReadCell(unsigned long window);

    _XDisplay* m_pDisplay;
    std::vector<unsigned long> m_Windows;
};
