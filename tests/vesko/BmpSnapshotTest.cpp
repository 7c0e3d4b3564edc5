// Snapshots: BMP files and buffers that an outside reader (FreeImage) sees as the picture.
#include "CDecodeFrame.h"
#include "CVeskoManager.h"
#include "CVideoPlayManager.h"
#include "CYUVConvertToBMP.h"
#include "Vesko.h"
#include "ImageFiles.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The format codes hold their names with the first letter in the lowest byte: 0x59 is Y, 0x56 is
// V, 0x31 is 1 and 0x32 is 2.
const unsigned kYV12 = 0x32315659;
const unsigned kYUY2 = 0x32595559;

struct Bgr {
    int b, g, r;
};

// The snapshot colour of one YV12 sample.
Bgr Expected(int y, int u, int v)
{
    const Rgb8 c = SnapshotColour(y, u, v);
    return {c.b, c.g, c.r};
}

// A 6 x 4 YV12 picture: one (Y, U, V) per 2 x 2 block, Y raised by the pixel's place in its
// block so that rows and columns can be told apart.
struct Block {
    int y, u, v;
};
const Block kBlocks[2][3] = {{{16, 128, 128}, {235, 255, 128}, {81, 90, 240}},
                             {{145, 54, 34}, {41, 240, 110}, {210, 16, 146}}};
const int kW = 6;
const int kH = 4;

// Row 3, column 1 lies in block [1][0], in its lower right corner: 145 + 8 + 4 = 157. Callers
// limit the result to 255 themselves.
int LumaAt(int row, int col)
{
    return kBlocks[row / 2][col / 2].y + (row % 2) * 8 + (col % 2) * 4;
}

std::vector<unsigned char> Picture()
{
    // The 36 bytes are 24 of luma, then 6 of V at offset 24 and 6 of U at offset 30. YV12 puts V
    // before U; with the two swapped the colours would be wrong while the brightness pattern still
    // looked right.
    std::vector<unsigned char> yv12(kW * kH * 3 / 2);
    // The brightest sample of these blocks is 235 + 12 = 247, so the limit takes hold only if
    // kBlocks gets higher values. ExpectedAt applies the same limit and has to stay in step.
    for (int r = 0; r < kH; ++r)
        for (int c = 0; c < kW; ++c)
            yv12[r * kW + c] = static_cast<unsigned char>(LumaAt(r, c) > 255 ? 255 : LumaAt(r, c));
    unsigned char* v = yv12.data() + kW * kH;
    unsigned char* u = v + kW * kH / 4;
    for (int r = 0; r < kH / 2; ++r)
        for (int c = 0; c < kW / 2; ++c) {
            v[r * (kW / 2) + c] = static_cast<unsigned char>(kBlocks[r][c].v);
            u[r * (kW / 2) + c] = static_cast<unsigned char>(kBlocks[r][c].u);
        }
    return yv12;
}

Bgr ExpectedAt(int row, int col)
{
    const int y = LumaAt(row, col) > 255 ? 255 : LumaAt(row, col);
    return Expected(y, kBlocks[row / 2][col / 2].u, kBlocks[row / 2][col / 2].v);
}

FRAME_INFO Info(int width, int height, unsigned format)
{
    FRAME_INFO info = {};
    info.iWidth = width;
    info.iHeight = height;
    info.dwFormat = format;
    return info;
}

} // namespace

TEST(BmpSnapshot, FileIsReadBackAsThePicture)
{
    // Anchors the expected values themselves: luma 16 without colour stays 16, so it is not
    // stretched to black, and a sum above 255 is limited.
    ASSERT_EQ(Expected(16, 128, 128).b, 16);
    ASSERT_EQ(Expected(255, 255, 128).b, 255) << "clamped";
    const std::string path = ScratchDir("bmp_file") + "/snap.bmp";
    std::vector<unsigned char> yv12 = Picture();
    ASSERT_TRUE(VESKO_ConvertToBMPFile(yv12.data(), static_cast<long>(yv12.size()),
                                       Info(kW, kH, kYV12), path.c_str()));
    // Rows of 18 bytes are padded to 20 in the file.
    EXPECT_EQ(ReadFile(path).size(), 54u + 20u * kH);

    LoadedImage image;
    ASSERT_TRUE(LoadImage(path, image));
    EXPECT_EQ(image.width, kW);
    EXPECT_EQ(image.height, kH);
    EXPECT_EQ(image.bitsPerPixel, 24);
    for (int row = 0; row < kH; ++row) {
        for (int col = 0; col < kW; ++col) {
            SCOPED_TRACE(testing::Message() << "row " << row << " col " << col);
            const unsigned char* px = image.At(col, row);
            // The loaded image gives red first, unlike the BGR order of the snapshot buffers, and
            // its row 0 is the top of the picture.
            const Bgr want = ExpectedAt(row, col);
            EXPECT_NEAR(px[0], want.r, 1);
            EXPECT_NEAR(px[1], want.g, 1);
            EXPECT_NEAR(px[2], want.b, 1);
        }
    }
}

