// The display, drawn into real X11 windows (under Xvfb in CI) and read back from the screen.
// The tests run the clock ticks themselves, so this thread is the drawing thread.
#include "CDecodeFrame.h"
#include "CTestWindow.h"
#include "CVideoPlayManager.h"
#include "ImageFiles.h"
#include "VeskoTestSupport.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const unsigned kYV12 = 0x32315659;
const int kPort = 7;

struct Yuv {
    int y, u, v;
};

// The colour the display's conversion gives a sample.
CTestWindow::Rgb Converted(const Yuv& s)
{
    const Rgb8 c = DisplayColour(s.y, s.u, s.v);
    return {c.r, c.g, c.b};
}

// A YV12 picture whose left columns (below split) have one sample and the rest another, and
// whose top rows (above splitRow) have the first.
CDecodeFrame* Picture(int width, int height, const Yuv& a, const Yuv& b, int splitCol,
                      int splitRow = 0)
{
    const int luma = width * height;
    CDecodeFrame* frame = new CDecodeFrame(nullptr, luma * 3 / 2);
    unsigned char* y = frame->m_pData;
    unsigned char* v = y + luma;
    unsigned char* u = v + luma / 4;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const Yuv& s = (c < splitCol || r < splitRow) ? a : b;
            y[r * width + c] = static_cast<unsigned char>(s.y);
            if (r % 2 == 0 && c % 2 == 0) {
                v[(r / 2) * (width / 2) + c / 2] = static_cast<unsigned char>(s.v);
                u[(r / 2) * (width / 2) + c / 2] = static_cast<unsigned char>(s.u);
            }
        }
    frame->m_dwKind = DECODE_FRAME_PICTURE;
    frame->m_bitmap.biSize = 40;
    frame->m_bitmap.biWidth = width;
    frame->m_bitmap.biHeight = height;
    frame->m_bitmap.biBitCount = 12;
    frame->m_bitmap.biCompression = kYV12;
    frame->m_bitmap.biSizeImage = static_cast<unsigned>(luma * 3 / 2);
    return frame;
}

CDecodeFrame* Uniform(int width, int height, const Yuv& s)
{
    return Picture(width, height, s, s, width);
}

void ExpectColour(const CTestWindow::Rgb& got, const CTestWindow::Rgb& want, int tolerance = 3)
{
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

const CTestWindow::Rgb kBlack = {0, 0, 0};
const Yuv kGrey = {128, 128, 128};

class DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display: run under xvfb-run";
        ASSERT_TRUE(m_display.Initial());
    }
    void TearDown() override { m_display.Quit(); }

    // A window shown by the port.
    std::unique_ptr<CTestWindow> Show(int width, int height, bool nested = false)
    {
        std::unique_ptr<CTestWindow> window(new CTestWindow(width, height, nested));
        EXPECT_TRUE(window->IsOpen());
        EXPECT_TRUE(m_display.Play(kPort, window->View()));
        return window;
    }
    // Hands the picture over (the display keeps its own reference) and draws.
    void Frame(CDecodeFrame* frame)
    {
        EXPECT_TRUE(m_display.VideoProc(kPort, frame));
        frame->Release();
    }
    // Draws what is due and waits for it on the screen.
    void Draw(CTestWindow& window)
    {
        window.Clear();
        m_display.OnClockTick();
        ASSERT_TRUE(window.WaitDrawn()) << "the frame never reached the window";
    }

    // Ticks until the display knows whether the port's window is viewable; false when it
    // does not learn it within a minute (the bound is only against hanging).
    bool TickUntilVisible(bool visible)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (;;) {
            m_display.OnClockTick();
            if (m_display.IsPortVisible(kPort) == visible)
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    unsigned long long Shown()
    {
        unsigned long long shown = 0, dropped = 0;
        m_display.GetStatistics(shown, dropped);
        return shown;
    }

    CVideoPlayManager m_display;
};

} // namespace

