// The sound output through OpenAL Soft. OpenAL reads its configuration once per process, so
// each case runs in a child process of this executable with its own configuration: the
// wave-file output (what is played lands in a WAV file that ffmpeg reads back) or no output
// device at all.
#include "CAudioPlayManager.h"
#include "CDecodeFrame.h"
#include "CPacketBuilder.h"
#include "Vesko.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

const int kRate = 8000;
const size_t kBlockSamples = 320; // 40 ms
const size_t kBlocks = 13;        // 0.52 s

bool InChild()
{
    return std::getenv(kChildVariable) != nullptr;
}

CDecodeFrame* Samples(const std::vector<short>& pcm)
{
    CDecodeFrame* frame = new CDecodeFrame(reinterpret_cast<const unsigned char*>(pcm.data()),
                                           static_cast<int>(pcm.size() * sizeof(short)));
    frame->m_dwKind = DECODE_FRAME_AUDIO;
    frame->m_wave = {1, 1, static_cast<std::uint32_t>(kRate), kRate * 2, 2, 16, 18};
    return frame;
}

} // namespace

// Child: a 1 kHz tone at the volume given by QV_VESKO_VOLUME, and a 440 Hz tone of a port that
// is not heard.
TEST(AudioChild, WaveOutput)
{
    if (!InChild())
        GTEST_SKIP() << "runs as a child of AudioOutput.WaveFileHoldsTheTone";
    const int volume = std::atoi(std::getenv("QV_VESKO_VOLUME"));
    CAudioPlayManager audio;
    ASSERT_TRUE(audio.Initial());
    ASSERT_TRUE(audio.GetAudioPlay().IsOpen()) << "the wave output did not open";

    unsigned short got = 0;
    EXPECT_FALSE(audio.SetVolume(101));
    ASSERT_TRUE(audio.GetVolume(got));
    EXPECT_EQ(got, 100) << "the gain starts at 1.0 and 101 changed nothing";
    struct Case {
        unsigned short set, get;
    };
    for (const Case& c : {Case{53, 52}, Case{50, 50}, Case{0, 0}, Case{100, 100}}) {
        EXPECT_TRUE(audio.SetVolume(c.set));
        ASSERT_TRUE(audio.GetVolume(got));
        EXPECT_EQ(got, c.get) << c.set;
    }
    ASSERT_TRUE(audio.SetVolume(static_cast<unsigned short>(volume)));

    EXPECT_TRUE(audio.RegisterPort(3));
    const std::vector<short> other = Sine(440, kRate, 0.9, kBlockSamples);
    CDecodeFrame* frame = Samples(other);
    EXPECT_TRUE(audio.AudioProc(4, frame));
    frame->Release();
    EXPECT_FALSE(audio.GetAudioPlay().IsPlaying()) << "another port's samples are not heard";
    for (size_t b = 0; b < kBlocks; ++b) {
        frame = Samples(Sine(1000, kRate, 0.5, kBlockSamples, b * kBlockSamples));
        EXPECT_TRUE(audio.AudioProc(3, frame));
        frame->Release();
    }
    // The output plays in real time: wait for the end of the tone, not for a time.
    for (int i = 0; i < 3000 && audio.GetAudioPlay().IsPlaying(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(audio.GetAudioPlay().IsPlaying());
    audio.Quit();
}

TEST(AudioOutput, WaveFileHoldsTheTone)
{
    double fullPeak = 0;
    for (int volume : {100, 50}) {
        SCOPED_TRACE(volume);
        const std::string dir = ScratchDir("audio_wave_" + std::to_string(volume));
        const std::string wave = dir + "/out.wav";
        std::string output;
        ASSERT_EQ(RunChildTests("AudioChild.WaveOutput",
                                {"ALSOFT_CONF=" + WriteOpenALConfig(dir, wave),
                                 "QV_VESKO_VOLUME=" + std::to_string(volume)},
                                output),
                  0)
            << output;
        std::vector<float> stereo;
        ASSERT_TRUE(ReadSoundFile(wave, stereo));
        const ToneStats tone = AnalyseTone(stereo);
        EXPECT_NEAR(tone.seconds, kBlocks * 0.04, 0.03);
        EXPECT_NEAR(tone.frequency, 1000.0, 10.0);
        EXPECT_LT(tone.channelDiff, 0.01) << "a mono source on both channels";
        if (volume == 100) {
            fullPeak = tone.peak;
            EXPECT_GT(fullPeak, 0.25);
            EXPECT_LT(fullPeak, 0.55);
        } else {
            EXPECT_NEAR(tone.peak, fullPeak / 2, fullPeak * 0.05) << "half the gain";
        }
    }
}

namespace {
void CountAudio(int, const FRAME_TYPE& frame, const FRAME_INFO&, void* user)
{
    if (frame.bAudio)
        ++*static_cast<std::atomic<int>*>(user);
}
void NoCapture(int, const void*, int, void*) {}
} // namespace

// Child: the library as the program sees it, on a machine without sound output or microphone.
TEST(AudioChild, NoDevice)
{
    if (!InChild())
        GTEST_SKIP() << "runs as a child of AudioOutput.WithoutDevicesNothingBreaks";
    ASSERT_TRUE(VESKO_Initial());
    unsigned short volume = 77;
    EXPECT_FALSE(VESKO_SetVolume(50));
    EXPECT_FALSE(VESKO_GetVolume(volume));
    EXPECT_EQ(volume, 77);

    int port = 0;
    ASSERT_TRUE(VESKO_CreatePort(port));
    ASSERT_TRUE(VESKO_SetStreamOpenMode(port, VESKO_STREAM_AUDIO));
    ASSERT_TRUE(VESKO_OpenStream(port, 0));
    std::atomic<int> played(0);
    ASSERT_TRUE(VESKO_SetDisplayCBFun(port, &CountAudio, &played));
    EXPECT_TRUE(VESKO_PlaySound(port));
    const int blocks = 10;
    for (int b = 0; b < blocks; ++b) {
        const std::vector<short> pcm = Sine(1000, kRate, 0.5, kBlockSamples, b * kBlockSamples);
        const std::vector<unsigned char> packet = CPacketBuilder::Build(
            CPacketBuilder::Audio(0, b * 40 * kMs, 1, 16, kRate * 2, kRate),
            reinterpret_cast<const unsigned char*>(pcm.data()), pcm.size() * sizeof(short));
        ASSERT_TRUE(VESKO_InputData(port, packet.data(), static_cast<int>(packet.size())));
    }
    // Played (paced and reported) though nobody hears them.
    for (int i = 0; i < 6000 && played < blocks; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(played, blocks);

    tWAVEFORMATEX format = {};
    EXPECT_FALSE(VESKO_StartAudioCapture(port, &NoCapture, nullptr, 0, format))
        << "no microphone";
    EXPECT_FALSE(VESKO_StopAudioCapture(port)) << "nothing joined";
    EXPECT_FALSE(VESKO_StartAudioCapture(port, &NoCapture, nullptr, 6, format));
    // Encoding what the caller supplies needs no device.
    ASSERT_TRUE(VESKO_StartAudioEncode(port, 1, format));
    const std::vector<short> pcm = Sine(1000, 16000, 0.5, 640);
    std::vector<unsigned char> out(2000);
    int outLen = 0;
    EXPECT_TRUE(VESKO_AudioEncode(port, pcm.data(), 1280, out.data(), outLen));
    EXPECT_EQ(outLen, 320);
    EXPECT_TRUE(VESKO_DestroyPort(port));
    EXPECT_FALSE(VESKO_StopAudioEncode(port)) << "went with the port";
    EXPECT_TRUE(VESKO_Quit());
}

TEST(AudioOutput, WithoutDevicesNothingBreaks)
{
    const std::string dir = ScratchDir("audio_none");
    std::string output;
    EXPECT_EQ(RunChildTests("AudioChild.NoDevice", {"ALSOFT_CONF=" + WriteOpenALConfig(dir, "")},
                            output),
              0)
        << output;
}
