// Microphone capture with a source the test supplies: exact 40 ms blocks, encoded once per
// codec and handed to every port of that codec.
#include "CAudioCapture.h"
#include "CAudioCaptureManager.h"
#include "CCaptureSource.h"
#include "VeskoTestSupport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

namespace {

// 16000 samples a second times 0.040 s make 640 samples, or 1280 bytes of 16-bit sound.
const int kBlock = 640; // samples of one 40 ms block at 16 kHz

// Samples that become available when the test says so.
class CFakeSource : public CCaptureSource
{
public:
    bool Open() override
    {
        // The lock covers the samples and the open state, because the test supplies and asks while
        // the capture reads.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bRefuse)
            return false;
        // Counts successful opens only, so a refused start leaves the number as it was.
        ++m_iOpens;
        m_bOpen = true;
        return true;
    }
    void Close() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bOpen = false;
    }
    int Available() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Samples already read stay in the vector and m_read moves past them. Supply works before
        // Open as well, and Close does not drop what is unread.
        return static_cast<int>(m_samples.size() - m_read);
    }
    bool Read(short* samples, int count) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // There is no check against the end: the caller must not ask for more than Available
        // reported.
        for (int i = 0; i < count; ++i)
            samples[i] = m_samples[m_read++];
        return true;
    }
    void Supply(const std::vector<short>& samples)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_samples.insert(m_samples.end(), samples.begin(), samples.end());
    }
    bool IsOpen()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_bOpen;
    }

    bool m_bRefuse = false;
    int m_iOpens = 0;

private:
    std::mutex m_mutex;
    std::vector<short> m_samples;
    size_t m_read = 0;
    bool m_bOpen = false;
};

std::vector<short> Ramp(size_t count, short start = 0)
{
    std::vector<short> out(count);
    // Every sample differs from its neighbours, so a lost, doubled or swapped one shows at the
    // block edges. The sum is cut back to 16 bits for long ramps.
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<short>(start + static_cast<short>(i));
    return out;
}

// What the callbacks received, in order.
struct Received {
    struct Block {
        int port;
        std::vector<unsigned char> bytes;
    };
    std::mutex mutex;
    std::condition_variable cond;
    std::vector<Block> blocks;

    void Add(int port, const void* data, int length)
    {
        std::lock_guard<std::mutex> lock(mutex);
        const unsigned char* p = static_cast<const unsigned char*>(data);
        // The bytes are copied, since the tests look at them after the callback has returned.
        blocks.push_back({port, std::vector<unsigned char>(p, p + length)});
        cond.notify_all();
    }
    // Completion, not time: the limit only ends a hung run.
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is tested before the first wait, so blocks that arrived earlier count too.
        // On a timeout the result is false.
        return cond.wait_for(lock, std::chrono::seconds(60),
                             [&] { return blocks.size() >= count; });
    }
};

void OnBlock(const void* data, int length, void* user)
{
    // This callback is not told a port, so -1 stands in for it.
    static_cast<Received*>(user)->Add(-1, data, length);
}

void OnEncoded(int port, const void* data, int length, void* user)
{
    static_cast<Received*>(user)->Add(port, data, length);
}

} // namespace

