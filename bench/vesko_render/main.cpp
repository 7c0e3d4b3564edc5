// Live ports drawn into X11 windows, as the live view's grid does: each port is fed 704x576
// H.264 at 25 frames per second in real time by a thread of its own (a camera), played by the
// realtime controller and drawn by the display on the play clock thread. For 1, 4, 16 and 36
// ports it prints the pictures fed, shown and dropped per second and the clock-tick overruns
// (ticks the clock thread missed because a tick took longer than 8 ms), beside the same ports
// with the display left out (decode and pacing only), measured in the same run. Then the drawing
// alone: 36 cells given a new 704x576 picture for every draw, drawn as fast as the clock thread
// can, beside the same cells given pictures of their own size (nothing to reduce): draws per
// second and the process's CPU time per draw.
//
//   vesko_render_bench [--seconds S] [--ports 1,4,16,36]
//
// Needs an X server (DISPLAY): run it under xvfb-run -a -s "-screen 0 1920x1080x24".
#include "CDecodeFrame.h"
#include "CNullAudioOutput.h"
#include "CNullVideoOutput.h"
#include "CPacketBuilder.h"
#include "CStreamClip.h"
#include "CVeskoManager.h"
#include "CVideoPlayManager.h"

#include <X11/Xlib.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const int kWidth = 704;
const int kHeight = 576;
const int kFps = 25;
const char kClipFile[] = "bench_h264_704x576.264";

struct Clip {
    CStreamClip stream;
};

bool PrepareClip(Clip& clip)
{
    const std::string path = std::string(VESKO_BENCH_CLIP_DIR) + "/" + kClipFile;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
    } else {
        std::printf("encoding %s ...\n", kClipFile);
        std::fflush(stdout);
        const std::string command =
            "mkdir -p " VESKO_BENCH_CLIP_DIR " && ffmpeg -hide_banner -loglevel error -y -f lavfi "
            "-i testsrc2=size=704x576:rate=25 -frames:v 250 -pix_fmt yuv420p -c:v libx264 "
            "-preset veryfast -bf 0 -g 50 -keyint_min 50 -sc_threshold 0 -f h264 " +
            path;
        if (std::system(command.c_str()) != 0)
            return false;
    }
    return clip.stream.Load(path, false);
}

void CountPicture(int, const FRAME_TYPE& frame, const FRAME_INFO&, void* user)
{
    if (!frame.bAudio && frame.pData)
        ++*static_cast<std::atomic<long>*>(user);
}

struct Figures {
    double fed = 0;
    double shown = 0;   // drawn (rendering) or played (display left out)
    double dropped = 0;
    double overruns = 0;
};

// X11 windows in a grid on the screen, one per port.
class CWindowGrid
{
public:
    CWindowGrid(Display* display, int count) : m_pDisplay(display)
    {
        const int columns = static_cast<int>(std::ceil(std::sqrt(count)));
        const int rows = (count + columns - 1) / columns;
        const Screen* screen = DefaultScreenOfDisplay(display);
        const int w = std::min(kWidth, screen->width / columns);
        const int h = std::min(kHeight, screen->height / rows);
        for (int i = 0; i < count; ++i) {
            const Window window =
                XCreateSimpleWindow(display, RootWindowOfScreen(screen), (i % columns) * w,
                                    (i / columns) * h, w, h, 0, 0, 0);
            XMapWindow(display, window);
            m_windows.push_back(window);
        }
        XSync(display, False);
    }
    ~CWindowGrid()
    {
        for (Window window : m_windows)
            XDestroyWindow(m_pDisplay, window);
        XSync(m_pDisplay, False);
    }
    void* View(int i) const { return reinterpret_cast<void*>(m_windows[i]); }

private:
    Display* m_pDisplay;
    std::vector<Window> m_windows;
};

// One camera: a picture every 40 ms in real time; what the library refuses is lost, as on a
// live stream.
void Camera(CVeskoManager& vesko, int port, const Clip& clip, int frames, Clock::time_point start)
{
    const std::vector<CStreamClip::AccessUnit>& units = clip.stream.Units();
    for (int i = 0; i < frames; ++i) {
        std::this_thread::sleep_until(start + std::chrono::milliseconds(i * 1000 / kFps));
        const CStreamClip::AccessUnit& unit = units[static_cast<size_t>(i) % units.size()];
        const tuint64 timestamp = static_cast<tuint64>(i) * 10000000ULL / kFps;
        const std::vector<unsigned char> packet = CPacketBuilder::Build(
            CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264, kWidth, kHeight,
                                  timestamp, 0, static_cast<tuint32>(i)),
            unit.bytes);
        vesko.GetDecodeManager().InputData(port, packet.data(), static_cast<int>(packet.size()));
    }
}

