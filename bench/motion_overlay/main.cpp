// motion_overlay_bench: the cost of the motion grid on the live view. Each cell is an X11
// window shown by a port of the display, with a live player's draw call-back on it, as on the
// live page; this thread runs the display's clock ticks, so it is the drawing thread and a tick
// draws every cell once (picture, the player's drawing, buffer swap).
//
// For 1 and 16 cells it prints the drawing time per frame with every cell of a 22 x 18 grid
// marked, beside the same frames drawn by players without a grid, measured in the same run
// (the two alternate in blocks). Each run's figures and the median of the runs. --frames is
// the number of frames each cell draws for one figure.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" motion_overlay_bench [--frames N] [--runs R]
//                                                                  [--cells 1,16]
#include "BenchStats.h"
#include "CDecodeFrame.h"
#include "CMySingleLock.h"
#include "CQlu_RealStreamPlay.h"
#include "CVideoPlayManager.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

const int kPictureWidth = 704;
const int kPictureHeight = 576;
const unsigned kYV12 = 0x32315659;
// The area of the live view the cells share.
const int kViewWidth = 1600;
const int kViewHeight = 900;
const unsigned kGridColumns = 22;
const unsigned kGridRows = 18;

// A live player whose window is set without a stream: the bench draws its ports itself.
class CBenchPlayer : public CQlu_RealStreamPlay
{
public:
    explicit CBenchPlayer(void* window)
    {
        CMySingleLock guard(&m_PlayerLock);
        m_pWindow = window;
    }
};

// The player's own draw call-back does this after its state-text bookkeeping.
std::atomic<long> g_drawFailures(0);
void DrawPlayer(int, void* dc, void* user)
{
    if (!static_cast<CBenchPlayer*>(user)->DrawMotion(dc))
        ++g_drawFailures;
}

MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO FullGrid()
{
    MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO grid;
    std::memset(&grid, 0, sizeof(grid));
    grid.dwWidth = kGridColumns;
    grid.dwHeight = kGridRows;
    for (unsigned row = 0; row < kGridRows; ++row)
        grid.dwArea[row] = (1u << kGridColumns) - 1; // one word a row
    return grid;
}

// A YV12 picture with a gradient that moves with phase.
CDecodeFrame* Picture(int phase)
{
    const int luma = kPictureWidth * kPictureHeight;
    CDecodeFrame* frame = new CDecodeFrame(nullptr, luma * 3 / 2);
    unsigned char* y = frame->m_pData;
    for (int r = 0; r < kPictureHeight; ++r)
        for (int c = 0; c < kPictureWidth; ++c)
            y[r * kPictureWidth + c] = static_cast<unsigned char>((r + c + phase * 37) & 0xFF);
    std::memset(y + luma, 128, static_cast<size_t>(luma / 2));
    frame->m_dwKind = DECODE_FRAME_PICTURE;
    frame->m_bitmap.biSize = 40;
    frame->m_bitmap.biWidth = kPictureWidth;
    frame->m_bitmap.biHeight = kPictureHeight;
    frame->m_bitmap.biBitCount = 12;
    frame->m_bitmap.biCompression = kYV12;
    frame->m_bitmap.biSizeImage = static_cast<unsigned>(luma * 3 / 2);
    return frame;
}

// The cells of the live view: one X11 window each, one port each, and two players each, one
// with the full grid and one without.
class CCells
{
public:
    CCells(Display* display, CVideoPlayManager& screen, int count)
        : m_pDisplay(display), m_screen(screen)
    {
        const int side = static_cast<int>(std::lround(std::sqrt(count)));
        const int w = kViewWidth / side;
        const int h = kViewHeight / side;
        const Window root = DefaultRootWindow(display);
        const MV_INTERACTION_DEF::tagMOTION_DETECTION_INFO grid = FullGrid();
        for (int i = 0; i < count; ++i) {
            const Window window =
                XCreateSimpleWindow(display, root, (i % side) * w, (i / side) * h, w, h, 0, 0, 0);
            XMapWindow(display, window);
            m_windows.push_back(window);
            void* view = reinterpret_cast<void*>(window);
            m_gridded.emplace_back(new CBenchPlayer(view));
            m_gridded.back()->SetMotionAreaInfo(grid);
            m_plain.emplace_back(new CBenchPlayer(view));
        }
        XSync(display, False);
        for (int i = 0; i < count; ++i)
            m_screen.Play(Port(i), reinterpret_cast<void*>(m_windows[i]));
    }
    ~CCells()
    {
        for (size_t i = 0; i < m_windows.size(); ++i)
            m_screen.Stop(Port(static_cast<int>(i)));
        for (Window window : m_windows)
            XDestroyWindow(m_pDisplay, window);
        XSync(m_pDisplay, False);
    }

    int Count() const { return static_cast<int>(m_windows.size()); }
    static int Port(int i) { return 100 + i; }