TEST_F(DisplayTest, ColoursAndOrientation)
{
    const Yuv samples[] = {{128, 128, 128}, {81, 90, 240}, {145, 54, 34},
                           {41, 240, 110},  {235, 128, 128}, {16, 128, 128}};
    std::unique_ptr<CTestWindow> window = Show(160, 120);
    for (const Yuv& s : samples) {
        SCOPED_TRACE(testing::Message() << s.y << "," << s.u << "," << s.v);
        Frame(Uniform(64, 48, s));
        Draw(*window);
        ExpectColour(window->Pixel(80, 60), Converted(s));
        ExpectColour(window->Pixel(2, 2), Converted(s));
    }
    // Top rows of the picture at the top of the window, left columns at the left.
    const Yuv white = {235, 128, 128};
    const Yuv black = {16, 128, 128};
    Frame(Picture(64, 48, white, black, 0, 12));
    Draw(*window);
    ExpectColour(window->Pixel(80, 10), Converted(white));
    ExpectColour(window->Pixel(80, 110), Converted(black));
    Frame(Picture(64, 48, white, black, 16));
    Draw(*window);
    ExpectColour(window->Pixel(10, 60), Converted(white));
    ExpectColour(window->Pixel(150, 60), Converted(black));
}

// A picture enlarged on either axis is filtered: a sharp edge becomes a ramp of greys. Reduced
// on both axes, every point of the view shows one sample of the picture: the edge stays sharp.
TEST_F(DisplayTest, EnlargedPicturesAreFilteredReducedOnesAreNot)
{
    const struct Case {
        const char* name;
        int viewWidth, viewHeight;
        bool ramp;
    } cases[] = {
        {"enlarged", 320, 240, true},
        {"wider, less high", 240, 60, true},
        {"narrower, higher", 81, 240, true},
        {"reduced", 79, 60, false},
        {"reduced unevenly", 121, 50, false},
    };
    // 160x120: white left half, black right half. In a view of odd width the middle point
    // lies on the edge, where a linear filter would mix the two sides.
    const Yuv white = {235, 128, 128}, black = {16, 128, 128};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTestWindow> window = Show(c.viewWidth, c.viewHeight);
        Frame(Picture(160, 120, white, black, 80));
        Draw(*window);
        int greys = 0;
        for (int x = 0; x < c.viewWidth; ++x) {
            const int level = window->Pixel(x, c.viewHeight / 2).g;
            greys += level > 24 && level < 231 ? 1 : 0;
        }
        if (c.ramp)
            EXPECT_GT(greys, 0);
        else
            EXPECT_EQ(greys, 0);
        ExpectColour(window->Pixel(0, c.viewHeight / 2), Converted(white));
        ExpectColour(window->Pixel(c.viewWidth - 1, c.viewHeight / 2), Converted(black));
        EXPECT_TRUE(m_display.Stop(kPort));
    }
}

// A picture reduced into a smaller view shows all of itself (or of its zoomed part), scaled,
// not its top-left corner cropped: each quadrant lands in its quarter of the view, the corners
// of the picture in the corners of the view.
TEST_F(DisplayTest, ReducedPicturesAreScaledNotCropped)
{
    const Yuv a = {81, 90, 240}, b = {145, 54, 34}, c = {41, 240, 110}, d = {235, 128, 128};
    const int width = 704, height = 576;
    // Quadrants: a top-left, b top-right, c bottom-left, d bottom-right.
    auto quadrants = [&] {
        CDecodeFrame* frame = Uniform(width, height, a);
        unsigned char* y = frame->m_pData;
        unsigned char* v = y + width * height;
        unsigned char* u = v + width * height / 4;
        for (int r = 0; r < height; ++r)
            for (int col = 0; col < width; ++col) {
                const Yuv& s = r < height / 2 ? (col < width / 2 ? a : b)
                                              : (col < width / 2 ? c : d);
                y[r * width + col] = static_cast<unsigned char>(s.y);
                const int chroma = (r / 2) * (width / 2) + col / 2;
                v[chroma] = static_cast<unsigned char>(s.v);
                u[chroma] = static_cast<unsigned char>(s.u);
            }
        return frame;
    };
    const struct Case {
        const char* name;
        int viewWidth, viewHeight;
        tagRECT zoom; // right 0: the whole picture
        Yuv topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {"a cell of a 36-way grid", 320, 180, {}, a, b, c, d},
        {"half on both axes", 352, 288, {}, a, b, c, d},
        {"odd sizes", 79, 61, {}, a, b, c, d},
        {"reduced on one axis only", 704, 100, {}, a, b, c, d},
        {"the zoomed right half", 100, 80, {352, 0, 704, 576}, b, b, d, d},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<CTestWindow> window = Show(k.viewWidth, k.viewHeight);
        EXPECT_TRUE(m_display.OriginalRatioModel(kPort, 0));
        Frame(quadrants());
        if (k.zoom.right) {
            EXPECT_TRUE(m_display.SetDisplayRegion(kPort, 0, &k.zoom, 1));
        }
        Draw(*window);
        const int w = k.viewWidth, h = k.viewHeight;
        const struct {
            int x, y;
            const Yuv& want;
        } points[] = {
            {0, 0, k.topLeft},           {w - 1, 0, k.topRight},
            {0, h - 1, k.bottomLeft},    {w - 1, h - 1, k.bottomRight},
            {w / 4, h / 4, k.topLeft},   {3 * w / 4, h / 4, k.topRight},
            {w / 4, 3 * h / 4, k.bottomLeft}, {3 * w / 4, 3 * h / 4, k.bottomRight},
        };
        for (const auto& p : points) {
            SCOPED_TRACE(testing::Message() << "at " << p.x << "," << p.y);
            ExpectColour(window->Pixel(p.x, p.y), Converted(p.want));
        }
        EXPECT_TRUE(m_display.Stop(kPort));
    }
}

