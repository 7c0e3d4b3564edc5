// The library as the program uses it: an H.264 clip with sound played in an X11 window, recorded
// to an AVI file and a picture saved as a BMP file, all through the exported functions. It runs
// in a child process with OpenAL's wave-file output (OpenAL reads its configuration once per
// process); the parent checks the files with tools of their own.
#include "AviWalk.h"
#include "CPacketBuilder.h"
#include "CStreamClip.h"
#include "CTestWindow.h"
#include "ImageFiles.h"
#include "Vesko.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

const int kW = 176;
const int kH = 144;
// Counted from 0. It is both the sequence number looked for in the callback and the index of the
// reference picture, so it must stay below the clip's 20 pictures.
const size_t kSnapshotSeq = 5;
const int kAudioRate = 8000;
const size_t kAudioBlock = 320; // 40 ms

// Shared between the display callback and the waiting test. The mutex guards the counts and the
// flag; the path is set before the callback is installed.
struct Shown {
    std::mutex mutex;
    std::condition_variable cond;
    size_t pictures = 0;
    size_t audio = 0;
    std::string snapshotPath;
    bool snapshotWritten = false;
};

void OnShown(int, const FRAME_TYPE& frame, const FRAME_INFO& info, void* user)
{
    Shown* shown = static_cast<Shown*>(user);
    std::lock_guard<std::mutex> lock(shown->mutex);
    if (frame.bAudio) {
        // Sound has its own count, so the test can wait until both streams have been played.
        ++shown->audio;
    } else if (frame.pData) {
        // The snapshot button: a copy of the picture in the callback, saved as a file.
        if (frame.dwSeqIndex == kSnapshotSeq)
            shown->snapshotWritten = VESKO_ConvertToBMPFile(
                const_cast<unsigned char*>(frame.pData), frame.iLength, info,
                shown->snapshotPath.c_str());
        // Counted after the snapshot and under the same lock, so whoever sees this picture counted
        // also sees the result of saving it.
        ++shown->pictures;
    }
    shown->cond.notify_all();
}

// One picture of ffmpeg's own decode of the clip (planar Y, U, V).
std::vector<unsigned char> ReferencePicture(size_t index)
{
    // A picture takes 176 * 144 * 3 / 2 = 38016 bytes, and picture 5 starts at byte 190080. A file
    // too short for the wanted picture gives an empty vector.
    const std::vector<unsigned char> all = ReadFile(ClipPath("h264_176x144.264.yuv"));
    const size_t size = kW * kH * 3 / 2;
    if (all.size() < (index + 1) * size)
        return {};
    return std::vector<unsigned char>(all.begin() + index * size, all.begin() + (index + 1) * size);
}

// Calls colour(x, y, Y, U, V) for each pixel, top row first. The data must hold a whole kW x kH
// picture, as the size is not checked here.
template <typename Colour>
void ForEachPixel(const std::vector<unsigned char>& i420, Colour colour)
{
    const unsigned char* y = i420.data();
    const unsigned char* u = y + kW * kH;
    const unsigned char* v = u + kW * kH / 4;
    for (int r = 0; r < kH; ++r)
        for (int c = 0; c < kW; ++c) {
            // Four luma samples share one chroma sample: column 5 of row 3 uses 1 * 88 + 2 = 90.
            const int ci = (r / 2) * (kW / 2) + c / 2;
            colour(c, r, y[r * kW + c], u[ci], v[ci]);
        }
}

// The average display colour of the last picture of the clip.
Rgb8 AverageShown(const std::vector<unsigned char>& i420)
{
    long long sum[3] = {};
    // Pixels are converted first and averaged afterwards, to match the way AverageOf averages the
    // window's finished colours.
    ForEachPixel(i420, [&](int, int, int y, int u, int v) {
        const Rgb8 c = DisplayColour(y, u, v);
        sum[0] += c.r;
        sum[1] += c.g;
        sum[2] += c.b;
    });
    const long long n = kW * kH;
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n),
            static_cast<int>(sum[2] / n)};
}

// An average can be compared although the window is larger than the clip, where single pixels
// would depend on how the picture was scaled.
Rgb8 AverageOf(const CTestWindow& window)
{
    long long sum[3] = {};
    for (int y = 0; y < window.Height(); ++y)
        for (int x = 0; x < window.Width(); ++x) {
            const CTestWindow::Rgb p = window.Pixel(x, y);
            sum[0] += p.r;
            sum[1] += p.g;
            sum[2] += p.b;
        }
    const long long n = static_cast<long long>(window.Width()) * window.Height();
    return {static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n),
            static_cast<int>(sum[2] / n)};
}