TEST(AudioCapture, CutsExactBlocks)
{
    CFakeSource source;
    CAudioCapture capture(&source, 1);
    Received received;
    // The 740 samples are one block and 100 over. The second supply adds 1180 and continues the
    // ramp at 740, which makes 1920 samples or exactly three blocks, the second of them joined
    // from both supplies.
    source.Supply(Ramp(kBlock + 100));
    ASSERT_TRUE(capture.StartAudioCapture(&OnBlock, &received));
    EXPECT_FALSE(capture.StartAudioCapture(&OnBlock, &received)) << "runs already";
    source.Supply(Ramp(2 * kBlock - 100, kBlock + 100));
    ASSERT_TRUE(received.WaitFor(3));
    // One sample short of a fourth block, so none may be delivered.
    source.Supply(Ramp(kBlock - 1, 3 * kBlock));
    // The capture is stopped before the blocks are examined, as the checks below read them without
    // the mutex.
    capture.StopAudioCapture();
    EXPECT_FALSE(source.IsOpen());
    EXPECT_FALSE(capture.IsStartAudioCapture());
    // Three whole blocks, the samples in order; the part block stays unsent.
    ASSERT_EQ(received.blocks.size(), 3u);
    for (size_t b = 0; b < 3; ++b) {
        ASSERT_EQ(received.blocks[b].bytes.size(), 1280u);
        const short* s = reinterpret_cast<const short*>(received.blocks[b].bytes.data());
        // Block 2, for example, must run from sample 1280 to sample 1919.
        EXPECT_EQ(s[0], static_cast<short>(b * kBlock));
        EXPECT_EQ(s[kBlock - 1], static_cast<short>((b + 1) * kBlock - 1));
    }
    tWAVEFORMATEX format = {};
    ASSERT_TRUE(capture.GetWaveFormat(format));
    EXPECT_EQ(format.nSamplesPerSec, 16000u);
    EXPECT_EQ(format.nChannels, 1);
    EXPECT_EQ(format.wBitsPerSample, 16);
}