// The picture keeps its ratio inside the view (black bars) or fills it.
TEST_F(DisplayTest, AspectRatioBars)
{
    struct Case {
        const char* name;
        int viewWidth, viewHeight;
        bool keep;
        tagRECT rect; // view points, origin bottom-left
    };
    const Case cases[] = {
        {"letterbox", 400, 400, true, {0, 87, 400, 313}},
        {"pillarbox", 1000, 400, true, {144, 0, 856, 400}},
        {"fill", 400, 400, false, {0, 0, 400, 400}},
    };
    const Yuv grey = kGrey;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTestWindow> window = Show(c.viewWidth, c.viewHeight);
        EXPECT_TRUE(m_display.OriginalRatioModel(kPort, c.keep ? 1 : 0));
        Frame(Uniform(1280, 720, grey));
        Draw(*window);
        int w = 0, h = 0;
        tagRECT rect = {};
        ASSERT_TRUE(m_display.GetDisplayRect(kPort, w, h, rect));
        EXPECT_EQ(rect.left, c.rect.left);
        EXPECT_EQ(rect.top, c.rect.top);
        EXPECT_EQ(rect.right, c.rect.right);
        EXPECT_EQ(rect.bottom, c.rect.bottom);
        // On the screen, rows count from the top: the picture covers rows H - bottom to
        // H - top - 1 and columns left to right - 1; black around it.
        const int first = c.viewHeight - c.rect.bottom, last = c.viewHeight - c.rect.top - 1;
        const int mid = c.viewWidth / 2;
        ExpectColour(window->Pixel(mid, first), Converted(grey));
        ExpectColour(window->Pixel(mid, last), Converted(grey));
        ExpectColour(window->Pixel(c.rect.left, c.viewHeight / 2), Converted(grey));
        ExpectColour(window->Pixel(c.rect.right - 1, c.viewHeight / 2), Converted(grey));
        if (first > 0)
            ExpectColour(window->Pixel(mid, first - 1), kBlack);
        if (last < c.viewHeight - 1)
            ExpectColour(window->Pixel(mid, last + 1), kBlack);
        if (c.rect.left > 0)
            ExpectColour(window->Pixel(c.rect.left - 1, c.viewHeight / 2), kBlack);
        if (c.rect.right < c.viewWidth)
            ExpectColour(window->Pixel(c.rect.right, c.viewHeight / 2), kBlack);
        EXPECT_TRUE(m_display.Stop(kPort));
    }
}