TEST(BmpSnapshot, BufferHoldsUnpaddedBottomUpRows)
{
    std::vector<unsigned char> yv12 = Picture();
    const long need = kW * kH * 3;
    // The 16 extra bytes keep the value 0xEE, so that a write past the 72 bytes of the picture
    // shows.
    std::vector<unsigned char> out(need + 16, 0xEE);
    tagBITMAPINFOHEADER bih = {};
    long outLen = -1;
    // One byte too few must fail and still report the 72 bytes needed, so that a caller can
    // allocate and try again.
    EXPECT_FALSE(VESKO_ConvertToBMP(yv12.data(), static_cast<long>(yv12.size()),
                                    Info(kW, kH, kYV12), out.data(), need - 1, outLen, bih));
    EXPECT_EQ(outLen, need) << "the size needed";
    ASSERT_TRUE(VESKO_ConvertToBMP(yv12.data(), static_cast<long>(yv12.size()),
                                   Info(kW, kH, kYV12), out.data(), need, outLen, bih));
    EXPECT_EQ(bih.biSize, 40u);
    EXPECT_EQ(bih.biWidth, kW);
    EXPECT_EQ(bih.biHeight, kH);
    EXPECT_EQ(bih.biBitCount, 24);
    EXPECT_EQ(bih.biSizeImage, static_cast<unsigned>(need));
    EXPECT_EQ(out[need], 0xEE) << "nothing written past the picture";
    for (int row = 0; row < kH; ++row)
        for (int col = 0; col < kW; ++col) {
            // Rows are 18 bytes without padding and the last one comes first: row 3 starts at
            // offset 0 and row 0 at 54.
            const unsigned char* px = &out[(kH - 1 - row) * kW * 3 + col * 3];
            const Bgr want = ExpectedAt(row, col);
            EXPECT_EQ(px[0], want.b);
            EXPECT_EQ(px[1], want.g);
            EXPECT_EQ(px[2], want.r);
        }

    // YUY2: Y0 U Y1 V per pixel pair, rows bottom-up as well.
    const unsigned char yuy2[] = {100, 128, 200, 128, 50, 200, 60, 30};
    // The 2 x 2 result takes 2 * 2 * 3 = 12 bytes. The cast is needed because the call takes a
    // pointer to non-const data.
    ASSERT_TRUE(VESKO_ConvertToBMP(const_cast<unsigned char*>(yuy2), sizeof(yuy2),
                                   Info(2, 2, kYUY2), out.data(), 12, outLen, bih));
    // U' = 72, V' = -98: B = Y + 128.1, G = Y + 45.4, R = Y - 137.9 (limited to 0).
    const unsigned char bottom[] = {178, 95, 0, 188, 105, 0};
    // The first six bytes are the second source row, as the picture is stored from the bottom.
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 6),
              std::vector<unsigned char>(bottom, bottom + 6));
    // The top row has U and V at 128, which is no colour, so B, G and R all equal the luma.
    EXPECT_EQ(std::vector<unsigned char>(out.begin() + 6, out.begin() + 12),
              std::vector<unsigned char>({100, 100, 100, 200, 200, 200}));
}