Figures Run(int ports, bool render, const Clip& clip, int seconds, Display* display)
{
    CNullVideoOutput nullVideo;
    CNullAudioOutput nullAudio;
    std::unique_ptr<CVeskoManager> vesko(
        render ? new CVeskoManager()
               : new CVeskoManager(&nullVideo, &nullAudio, -1, CPlayCtrlManager::DEFAULT_PERIOD,
                                   true));
    vesko->Initial();
    std::unique_ptr<CWindowGrid> grid(render ? new CWindowGrid(display, ports) : nullptr);
    std::vector<int> handles(static_cast<size_t>(ports));
    std::atomic<long> played(0);
    for (int p = 0; p < ports; ++p) {
        vesko->CreatePort(handles[p]);
        vesko->SetStreamOpenMode(handles[p], VESKO_STREAM_REALTIME);
        vesko->OpenStream(handles[p], 0);
        vesko->GetPlayCtrlManager().SetDisplayCBFun(handles[p], &CountPicture, &played);
        if (render)
            vesko->Play(handles[p], grid->View(p));
    }
    unsigned long long shown0 = 0, replaced0 = 0;
    if (render)
        vesko->GetVideoPlayManager()->GetStatistics(shown0, replaced0);
    const unsigned long long overruns0 = vesko->GetPlayCtrlManager().GetOverrunCount();

    const int frames = seconds * kFps;
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(100);
    std::vector<std::thread> cameras;
    for (int p = 0; p < ports; ++p) {
        // Cameras are not in step with each other.
        const Clock::time_point own = start + std::chrono::microseconds(40000LL * p / ports);
        cameras.emplace_back(Camera, std::ref(*vesko), handles[p], std::cref(clip), frames, own);
    }
    for (std::thread& t : cameras)
        t.join();
    // What is still queued is played out.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    Figures f;
    f.fed = static_cast<double>(ports) * frames / seconds;
    unsigned long long shown = static_cast<unsigned long long>(played.load());
    if (render) {
        unsigned long long drawn = 0, replaced = 0;
        vesko->GetVideoPlayManager()->GetStatistics(drawn, replaced);
        shown = drawn - shown0;
    }
    f.shown = static_cast<double>(shown) / seconds;
    f.dropped = f.fed - f.shown;
    f.overruns =
        static_cast<double>(vesko->GetPlayCtrlManager().GetOverrunCount() - overruns0) / seconds;
    for (int handle : handles)
        vesko->DestroyPort(handle);
    vesko->Quit();
    return f;
}

double CpuSeconds()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// A YV12 picture with vertical bars, so that the samples a reduction picks matter.
CDecodeFrame* BarPicture(int width, int height)
{
    const int luma = width * height;
    CDecodeFrame* frame = new CDecodeFrame(nullptr, luma * 3 / 2);
    for (int i = 0; i < luma; ++i)
        frame->m_pData[i] = static_cast<unsigned char>(16 + (i % width) * 200 / width);
    std::memset(frame->m_pData + luma, 128, static_cast<size_t>(luma / 2));
    frame->m_dwKind = DECODE_FRAME_PICTURE;
    frame->m_bitmap.biSize = 40;
    frame->m_bitmap.biWidth = width;
    frame->m_bitmap.biHeight = height;
    frame->m_bitmap.biBitCount = 12;
    frame->m_bitmap.biCompression = CVideoPlayManager::SUPPORTED_COMPRESSION;
    frame->m_bitmap.biSizeImage = static_cast<unsigned>(luma * 3 / 2);
    return frame;
}

struct DrawFigures {
    double draws = 0; // a second
    double cpuMs = 0; // of the process, per draw
};