// A picture of another format is fitted into the whole view again, not into the bars of the
// old one; zooming changes the part shown and the bars with it.
TEST_F(DisplayTest, FormatChangeAndZoom)
{
    std::unique_ptr<CTestWindow> window = Show(400, 400);
    EXPECT_TRUE(m_display.OriginalRatioModel(kPort, 1));
    int resized = 0;
    EXPECT_TRUE(m_display.SetResolutionChangeCBFun(
        kPort, [](int, void* user) { ++*static_cast<int*>(user); }, &resized));
    Frame(Uniform(1280, 720, kGrey));
    Frame(Uniform(720, 1280, kGrey));
    EXPECT_EQ(resized, 2);
    int w = 0, h = 0;
    tagRECT rect = {};
    ASSERT_TRUE(m_display.GetDisplayRect(kPort, w, h, rect));
    EXPECT_EQ(rect.left, 87);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 313);
    EXPECT_EQ(rect.bottom, 400);
    EXPECT_TRUE(m_display.GetPictureSize(kPort, w, h));
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);

    // Left half A, right half B; zoom to the right half (picture pixels).
    const Yuv a = {81, 90, 240}, b = {145, 54, 34};
    EXPECT_TRUE(m_display.OriginalRatioModel(kPort, 0));
    Frame(Picture(200, 100, a, b, 100));
    const tagRECT right = {100, 0, 200, 100};
    EXPECT_TRUE(m_display.SetDisplayRegion(kPort, 0, &right, 1));
    Draw(*window);
    ExpectColour(window->Pixel(5, 200), Converted(b));
    ExpectColour(window->Pixel(395, 200), Converted(b));
    // Outside the picture: refused, the zoom stays; region 4 does not exist.
    const tagRECT outside = {0, 0, 201, 100};
    EXPECT_FALSE(m_display.SetDisplayRegion(kPort, 1, &outside, 1));
    EXPECT_FALSE(m_display.SetDisplayRegion(kPort, 4, &right, 1));
    Draw(*window);
    ExpectColour(window->Pixel(5, 200), Converted(b));
    EXPECT_TRUE(m_display.SetDisplayRegion(kPort, 0, nullptr, 0));
    Draw(*window);
    ExpectColour(window->Pixel(5, 200), Converted(a));
    ExpectColour(window->Pixel(395, 200), Converted(b));

    // A picture whose data are shorter than its format needs is not drawn (nor read past).
    CDecodeFrame* whole = Uniform(200, 100, a);
    CDecodeFrame* broken = new CDecodeFrame(whole->m_pData, 200 * 100);
    broken->m_dwKind = whole->m_dwKind;
    broken->m_bitmap = whole->m_bitmap;
    whole->Release();
    Frame(broken);
    Draw(*window);
    ExpectColour(window->Pixel(200, 200), kBlack);
}

namespace {
struct Pen {
    unsigned char r, g, b;
    int width;
    int calls;
};
void DrawBox(int, void* context, void* user)
{
    Pen* pen = static_cast<Pen*>(user);
    ++pen->calls;
    EXPECT_EQ(context, nullptr);
    EXPECT_TRUE(VESKO_SetColor(pen->r, pen->g, pen->b));
    EXPECT_TRUE(VESKO_SetLineWidth(pen->width));
    EXPECT_TRUE(VESKO_DrawRect(20, 20, 100, 60));
}
} // namespace

// Overlay rectangles drawn by the caller's draw callback, in the colour it chose.
TEST_F(DisplayTest, DrawCallbackRectangles)
{
    EXPECT_FALSE(VESKO_SetColor(1, 2, 3)) << "no drawing context outside the callback";
    std::unique_ptr<CTestWindow> window = Show(200, 100);
    const CTestWindow::Rgb green = {0, 255, 0}, halfRed = {128, 0, 0};
    struct Case {
        Pen pen;
        CTestWindow::Rgb colour;
    };
    for (const Case& c : {Case{{0, 255, 0, 3, 0}, green}, Case{{128, 0, 0, 3, 0}, halfRed}}) {
        Pen pen = c.pen;
        EXPECT_TRUE(m_display.SetDrawFun(kPort, &DrawBox, &pen));
        Frame(Uniform(64, 48, kGrey));
        Draw(*window);
        EXPECT_EQ(pen.calls, 1);
        // The left edge (x = 20) halfway up, and the top edge (y = 60 from the bottom).
        ExpectColour(window->Pixel(20, 100 - 40), c.colour, 1);
        ExpectColour(window->Pixel(60, 100 - 60), c.colour, 1);
        ExpectColour(window->Pixel(60, 100 - 40), Converted(kGrey));
    }
}

namespace {
// Outlines drawn one call each or as one batch.
struct Outlines {
    std::vector<tagRECT> rects;
    int width;
    bool batch;
};
void DrawOutlines(int, void*, void* user)
{
    const Outlines* o = static_cast<const Outlines*>(user);
    EXPECT_TRUE(VESKO_SetColor(0, 255, 0));
    EXPECT_TRUE(VESKO_SetLineWidth(o->width));
    if (o->batch) {
        EXPECT_TRUE(VESKO_DrawRects(o->rects.data(), static_cast<int>(o->rects.size())));
        return;
    }
    for (const tagRECT& r : o->rects)
        EXPECT_TRUE(VESKO_DrawRect(static_cast<short>(r.left), static_cast<short>(r.top),
                                   static_cast<short>(r.right), static_cast<short>(r.bottom)));
}
} // namespace