TEST(BmpSnapshot, BadPicturesAndFilesGiveNoSnapshot)
{
    const std::string dir = ScratchDir("bmp_bad");
    std::vector<unsigned char> yv12 = Picture();
    const long len = static_cast<long>(yv12.size());
    struct Case {
        const char* name;
        FRAME_INFO info;
        long srcLen;
        std::string path;
    };
    // Each case breaks one thing only. The odd YUY2 width, for example, would need just 12 bytes
    // for its 3 x 2 pixels and gets 36, so a short source cannot be the reason for its refusal.
    const Case cases[] = {
        {"unknown format", Info(kW, kH, 0x34363248), len, dir + "/a.bmp"},
        {"source too short", Info(kW, kH, kYV12), len - 1, dir + "/b.bmp"},
        {"no size", Info(0, kH, kYV12), len, dir + "/c.bmp"},
        {"odd YUY2 width", Info(3, 2, kYUY2), len, dir + "/d.bmp"},
        {"no such directory", Info(kW, kH, kYV12), len, dir + "/none/e.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(VESKO_ConvertToBMPFile(yv12.data(), c.srcLen, c.info, c.path.c_str()));
        struct stat st;
        EXPECT_NE(stat(c.path.c_str(), &st), 0) << "no file is created";
        long outLen = 1000;
        tagBITMAPINFOHEADER bih = {};
        std::vector<unsigned char> out(1000);
        // The missing directory is a fault of the path alone, and the same picture would convert
        // into a buffer. The other cases must fail there too, with 1000 bytes of room so that the
        // output size is not to blame.
        if (c.path.find("none") == std::string::npos) {
            EXPECT_FALSE(VESKO_ConvertToBMP(yv12.data(), c.srcLen, c.info, out.data(), 1000,
                                            outLen, bih));
        }
    }
    // A full disk: the write fails and is reported.
    EXPECT_FALSE(VESKO_ConvertToBMPFile(yv12.data(), len, Info(kW, kH, kYV12), "/dev/full"));
    struct stat st;
    EXPECT_EQ(stat("/dev/full", &st), 0) << "a device given as path is left alone";
}

// The picture a port shows now, as the live view's snapshot button takes it.
TEST(BmpSnapshot, PictureShownByAPort)
{
    // The manager is given pointers to both objects, so it is declared last and destroyed first.
    CRecordingAudioOutput audio;
    CVideoPlayManager display;
    CVeskoManager vesko(&display, &audio, 0, 8000, false);
    ASSERT_TRUE(vesko.Initial());
    int port = 0;
    ASSERT_TRUE(vesko.CreatePort(port));
    std::vector<unsigned char> out(kW * kH * 3);
    long outLen = 0;
    tagBITMAPINFOHEADER bih = {};
    EXPECT_FALSE(vesko.GetPicBMP(port, out.data(), 10, outLen, bih)) << "not shown";
    // A view that is no window (no X resource has the id 1): the port shows without drawing,
    // and keeps its picture.
    ASSERT_TRUE(vesko.Play(port, reinterpret_cast<void*>(1)));
    EXPECT_FALSE(vesko.GetPicBMP(port, out.data(), 10, outLen, bih)) << "no picture yet";

    const std::vector<unsigned char> yv12 = Picture();
    // The frame is handed straight to VideoProc, with no decoder involved, so the header fields
    // that describe the picture are filled in by hand.
    CDecodeFrame* frame = new CDecodeFrame(yv12.data(), static_cast<int>(yv12.size()));
    frame->m_dwKind = DECODE_FRAME_PICTURE;
    frame->m_bitmap.biSize = 40;
    frame->m_bitmap.biWidth = kW;
    frame->m_bitmap.biHeight = kH;
    frame->m_bitmap.biCompression = kYV12;
    frame->m_bitmap.biSizeImage = static_cast<unsigned>(yv12.size());
    display.VideoProc(port, frame);
    // Gives up the test's own reference. The picture has to stay available to the port after this,
    // as GetPicBMP reads it below.
    frame->Release();

    // Unlike VESKO_ConvertToBMP, this call returns true for a buffer that is too small; only
    // outLen tells that nothing fits. False means that there is no picture to give.
    EXPECT_TRUE(vesko.GetPicBMP(port, out.data(), 10, outLen, bih));
    EXPECT_EQ(outLen, kW * kH * 3) << "too small: the size needed";
    ASSERT_TRUE(vesko.GetPicBMP(port, out.data(), static_cast<long>(out.size()), outLen, bih));
    EXPECT_EQ(bih.biWidth, kW);
    const Bgr top = ExpectedAt(0, 0);
    // The top row is stored last, at offset 3 * 18 = 54.
    const unsigned char* px = &out[(kH - 1) * kW * 3];
    EXPECT_EQ(px[0], top.b);
    EXPECT_EQ(px[1], top.g);
    EXPECT_EQ(px[2], top.r);
    EXPECT_TRUE(vesko.DestroyPort(port));
    EXPECT_FALSE(vesko.GetPicBMP(port, out.data(), 10, outLen, bih));
    EXPECT_TRUE(vesko.Quit());
}
