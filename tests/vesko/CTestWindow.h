// An X11 window for display tests, on a connection of the test's own: the library draws into
// it, the test reads back what reached the screen.
#pragma once

#include <cstdint>
#include <vector>

class CTestWindow
{
public:
    struct Rgb {
        int r, g, b;
    };
    // The background: a colour that pictures hardly hold, so "not yet drawn" shows.
    static constexpr Rgb BACKGROUND = {0x13, 0x57, 0x9B};

    // Needs DISPLAY; IsOpen tells. A nested window lies in a parent window of its size, as a
    // cell lies in the page that holds it.
    CTestWindow(int width, int height, bool nested = false);
    ~CTestWindow();
    CTestWindow(const CTestWindow&) = delete;
    CTestWindow& operator=(const CTestWindow&) = delete;

    bool IsOpen() const { return m_pDisplay != nullptr; }
    void* View() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(m_window)); }
    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }

    // Paints the window with the background again.
    void Clear();
    // Maps or unmaps the window itself, or the parent of a nested one.
    void Show(bool shown);
    void ShowParent(bool shown);
    // Reads the window until (almost) no background is left: the whole frame arrived. False
    // when it never does.
    bool WaitDrawn();
    // Of the last read; rows from the top.
    Rgb Pixel(int x, int y) const;

private:
    bool Read();

    void* m_pDisplay;
    unsigned long m_parent; // 0 unless nested
    unsigned long m_window;
    int m_iWidth;
    int m_iHeight;
    std::vector<Rgb> m_pixels;
};