// A batch of outlines leaves the same pixels as the rectangles drawn one by one: cells that
// share edges (corners given in either order), a line, a point, outlines past the view's edges.
TEST_F(DisplayTest, BatchedRectanglesDrawTheSamePixelsAsSingleOnes)
{
    EXPECT_FALSE(VESKO_DrawRects(nullptr, 0)) << "no drawing context outside the callback";
    const int w = 160, h = 120;
    std::unique_ptr<CTestWindow> window = Show(w, h);
    std::vector<tagRECT> rects;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 7; ++c)
            rects.push_back(tagRECT{1 + c * 13, h - 1 - r * 11, 14 + c * 13, h - 12 - r * 11});
    rects.push_back(tagRECT{140, 10, 100, 40});
    rects.push_back(tagRECT{120, 5, 120, 50});
    rects.push_back(tagRECT{150, 20, 150, 20});
    rects.push_back(tagRECT{-5, 30, 170, -8});
    for (int width : {1, 3}) {
        SCOPED_TRACE(width);
        std::vector<CTestWindow::Rgb> single, batched;
        for (bool batch : {false, true}) {
            Outlines outlines = {rects, width, batch};
            ASSERT_TRUE(m_display.SetDrawFun(kPort, &DrawOutlines, &outlines));
            Frame(Uniform(64, 48, kGrey));
            Draw(*window);
            std::vector<CTestWindow::Rgb>& pixels = batch ? batched : single;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    pixels.push_back(window->Pixel(x, y));
        }
        int differing = 0, green = 0;
        for (size_t i = 0; i < single.size(); ++i) {
            const CTestWindow::Rgb& a = single[i];
            const CTestWindow::Rgb& b = batched[i];
            differing += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
            green += (b.g > 200 && b.r < 50) ? 1 : 0;
        }
        EXPECT_EQ(0, differing);
        EXPECT_GT(green, 800) << "the outlines were drawn";
        // The edge two cells share (x = 14), halfway along: on one side of the line or the
        // other, depending on how the renderer rounds a line on a pixel border.
        const CTestWindow::Rgb a = window->Pixel(13, 6), b = window->Pixel(14, 6);
        EXPECT_TRUE((a.g > 200 && a.r < 50) || (b.g > 200 && b.r < 50));
    }
}

// Batches the caller got wrong draw nothing; an empty one is no error.
namespace {
struct BatchCase {
    const tagRECT* rects;
    int count;
    bool result;
};
void DrawBatchCase(int, void*, void* user)
{
    const BatchCase* c = static_cast<const BatchCase*>(user);
    EXPECT_EQ(c->result, VESKO_DrawRects(c->rects, c->count)) << c->count;
}
} // namespace

TEST_F(DisplayTest, BatchedRectanglesRefuseANegativeCountOrNoRectangles)
{
    std::unique_ptr<CTestWindow> window = Show(80, 60);
    const tagRECT one = {10, 10, 30, 30};
    for (const BatchCase& c : {BatchCase{&one, -1, false}, BatchCase{nullptr, 1, false},
                               BatchCase{nullptr, 0, true}, BatchCase{&one, 1, true}}) {
        BatchCase current = c;
        ASSERT_TRUE(m_display.SetDrawFun(kPort, &DrawBatchCase, &current));
        Frame(Uniform(64, 48, kGrey));
        Draw(*window);
    }
}

