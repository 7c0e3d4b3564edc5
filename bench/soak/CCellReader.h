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

    bool IsOpen() const { return m_pDisplay != nullptr; }
    // One reading of every cell, in the order given: true for a cell that shows a picture. A
    // window that cannot be read (unmapped, gone) shows none.
    std::vector<bool> Read();

private:
    bool ShowsPicture(unsigned long window);

    _XDisplay* m_pDisplay;
    std::vector<unsigned long> m_Windows;
};
