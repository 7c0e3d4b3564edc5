// The window of one live cell: a plain top-level X11 window on the caller's connection, handed to a
// play port as its view, with read-back of what reached the screen.
#pragma once

#include <cstdint>
#include <vector>

class CRoadWindow
{
public:
    // What a read-back saw; pixels are 0xRRGGBB, rows from the top.
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;

        // Pixels still in the background colour (not drawn).
        long Background() const;
        // Pixels whose colour differs from the other picture's by more than a step of noise.
        long Changed(const Picture& other) const;
        // Mean of each colour channel.
        void Mean(double& r, double& g, double& b) const;
    };

    // Where this colour shows, nothing was drawn yet: an odd shade that neither the display's black
    // borders nor the saturated colours of test patterns produce.
    static constexpr std::uint32_t BACKGROUND = 0x11E95B;

    // display: an open Xlib connection (Display*) that outlives the window.
    CRoadWindow(void* display, int x, int y, int width, int height);
    ~CRoadWindow();
    CRoadWindow(const CRoadWindow&) = delete;
    CRoadWindow& operator=(const CRoadWindow&) = delete;

    // The native window as a play port takes it.
    void* View() const;
    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }

    // The window's content now; empty when it cannot be read.
    Picture Read() const;

private:
    void* m_pDisplay;
    unsigned long m_window;
    int m_iWidth;
    int m_iHeight;
};