// State pictures from image files: one per class, right to left from the top-right corner, in
// their own colours (palette images too).
TEST_F(DisplayTest, StatePictures)
{
    const std::string dir = ScratchDir("state_pictures");
    ASSERT_TRUE(SaveSolidImage(dir + "/blue.png", 20, 10, 0, 0, 255, false));
    ASSERT_TRUE(SaveSolidImage(dir + "/red.png", 30, 12, 255, 0, 0, true));
    ASSERT_TRUE(SaveSolidImage(dir + "/green.png", 20, 10, 0, 255, 0, false));
    const STATE_PICTURE zoom = 0x100, speed = 0x200, zoomOther = 0x101, missing = 0x300;
    EXPECT_TRUE(m_display.SetStatePicture(zoom, (dir + "/blue.png").c_str()));
    EXPECT_TRUE(m_display.SetStatePicture(zoom, (dir + "/green.png").c_str())) << "first stays";
    EXPECT_TRUE(m_display.SetStatePicture(speed, (dir + "/red.png").c_str()));
    EXPECT_TRUE(m_display.SetStatePicture(zoomOther, (dir + "/green.png").c_str()));
    EXPECT_TRUE(m_display.SetStatePicture(missing, (dir + "/none.png").c_str()));

    std::unique_ptr<CTestWindow> window = Show(400, 300);
    EXPECT_TRUE(m_display.ShowStatePicture(kPort, speed));
    EXPECT_TRUE(m_display.ShowStatePicture(kPort, zoom));
    EXPECT_FALSE(m_display.ShowStatePicture(kPort, 0x400)) << "no file registered";
    EXPECT_TRUE(m_display.ShowStatePicture(kPort, missing)) << "absent, but shown";
    Frame(Uniform(64, 48, kGrey));
    Draw(*window);
    const CTestWindow::Rgb blue = {0, 0, 255}, red = {255, 0, 0}, green = {0, 255, 0};
    // Class 1: columns 375..394, rows 5..14; class 2: columns 340..369, rows 5..16.
    ExpectColour(window->Pixel(376, 6), blue, 1);
    ExpectColour(window->Pixel(393, 13), blue, 1);
    ExpectColour(window->Pixel(341, 6), red, 1);
    ExpectColour(window->Pixel(368, 15), red, 1);
    ExpectColour(window->Pixel(372, 10), Converted(kGrey));
    ExpectColour(window->Pixel(396, 10), Converted(kGrey));

    // Another picture of class 1 replaces the first; hiding a class removes it.
    EXPECT_TRUE(m_display.ShowStatePicture(kPort, zoomOther));
    EXPECT_TRUE(m_display.HideStatePicture(kPort, speed));
    Draw(*window);
    ExpectColour(window->Pixel(380, 8), green, 1);
    ExpectColour(window->Pixel(350, 8), Converted(kGrey));
}

namespace {

// Fonts need a GUI application; it stays for the rest of the process, as in the program.
void MakeGuiApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vesko_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

} // namespace

// The text line: white in the top-left corner, removed by an empty text.
TEST_F(DisplayTest, TextLine)
{
    MakeGuiApplication();

    std::unique_ptr<CTestWindow> window = Show(300, 100);
    const Yuv black = {16, 128, 128};
    EXPECT_TRUE(m_display.ShowText(kPort, "Camera 01"));
    Frame(Uniform(64, 48, black));
    Draw(*window);
    auto whiteIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const CTestWindow::Rgb p = window->Pixel(x, y);
                n += p.r > 200 && p.g > 200 && p.b > 200;
            }
        return n;
    };
    EXPECT_GT(whiteIn(0, 0, 150, 20), 20) << "text in the top-left corner";
    EXPECT_EQ(whiteIn(0, 30, 300, 100), 0) << "nothing below it";
    EXPECT_EQ(whiteIn(200, 0, 300, 100), 0);

    EXPECT_TRUE(m_display.ShowText(kPort, ""));
    Draw(*window);
    EXPECT_EQ(whiteIn(0, 0, 300, 100), 0);
}

namespace {
// Sets a text from another thread while the display draws (the callback runs with the display's
// lock held) and learns whether the call came back before the drawing ended.
struct TextWhileDrawing {
    CVideoPlayManager* display;
    std::thread setter;
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    bool returned = false;
    bool result = false;
    bool returnedWhileDrawing = false;
};
void SetTextWhileDrawing(int port, void*, void* user)
{
    TextWhileDrawing* t = static_cast<TextWhileDrawing*>(user);
    if (t->started)
        return;
    t->started = true;
    t->setter = std::thread([t, port] {
        const bool result = t->display->ShowText(port, "Camera 01");
        std::lock_guard<std::mutex> guard(t->lock);
        t->result = result;
        t->returned = true;
        t->changed.notify_all();
    });
    // A bound only so that a waiting call fails the test instead of hanging it.
    std::unique_lock<std::mutex> guard(t->lock);
    t->returnedWhileDrawing =
        t->changed.wait_for(guard, std::chrono::seconds(60), [t] { return t->returned; });
}
} // namespace