    // Draws a first picture until every cell's window is known to be viewable.
    bool WaitVisible(CDecodeFrame* picture)
    {
        for (int attempt = 0; attempt < 2000; ++attempt) {
            bool all = true;
            for (int i = 0; i < Count(); ++i) {
                m_screen.VideoProc(Port(i), picture);
                all = all && m_screen.IsPortVisible(Port(i));
            }
            m_screen.OnClockTick();
            if (all)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    void UseGrid(bool grid)
    {
        for (int i = 0; i < Count(); ++i)
            m_screen.SetDrawFun(Port(i), &DrawPlayer,
                                grid ? m_gridded[i].get() : m_plain[i].get());
    }

    // Milliseconds per frame over rounds of ticks, each cell with a new picture every round.
    double DrawFrames(int rounds, const std::vector<CDecodeFrame*>& pictures)
    {
        const double ms = bench::Ms([&] {
            for (int round = 0; round < rounds; ++round) {
                CDecodeFrame* picture = pictures[static_cast<size_t>(round) % pictures.size()];
                for (int i = 0; i < Count(); ++i)
                    m_screen.VideoProc(Port(i), picture);
                m_screen.OnClockTick();
            }
        });
        return ms / (static_cast<double>(rounds) * Count());
    }

private:
    Display* m_pDisplay;
    CVideoPlayManager& m_screen;
    std::vector<Window> m_windows;
    std::vector<std::unique_ptr<CBenchPlayer>> m_gridded;
    std::vector<std::unique_ptr<CBenchPlayer>> m_plain;
};

struct Figures {
    double plain = 0;   // ms per frame without a grid
    double gridded = 0; // ms per frame with the full grid
};

} // namespace

int main(int argc, char** argv)
{
    int frames = 200;
    int runs = 3;
    std::vector<int> counts = {1, 16};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--frames")) {
            frames = std::atoi(argv[i + 1]);
        } else if (!std::strcmp(argv[i], "--runs")) {
            runs = std::atoi(argv[i + 1]);
        } else if (!std::strcmp(argv[i], "--cells")) {
            counts.clear();
            for (char* p = std::strtok(argv[i + 1], ","); p; p = std::strtok(nullptr, ","))
                counts.push_back(std::atoi(p));
        }
    }
    bool square = !counts.empty();
    for (int c : counts) {
        const long side = std::lround(std::sqrt(c));
        square = square && c > 0 && side * side == c;
    }
    if (frames < 1 || runs < 1 || !square) {
        std::fprintf(stderr, "usage: %s [--frames N] [--runs R] [--cells 1,4,16]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n");
        return 2;
    }
    CVideoPlayManager screen;
    if (!screen.Initial()) {
        std::fprintf(stderr, "the display does not start\n");
        return 1;
    }
    // Every dirty cell is drawn in each tick.
    screen.SetDrawBudget(60u * 1000u * 1000u);
    std::vector<CDecodeFrame*> pictures;
    for (int phase = 0; phase < 4; ++phase)
        pictures.push_back(Picture(phase));

    std::printf("%dx%d YV12 pictures, %d frames a cell per figure, %d runs, %u processors\n",
                kPictureWidth, kPictureHeight, frames, runs, std::thread::hardware_concurrency());
    std::printf("grid %u x %u, every cell marked (%u rectangles a frame)\n", kGridColumns,
                kGridRows, kGridColumns * kGridRows);
    std::printf("  cells | run | without grid ms/frame | with grid ms/frame | grid cost\n");
    int status = 0;
    for (int count : counts) {
        CCells cells(display, screen, count);
        if (!cells.WaitVisible(pictures[0])) {
            std::fprintf(stderr, "the windows of %d cells never became viewable\n", count);
            status = 1;
            continue;
        }
        // The rounds are split into blocks so that both kinds see the same machine load.
        const int blocks = 4;
        const int rounds = std::max(1, frames / blocks);
        cells.UseGrid(true);
        cells.DrawFrames(std::max(1, rounds / 4), pictures); // warm-up: programs, textures
        cells.UseGrid(false);
        cells.DrawFrames(std::max(1, rounds / 4), pictures);
        std::vector<double> plain, gridded, cost;
        for (int run = 0; run < runs; ++run) {
            Figures f;
            for (int b = 0; b < blocks; ++b) {
                cells.UseGrid(false);
                f.plain += cells.DrawFrames(rounds, pictures) / blocks;
                cells.UseGrid(true);
                f.gridded += cells.DrawFrames(rounds, pictures) / blocks;
            }
            const double percent = 100.0 * (f.gridded - f.plain) / f.plain;
            plain.push_back(f.plain);
            gridded.push_back(f.gridded);
            cost.push_back(percent);
            std::printf("  %5d | %3d | %21.3f | %18.3f | %+8.1f %%\n", count, run + 1, f.plain,
                        f.gridded, percent);
            std::fflush(stdout);
        }
        std::printf("  %5d | med | %21.3f | %18.3f | %+8.1f %%\n", count, bench::Median(plain),
                    bench::Median(gridded), bench::Median(cost));
        std::fflush(stdout);
    }
    if (g_drawFailures > 0) {
        std::fprintf(stderr, "the players could not draw on %ld frames\n", g_drawFailures.load());
        status = 1;
    }
    for (CDecodeFrame* picture : pictures)
        picture->Release();
    screen.Quit();
    XCloseDisplay(display);
    return status;
}