// The tolerance holds for each channel separately and includes its limit: with 4, a difference of
// 4 passes and 5 does not.
bool Near(const Rgb8& a, const Rgb8& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

} // namespace

TEST(ProgramChild, PlaysRecordsAndSnapshots)
{
    // An ordinary run of the test program skips this test; it needs the environment its parent
    // sets up.
    if (!std::getenv(kChildVariable))
        GTEST_SKIP() << "runs as a child of VeskoProgram.PlaysRecordsAndSnapshotsAClip";
    const std::string dir = std::getenv("QV_VESKO_OUT");
    CStreamClip clip;
    ASSERT_TRUE(clip.Load(ClipPath("h264_176x144.264"), false));
    const size_t n = clip.Units().size();
    // Twice the clip on both axes, so the window has the picture's own aspect ratio.
    CTestWindow window(2 * kW, 2 * kH);
    ASSERT_TRUE(window.IsOpen());

    ASSERT_TRUE(VESKO_Initial());
    int port = 0;
    ASSERT_TRUE(VESKO_CreatePort(port));
    ASSERT_TRUE(VESKO_SetStreamOpenMode(port, VESKO_STREAM_FILE));
    ASSERT_TRUE(VESKO_OpenStream(port, 0));
    Shown shown;
    shown.snapshotPath = dir + "/snap.bmp";
    // Installed before any data goes in, so that no picture or sound block escapes the counts.
    ASSERT_TRUE(VESKO_SetDisplayCBFun(port, &OnShown, &shown));
    ASSERT_TRUE(VESKO_Play(port, window.View()));
    EXPECT_FALSE(VESKO_Play(port + 1000, window.View())) << "no such port";
    ASSERT_TRUE(VESKO_OriginalRatioModel(port, 1));
    ASSERT_TRUE(VESKO_PlaySound(port));
    // Recording also starts before the first packet, because the parent expects all 20 pictures in
    // the file.
    ASSERT_TRUE(VESKO_StartDataRecord(port, (dir + "/cam").c_str(), 0));

    const tuint64 base = 133000000000000000ULL;
    auto feed = [&](const std::vector<unsigned char>& packet) {
        // A full buffer refuses for now: offer it again, as the playback pages do.
        while (!VESKO_InputData(port, packet.data(), static_cast<int>(packet.size())))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    for (size_t i = 0; i < n; ++i) {
        // Steps of 40 ms make the 25 pictures a second that the parent reads back from the AVI
        // file. The sound block of the same round gets the same time.
        const tuint64 t = base + i * 40 * kMs;
        const CStreamClip::AccessUnit& unit = clip.Units()[i];
        feed(CPacketBuilder::Build(CPacketBuilder::Video(unit.key, CPacketBuilder::FOURCC_H264,
                                                         kW, kH, t, 0, static_cast<tuint32>(i)),
                                   unit.bytes));
        // The samples already sent are passed along, 960 for the fourth block, so that the tone
        // runs on across the blocks.
        const std::vector<short> pcm =
            Sine(1000, kAudioRate, 0.5, kAudioBlock, i * kAudioBlock);
        // Mono sound of 16 bits takes 2 bytes a sample, which makes 16000 bytes a second and 640
        // bytes a block.
        feed(CPacketBuilder::Build(CPacketBuilder::Audio(0, t, 1, 16, kAudioRate * 2, kAudioRate),
                                   reinterpret_cast<const unsigned char*>(pcm.data()),
                                   pcm.size() * sizeof(short)));
    }
    {
        std::unique_lock<std::mutex> lock(shown.mutex);
        // Each round of feeding gave one access unit and one sound block, so both counts have to
        // reach n.
        ASSERT_TRUE(shown.cond.wait_for(lock, std::chrono::seconds(120), [&] {
            return shown.pictures >= n && shown.audio >= n;
        }));
        EXPECT_TRUE(shown.snapshotWritten);
    }

    // The last picture on the screen, scaled to the window: its average colour.
    const Rgb8 want = AverageShown(ReferencePicture(n - 1));
    Rgb8 got = {};
    // Until the last picture is the one shown (a minute at most, against hanging).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The callback may count the last picture before the window shows it, so the window is read
    // again until the colour fits or the time is up. The check after the loop then reports the
    // last colour read.
    for (;;) {
        ASSERT_TRUE(window.WaitDrawn());
        got = AverageOf(window);
        if (Near(got, want, 4) || std::chrono::steady_clock::now() > deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(Near(got, want, 4)) << got.r << "," << got.g << "," << got.b << " against "
                                    << want.r << "," << want.g << "," << want.b;
    int width = 0, height = 0;
    EXPECT_TRUE(VESKO_GetPictureSize(port, width, height));
    EXPECT_EQ(width, kW);
    EXPECT_EQ(height, kH);
    // Three bytes a pixel are enough: a row of 176 * 3 = 528 bytes is a multiple of 4, so BMP rows
    // need no padding.
    std::vector<unsigned char> bmp(kW * kH * 3);
    long outLen = 0;
    tagBITMAPINFOHEADER bih = {};
    EXPECT_TRUE(VESKO_GetPicBMP(port, bmp.data(), static_cast<long>(bmp.size()), outLen, bih));
    EXPECT_EQ(bih.biWidth, kW);

    EXPECT_TRUE(VESKO_StopDataRecord(port));
    // The port has to go while shown still exists, since the callback holds its address.
    EXPECT_TRUE(VESKO_DestroyPort(port));
    EXPECT_TRUE(VESKO_Quit());
}

TEST(VeskoProgram, PlaysRecordsAndSnapshotsAClip)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs an X display: run under xvfb-run";
    const std::string dir = ScratchDir("program_road");
    const std::string wave = dir + "/out.wav";
    std::string output;
    // The filter names the child test above and must change with it. The child has ended when the
    // files are checked.
    ASSERT_EQ(RunChildTests("ProgramChild.PlaysRecordsAndSnapshots",
                            {"ALSOFT_CONF=" + WriteOpenALConfig(dir, wave), "QV_VESKO_OUT=" + dir},
                            output),
              0)
        << output;

    // Heard: the 1 kHz tone.
    std::vector<float> stereo;
    ASSERT_TRUE(ReadSoundFile(wave, stereo));
    const ToneStats tone = AnalyseTone(stereo);
    // The clip carries 20 blocks of 40 ms, 0.8 s of sound; half of that is enough here.
    EXPECT_GT(tone.seconds, 0.4);
    EXPECT_NEAR(tone.frequency, 1000.0, 15.0);

    // Recorded: one AVI file that ffprobe and ffmpeg read as the clip with its sound.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".avi")
            files.push_back(entry.path().string());
    // The recorder completes the file name itself, so the file is found by its extension, and the
    // directory may hold no other AVI file.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(WalkAvi(ReadFile(files[0])).error, "");
    // With -count_frames ffprobe reads the frames and counts them, instead of relying on what the
    // header says.
    const auto streams = ProbeStreams(files[0], "-count_frames");
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_EQ(streams[0].at("codec_name"), "h264");
    EXPECT_EQ(streams[0].at("r_frame_rate"), "25/1");
    EXPECT_EQ(streams[0].at("nb_read_frames"), "20");
    EXPECT_EQ(streams[1].at("codec_name"), "pcm_s16le");
    EXPECT_EQ(streams[1].at("sample_rate"), "8000");
    EXPECT_EQ(streams[1].at("channels"), "1");
    std::string errors;
    EXPECT_EQ(RunCommand("ffmpeg -hide_banner -v error -i '" + files[0] + "' -f null -", errors,
                         true),
              0);
    // ffmpeg can report damaged data and still exit with 0, so its error output has to be empty
    // too.
    EXPECT_EQ(errors, "");

    // Saved: the BMP file is the decoded picture.
    LoadedImage image;
    ASSERT_TRUE(LoadImage(dir + "/snap.bmp", image));
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    const std::vector<unsigned char> reference = ReferencePicture(kSnapshotSeq);
    // Checked first because ForEachPixel would read past an empty picture.
    ASSERT_FALSE(reference.empty());
    int worst = 0;
    ForEachPixel(reference, [&](int x, int y, int Y, int U, int V) {
        const Rgb8 want = SnapshotColour(Y, U, V);
        const unsigned char* got = image.At(x, y);
        // The largest difference over all pixels and channels is kept, so a wrong picture gives
        // one failure instead of thousands. LoadImage stores the top row first, so x and y mean
        // the same in both pictures.
        worst = std::max({worst, std::abs(got[0] - want.r), std::abs(got[1] - want.g),
                          std::abs(got[2] - want.b)});
    });
    EXPECT_LE(worst, 1);
}