// A text set while the display draws does not wait for the drawing (the GUI thread sets a
// cell's state texts); it shows from the next tick on.
TEST_F(DisplayTest, TextDoesNotWaitForADrawInProgress)
{
    MakeGuiApplication();
    std::unique_ptr<CTestWindow> window = Show(300, 100);
    TextWhileDrawing t;
    t.display = &m_display;
    ASSERT_TRUE(m_display.SetDrawFun(kPort, &SetTextWhileDrawing, &t));
    Frame(Uniform(64, 48, {16, 128, 128}));
    Draw(*window);
    ASSERT_TRUE(t.started) << "the draw callback ran";
    t.setter.join();
    EXPECT_TRUE(t.returnedWhileDrawing);
    EXPECT_TRUE(t.result);
    auto whiteInCorner = [&] {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 150; ++x) {
                const CTestWindow::Rgb p = window->Pixel(x, y);
                n += p.r > 200 && p.g > 200 && p.b > 200;
            }
        return n;
    };
    EXPECT_EQ(whiteInCorner(), 0) << "not yet on the picture drawn while it was set";
    ASSERT_TRUE(m_display.RefreshPlay(kPort));
    Draw(*window);
    EXPECT_GT(whiteInCorner(), 20) << "on the next tick's picture";
    m_display.Stop(kPort);
    EXPECT_FALSE(m_display.ShowText(kPort, "Camera 01")) << "a port not shown";
}

// The text reads on any picture (white letters with a dark outline on a dark plate, here over
// a white picture) and a text wider than a narrow cell goes on in lines below instead of being
// cut at the cell's edge.
TEST_F(DisplayTest, TextReadsOnAWhitePictureAndWrapsInANarrowCell)
{
    MakeGuiApplication();
    std::unique_ptr<CTestWindow> window = Show(120, 120);
    const Yuv white = {235, 128, 128};
    EXPECT_TRUE(m_display.ShowText(kPort, "The device is not online"));
    Frame(Uniform(64, 48, white));
    Draw(*window);
    auto count = [&](int y0, int y1, bool dark) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < 120; ++x) {
                const CTestWindow::Rgb p = window->Pixel(x, y);
                n += dark ? (p.r < 110 && p.g < 110 && p.b < 110)
                          : (p.r > 220 && p.g > 220 && p.b > 220);
            }
        return n;
    };
    EXPECT_GT(count(0, 14, true), 200) << "a dark plate behind the first line";
    EXPECT_GT(count(22, 36, true), 200) << "the text goes on in a second line";
    EXPECT_EQ(0, count(80, 120, true)) << "the picture below the text is untouched";
    // White letters on the plate: between its dark pixels, inside the plate's rows.
    int lettersOnPlate = 0;
    for (int y = 2; y < 12; ++y)
        for (int x = 4; x < 100; ++x) {
            const CTestWindow::Rgb p = window->Pixel(x, y);
            const CTestWindow::Rgb left = window->Pixel(x - 3, y);
            lettersOnPlate += p.r > 200 && left.r < 110;
        }
    EXPECT_GT(lettersOnPlate, 5);
}

// A port stopped and shown again (its context comes back from the pool) draws as before;
// unknown ports and views are refused.
TEST_F(DisplayTest, PortsComeAndGo)
{
    EXPECT_FALSE(m_display.Play(kPort, nullptr));
    EXPECT_FALSE(m_display.Stop(kPort));
    EXPECT_FALSE(m_display.RefreshPlay(kPort));
    const Yuv colours[] = {{81, 90, 240}, {145, 54, 34}, {41, 240, 110}};
    for (const Yuv& c : colours) {
        std::unique_ptr<CTestWindow> window = Show(120, 80);
        EXPECT_FALSE(m_display.Play(kPort, window->View())) << "shown already";
        Frame(Uniform(64, 48, c));
        Draw(*window);
        ExpectColour(window->Pixel(60, 40), Converted(c));
        // Drawn again on request, with nothing new.
        EXPECT_TRUE(m_display.RefreshPlay(kPort));
        Draw(*window);
        ExpectColour(window->Pixel(60, 40), Converted(c));
        EXPECT_TRUE(m_display.Stop(kPort));
    }
    unsigned long long shown = 0, dropped = 0;
    m_display.GetStatistics(shown, dropped);
    EXPECT_EQ(shown, 3u);
    EXPECT_EQ(dropped, 0u);
}

// A paused picture (nothing new comes) is drawn again at once at the view's new size.
TEST_F(DisplayTest, ANewSizeRedrawsTheLastPicture)
{
    std::unique_ptr<CTestWindow> window = Show(160, 120);
    const Yuv colour = {81, 90, 240};
    EXPECT_TRUE(m_display.Resize(kPort, 80, 60));
    Frame(Uniform(64, 48, colour));
    Draw(*window);
    EXPECT_TRUE(m_display.Resize(kPort, 160, 120));
    Draw(*window);
    ExpectColour(window->Pixel(150, 110), Converted(colour));
    ExpectColour(window->Pixel(10, 10), Converted(colour));
}