// Every cell gets a new picture before each tick; each tick draws every cell.
DrawFigures DrawAlone(Display* display, int cells, int pictureWidth, int pictureHeight,
                      int seconds)
{
    CVideoPlayManager manager;
    manager.Initial();
    manager.SetDrawBudget(CVideoPlayManager::DEFAULT_DRAW_BUDGET * 1000);
    CWindowGrid grid(display, cells);
    CDecodeFrame* picture = BarPicture(pictureWidth, pictureHeight);
    for (int p = 0; p < cells; ++p)
        manager.Play(p, grid.View(p));
    auto tick = [&] {
        for (int p = 0; p < cells; ++p)
            manager.VideoProc(p, picture);
        manager.OnClockTick();
    };
    for (int i = 0; i < 5; ++i) // contexts, programs and textures made
        tick();
    unsigned long long shown0 = 0, dropped = 0;
    manager.GetStatistics(shown0, dropped);
    const double cpu0 = CpuSeconds();
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(seconds))
        tick();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = CpuSeconds() - cpu0;
    unsigned long long shown = 0;
    manager.GetStatistics(shown, dropped);
    for (int p = 0; p < cells; ++p)
        manager.Stop(p);
    picture->Release();
    manager.Quit();
    DrawFigures f;
    const double draws = static_cast<double>(shown - shown0);
    f.draws = draws / elapsed;
    f.cpuMs = draws > 0 ? 1000.0 * cpu / draws : 0.0;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    int seconds = 8;
    std::vector<int> counts = {1, 4, 16, 36};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds")) {
            seconds = std::atoi(argv[i + 1]);
        } else if (!std::strcmp(argv[i], "--ports")) {
            counts.clear();
            for (char* p = std::strtok(argv[i + 1], ","); p; p = std::strtok(nullptr, ","))
                counts.push_back(std::atoi(p));
        }
    }
    if (seconds < 1 || counts.empty()) {
        std::fprintf(stderr, "usage: %s [--seconds S] [--ports 1,4,16,36]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under xvfb-run -a -s \"-screen 0 1920x1080x24\"\n");
        return 2;
    }
    Clip clip;
    if (!PrepareClip(clip)) {
        std::fprintf(stderr, "cannot prepare %s\n", kClipFile);
        return 1;
    }
    std::printf("live H.264 %dx%d at %d fps per port, %d s per run, %u processors\n", kWidth,
                kHeight, kFps, seconds, std::thread::hardware_concurrency());
    std::printf("        |            drawn into windows            |       display left out\n");
    std::printf("  ports |  fed/s  shown/s  dropped/s  overruns/s   |  played/s  dropped/s  "
                "overruns/s\n");
    for (int ports : counts) {
        const Figures render = Run(ports, true, clip, seconds, display);
        const Figures bare = Run(ports, false, clip, seconds, display);
        std::printf("  %5d | %6.1f  %7.1f  %9.1f  %10.2f   |  %8.1f  %9.1f  %10.2f\n", ports,
                    render.fed, render.shown, render.dropped, render.overruns, bare.shown,
                    bare.dropped, bare.overruns);
        std::fflush(stdout);
    }
    const int cells = 36;
    const Screen* screen = DefaultScreenOfDisplay(display);
    const int columns = static_cast<int>(std::ceil(std::sqrt(cells)));
    const int cellWidth = std::min(kWidth, screen->width / columns);
    const int cellHeight = std::min(kHeight, screen->height / ((cells + columns - 1) / columns));
    // The first drawing run of a process costs more per draw than the next ones: a short one
    // first, so that the two measured runs compare.
    DrawAlone(display, cells, kWidth, kHeight, 1);
    const DrawFigures d1 = DrawAlone(display, cells, kWidth, kHeight, seconds);
    const DrawFigures own = DrawAlone(display, cells, cellWidth, cellHeight, seconds);
    std::printf("\ndrawing alone, %d cells of %dx%d, a new picture for every draw:\n", cells,
                cellWidth, cellHeight);
    std::printf("  pictures    | draws/s  CPU ms/draw\n");
    std::printf("  %4dx%-4d   | %7.1f  %11.3f\n", kWidth, kHeight, d1.draws, d1.cpuMs);
    std::printf("  %4dx%-4d   | %7.1f  %11.3f   (reference: the cell's own size)\n", cellWidth,
                cellHeight, own.draws, own.cpuMs);
    XCloseDisplay(display);
    return 0;
}