TEST(AudioCapture, EncodedOncePerCodecForEveryPort)
{
    struct Join {
        int port;
        int codec;
    };
    struct Case {
        const char* name;
        std::vector<Join> joins;
        std::vector<std::pair<int, size_t>> perBlock; // (port, bytes) in delivery order
    };
    // A block of 1280 bytes comes out as 1280 with codec 0, 320 with codec 1 and 324 with codec 3.
    // In the second case port 2 joins first but is served second, so delivery does not follow the
    // order of joining.
    const Case cases[] = {
        {"shared codec", {{1, 3}, {2, 3}}, {{1, 324}, {2, 324}}},
        {"two codecs", {{2, 1}, {1, 0}}, {{1, 1280}, {2, 320}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFakeSource source;
        CAudioCaptureManager manager(&source, 1, 1);
        Received received;
        for (const Join& j : c.joins) {
            tWAVEFORMATEX format = {};
            ASSERT_TRUE(manager.StartAudioCapture(j.port, &OnEncoded, &received, j.codec, format));
            EXPECT_EQ(format.wFormatTag, j.codec) << "the format names its codec";
        }
        EXPECT_EQ(source.m_iOpens, 1) << "one capture for all";
        source.Supply(Ramp(2 * kBlock));
        // Two blocks for two ports make four deliveries.
        ASSERT_TRUE(received.WaitFor(2 * c.perBlock.size()));
        for (size_t i = 0; i < received.blocks.size(); ++i) {
            // The expected pair repeats with every block: deliveries 0 and 2 belong to the first
            // entry, 1 and 3 to the second.
            const auto& want = c.perBlock[i % c.perBlock.size()];
            EXPECT_EQ(received.blocks[i].port, want.first) << i;
            EXPECT_EQ(received.blocks[i].bytes.size(), want.second) << i;
        }
        // The microphone is shared, so it closes only when the last port leaves.
        EXPECT_TRUE(manager.StopAudioCapture(c.joins[0].port));
        EXPECT_TRUE(manager.IsCapturing()) << "another port still listens";
        EXPECT_TRUE(manager.StopAudioCapture(c.joins[1].port));
        EXPECT_FALSE(manager.IsCapturing());
        EXPECT_FALSE(source.IsOpen());
        EXPECT_FALSE(manager.StopAudioCapture(c.joins[1].port)) << "left already";
    }
}

// A capture started again begins with a new encoder: the ADPCM state starts from 0.
TEST(AudioCapture, RestartBeginsAfresh)
{
    CFakeSource source;
    CAudioCaptureManager manager(&source, 1, 1);
    std::vector<unsigned char> first[2];
    for (int run = 0; run < 2; ++run) {
        Received received;
        tWAVEFORMATEX format = {};
        ASSERT_TRUE(manager.StartAudioCapture(5, &OnEncoded, &received, 2, format));
        // Both runs get the same sound, so only state carried over in the encoder could make the
        // outputs differ.
        source.Supply(Sine(500, 16000, 0.5, kBlock));
        ASSERT_TRUE(received.WaitFor(1));
        first[run] = received.blocks[0].bytes;
        // The port has to leave before the end of the loop body, because received is destroyed
        // there and the callback writes to it.
        EXPECT_TRUE(manager.StopAudioCapture(5));
    }
    EXPECT_EQ(first[0].size(), 168u);
    EXPECT_EQ(first[0], first[1]);
}

// Without a microphone nothing joins and no thread runs; unknown codecs start nothing.
TEST(AudioCapture, RefusedStartsLeaveNothingBehind)
{
    CFakeSource source;
    CAudioCaptureManager manager(&source, 1, 1);
    Received received;
    tWAVEFORMATEX format = {};
    // Codecs outside the known range are turned down before the source is touched, which the open
    // count of 0 confirms.
    EXPECT_FALSE(manager.StartAudioCapture(1, &OnEncoded, &received, 6, format));
    EXPECT_FALSE(manager.StartAudioCapture(1, &OnEncoded, &received, -1, format));
    EXPECT_EQ(source.m_iOpens, 0);
    source.m_bRefuse = true;
    EXPECT_FALSE(manager.StartAudioCapture(1, &OnEncoded, &received, 0, format));
    EXPECT_FALSE(manager.IsCapturing());
    EXPECT_FALSE(manager.StopAudioCapture(1)) << "not joined";
    // The failed start must not spoil the manager: the same port can join once the source opens.
    source.m_bRefuse = false;
    EXPECT_TRUE(manager.StartAudioCapture(1, &OnEncoded, &received, 0, format));
    EXPECT_TRUE(manager.IsCapturing());
    // Quit ends the capture while port 1 is still joined, without a StopAudioCapture for it.
    manager.Quit();
    EXPECT_FALSE(manager.IsCapturing());
    EXPECT_FALSE(source.IsOpen());
}

TEST(AudioCapture, PortEncodersTakeCallersSound)
{
    CFakeSource source;
    CAudioCaptureManager manager(&source, 1, 1);
    tWAVEFORMATEX format = {};
    EXPECT_FALSE(manager.StartAudioEncode(1, 6, format));
    ASSERT_TRUE(manager.StartAudioEncode(1, 1, format));
    // A port has one encoder at a time. The refused second start must also leave format as the
    // first one filled it, with codec 1.
    EXPECT_FALSE(manager.StartAudioEncode(1, 0, format)) << "the first encoder stays";
    EXPECT_EQ(format.wFormatTag, 1);
    const std::vector<short> pcm = Sine(300, 16000, 0.5, 2400);
    std::vector<unsigned char> out(4000);
    struct Step {
        int bytes;
        bool result;
        int outLen;
    };
    // 1000 bytes complete no frame; 1280 more complete one 320-byte frame and leave 250
    // samples; each further 1280 or 1000 bytes complete one more.
    const Step steps[] = {
        {1000, false, 0}, {1280, true, 320}, {1280, true, 320}, {1000, true, 320}};
    const unsigned char* in = reinterpret_cast<const unsigned char*>(pcm.data());
    for (const Step& s : steps) {
        // Starting at -1 shows that the call itself sets the length to 0 when no frame is
        // complete.
        int outLen = -1;
        EXPECT_EQ(manager.AudioEncode(1, in, s.bytes, out.data(), outLen), s.result);
        EXPECT_EQ(outLen, s.outLen);
        in += s.bytes;
    }
    int outLen = -1;
    EXPECT_FALSE(manager.AudioEncode(2, pcm.data(), 1280, out.data(), outLen)) << "no encoder";
    EXPECT_TRUE(manager.StopAudioEncode(1));
    EXPECT_FALSE(manager.StopAudioEncode(1));
}