// A window that is not viewable (unmapped, or in a window that is unmapped) or a view of zero
// size costs no drawing; the newest picture is drawn once the window is viewable again.
TEST_F(DisplayTest, HiddenAndZeroSizeViewsAreNotDrawn)
{
    enum Hide { SELF, PARENT, ZERO_SIZE };
    const struct Case {
        const char* name;
        Hide hide;
    } cases[] = {{"window unmapped", SELF}, {"parent unmapped", PARENT}, {"zero size", ZERO_SIZE}};
    const Yuv first = {81, 90, 240}, hidden = {145, 54, 34}, newest = {41, 240, 110};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CTestWindow> window = Show(160, 120, c.hide == PARENT);
        Frame(Uniform(64, 48, first));
        Draw(*window);
        const unsigned long long drawn = Shown();
        auto show = [&](bool shown) {
            switch (c.hide) {
            case SELF:
                window->Show(shown);
                break;
            case PARENT:
                window->ShowParent(shown);
                break;
            case ZERO_SIZE:
                EXPECT_TRUE(m_display.Resize(kPort, shown ? 160 : 0, shown ? 120 : 0));
                if (shown)
                    Frame(Uniform(64, 48, newest));
                break;
            }
        };

        show(false);
        ASSERT_TRUE(TickUntilVisible(false));
        // Taken (a zero-size view answers that it cannot draw), not drawn.
        for (const Yuv& colour : {hidden, newest}) {
            CDecodeFrame* unseen = Uniform(64, 48, colour);
            EXPECT_EQ(m_display.VideoProc(kPort, unseen), c.hide != ZERO_SIZE);
            unseen->Release();
        }
        for (int tick = 0; tick < 5; ++tick)
            m_display.OnClockTick();
        EXPECT_EQ(Shown(), drawn) << "nothing drawn while it cannot be seen";

        show(true);
        window->Clear();
        ASSERT_TRUE(TickUntilVisible(true));
        for (int tick = 0; tick < 5 && Shown() == drawn; ++tick)
            m_display.OnClockTick();
        ASSERT_TRUE(window->WaitDrawn());
        EXPECT_EQ(Shown(), drawn + 1) << "the newest picture, once";
        ExpectColour(window->Pixel(80, 60), Converted(newest));
        EXPECT_TRUE(m_display.Stop(kPort));
    }
}

namespace {
void RecordDraw(int port, void*, void* user)
{
    static_cast<std::vector<int>*>(user)->push_back(port);
}
} // namespace

// A tick draws the marked ports in turn while its drawing budget lasts (at least one); the ports
// it does not reach come first on the next tick.
TEST_F(DisplayTest, PortsTakeTurnsWithinTheDrawingBudget)
{
    const int ports[] = {7, 8, 9};
    std::vector<std::unique_ptr<CTestWindow>> windows;
    std::vector<int> drawn;
    for (int port : ports) {
        windows.emplace_back(new CTestWindow(64, 48));
        ASSERT_TRUE(m_display.Play(port, windows.back()->View()));
        EXPECT_TRUE(m_display.SetDrawFun(port, &RecordDraw, &drawn));
    }
    auto give = [&](std::initializer_list<int> to) {
        for (int port : to) {
            CDecodeFrame* frame = Uniform(32, 24, kGrey);
            EXPECT_TRUE(m_display.VideoProc(port, frame));
            frame->Release();
        }
    };
    m_display.SetDrawBudget(0);
    give({7, 8, 9});
    const std::vector<std::vector<int>> oneATick = {{7}, {7, 8}, {7, 8, 9}, {7, 8, 9}};
    for (const std::vector<int>& expected : oneATick) {
        m_display.OnClockTick();
        EXPECT_EQ(drawn, expected) << "one port a tick";
    }
    give({7, 9});
    m_display.OnClockTick();
    EXPECT_EQ(drawn, (std::vector<int>{7, 8, 9, 7})) << "on from the port drawn last";
    m_display.OnClockTick();
    EXPECT_EQ(drawn, (std::vector<int>{7, 8, 9, 7, 9}));

    drawn.clear();
    m_display.SetDrawBudget(CVideoPlayManager::DEFAULT_DRAW_BUDGET * 100);
    give({8, 9, 7});
    m_display.OnClockTick();
    EXPECT_EQ(drawn, (std::vector<int>{7, 8, 9})) << "all in one tick while time lasts";
    for (int port : ports)
        EXPECT_TRUE(m_display.Stop(port));
}
