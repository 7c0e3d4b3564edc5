// The speaker and the microphone shared by every view, and microphone blocks encoded into talk
// frames: speaker events, output stream ids, the fan-out of every block once per id, the
// bounded block queue, the 68-byte talk frame, G.711 that ffmpeg decodes, and the window's
// calls going on while a frame is being sent.
#include "CAudioDeviceManager.h"
#include "CEncodeProc.h"
#include "CQluEncodeEngine.h"
#include "LiveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <future>

using namespace live_test;

namespace {

// Runs the shared speaker and microphone manager and the encode processing against the real media
// library, with a supplied tone in place of a sound card in most microphone tests. A block goes
// from the capture to CAudioDeviceManager, which hands it to its observers once per output stream
// id; CEncodeProc, as one of them, turns it into a talk frame for the engine opened on that id and
// passes it to its own observers. The recorder classes sit at either end and lock their lists,
// because deliveries come on another thread; tests wait for a count before reading. An engine
// needs its codec set before blocks are supplied.
typedef MV_INTERACTION_DEF::event_notify_param Event;

// Reads four header bytes in the machine's own byte order; memcpy avoids an unaligned access.
// Nothing checks the range, so the caller must make sure that offset + 4 lies within bytes.
unsigned int U32(const std::vector<unsigned char>& bytes, size_t offset)
{
    unsigned int value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// The speaker owner as an observer of event 4096 sees it.
class CSpeakerWatcher : public CObserver<Event>
{
public:
    // Asks the manager for the owner from inside the notification, which is the only moment that
    // shows whether the old owner is gone before the new one is set. The lists have no lock: the
    // test reads them right after OpenSound, so it relies on the event arriving within that call.
    void Update(Event event, CObservable<Event>*) override
    {
        events.push_back(event);
        ownerDuringEvent.push_back(CAudioDeviceManager::GetInstance()->GetCurrAudioStreamID());
    }
    std::vector<Event> events;
    std::vector<unsigned int> ownerDuringEvent;
};

// Microphone blocks as the block observers get them: output stream id and first sample.
class CBlockRecorder : public CSyncObserver<CDecodeFrameData*>
{
public:
    // The values are copied out of the delivered block, so nothing here depends on how long the
    // block lives. The length is in bytes: 1280 for 640 samples of 16 bits.
    struct Block {
        unsigned int id;
        short first;
        int length;
        unsigned int kind;
    };
    // Stores the block and wakes the waiters before looking at the hold, so WaitCount(1) can
    // return while the delivering thread is still stopped in this call. The block must have at
    // least the two bytes of one sample.
    void Update(CDecodeFrameData* block, CSyncObservable<CDecodeFrameData*>*) override
    {
        short first = 0;
        std::memcpy(&first, block->GetFrameData(), sizeof(first));
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_blocks.push_back(Block{block->m_dwStreamID, first, block->GetFrameDataLen(),
                                     block->m_dwKind});
        }
        m_changed.notify_all();
        if (m_hold) {
            // The first look at m_hold is made without the mutex; the wait checks it again under
            // the mutex. Release clears it under the same mutex, so a release falling between the
            // two looks is not missed.
            std::unique_lock<std::mutex> guard(m_mutex);
            m_released.wait(guard, [this] { return !m_hold; });
        }
    }
    std::vector<Block> Blocks()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_blocks;
    }
    // True once at least count blocks have come, false after 30 seconds. More may have arrived by
    // then, so tests that need an exact number compare the size of Blocks() afterwards.
    bool WaitCount(size_t count)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        return m_changed.wait_for(guard, std::chrono::seconds(30),
                                  [&] { return m_blocks.size() >= count; });
    }
    // The fan-out thread stops in the next call until Release.
    void Hold() { m_hold = true; }
    void Release()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_hold = false;
        }
        m_released.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::condition_variable m_released;
    std::vector<Block> m_blocks;
    // Atomic because Hold sets it and Update first reads it without taking the mutex.
    std::atomic<bool> m_hold{false};
};

// Talk frames as the encode processing's observers get them.
class CFrameRecorder : public CSyncObserver<CEncodeFrameData*>
{
public:
    struct Frame {
        unsigned int encoder;
        unsigned int device;
        std::vector<unsigned char> bytes;
    };
    void Update(CEncodeFrameData* frame, CSyncObservable<CEncodeFrameData*>*) override
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            // Takes a copy of the frame's bytes, header included, because the tests look at them
            // after this call has returned.
            m_frames.push_back(Frame{frame->m_dwEncoderID, frame->m_dwDeviceNodeID,
                                     std::vector<unsigned char>(frame->GetFrameData(),
                                                                frame->GetFrameData() +
                                                                    frame->GetFrameDataLen())});
        }
        m_changed.notify_all();
    }
    // Copies of one encoder's frames in the order of their arrival. Frames of several encoders
    // share one list, so the order between encoders is lost here.
    std::vector<Frame> Of(unsigned int encoder)
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        std::vector<Frame> out;
        for (const Frame& f : m_frames)
            if (f.encoder == encoder)
                out.push_back(f);
        return out;
    }
    bool WaitCount(unsigned int encoder, size_t count)
    {
        // The mutex is not held here, since Of takes it for every check and a std::mutex must not
        // be locked twice by one thread.
        return WaitFor([&] { return Of(encoder).size() >= count; });
    }
    size_t Total()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_frames.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Frame> m_frames;
};

// A frame observer that stops in its first call, as a send does on a socket the device no longer
// reads, until the test lets it go (or a minute has passed, against hanging).
class CStuckSender : public CSyncObserver<CEncodeFrameData*>
{
public:
    // Only the first call blocks; once m_bDone is set, later frames pass straight through. The
    // wait gives up the mutex, which lets WaitInside, Release and TimedOut work while the sender
    // is stuck.
    void Update(CEncodeFrameData*, CSyncObservable<CEncodeFrameData*>*) override
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        if (m_bDone)
            return;
        m_bInside = true;
        m_changed.notify_all();
        // wait_for returns the predicate's value, so false means that the minute ran out without a
        // Release. The flag is set before the mutex is given up and before this call returns, so
        // calls that had to wait for the sender find it already set.
        m_bTimedOut = !m_changed.wait_for(guard, std::chrono::seconds(60), [this] { return m_bReleased; });
        m_bDone = true;
    }
    bool WaitInside()
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        return m_changed.wait_for(guard, std::chrono::seconds(30), [this] { return m_bInside; });
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_bReleased = true;
        }
        // One condition variable serves both directions, the test waiting for the sender and the
        // sender waiting for the test, so notify_all is used and each side checks its own flag.
        m_changed.notify_all();
    }
    bool TimedOut()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_bTimedOut;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bInside = false;
    bool m_bReleased = false;
    bool m_bTimedOut = false;
    bool m_bDone = false;
};

// Gives each test freshly made singletons. Tests that expect fixed first ids, 1002 for output
// streams and 90 for encoders, depend on TearDown releasing both instances.
class AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(VESKO_Initial());
        m_audio = CAudioDeviceManager::GetInstance();
        m_encode = CEncodeProc::GetInstance();
        ASSERT_TRUE(m_encode->InitialEncode());
    }
    // Takes the talk road apart from its end: first the recorder leaves the encode processing,
    // then the encode processing leaves the audio manager, then capture and library use stop. The
    // test microphone goes only after the capture is released, and VESKO_Quit comes last, after
    // both singletons. The DeleteObserver calls also run for tests that never called
    // StartEncoding, so they must accept an observer that was not added.
    void TearDown() override
    {
        m_encode->DeleteObserver(&m_frames);
        m_audio->DeleteObserver(m_encode);
        m_audio->Stop();
        m_audio->ReleaseAudioIN();
        m_audio->Quit();
        m_encode->ReleaseEncode();
        m_microphone.reset();
        CSingleton<CEncodeProc>::ReleaseInstance();
        CSingleton<CAudioDeviceManager>::ReleaseInstance();
        VESKO_Quit();
    }
    void UseTestMicrophone() { m_microphone.reset(new CTestMicrophone); }
    // The talk road's start: the test microphone captured, the encode processing hearing its
    // blocks and the recorder hearing the encode processing (both undone in TearDown).
    void StartEncoding()
    {
        UseTestMicrophone();
        ASSERT_TRUE(m_audio->Start());
        m_audio->AddObserver(m_encode);
        ASSERT_TRUE(m_audio->CaptureAudioIN());
        m_encode->AddObserver(&m_frames);
    }

    CAudioDeviceManager* m_audio = nullptr;
    CEncodeProc* m_encode = nullptr;
    std::unique_ptr<CTestMicrophone> m_microphone;
    CFrameRecorder m_frames;
};

// The steps build on each other: each starts with the owner the previous one left, so their order
// matters. Only taking the speaker from a different owner raises an event. With 5 as owner,
// OpenSound(7) reports 5 in ullParam1, the owner reads 0 during the event, and 7 is the owner
// afterwards.
TEST_F(AudioTest, TakingTheSpeakerTellsThePreviousOwnerFirst)
{
    CSpeakerWatcher watcher;
    m_audio->AddObserver(&watcher);
    ASSERT_TRUE(m_audio->Start());
    EXPECT_FALSE(m_audio->Start()) << "started already";
    struct Step {
        const char* name;
        char op; // o open, c close, s stop
        unsigned int id;
        unsigned int ownerAfter;
        long long toldOwner; // -1: no event
    };
    const Step steps[] = {
        {"first owner", 'o', 5, 5, -1},
        {"the owner again", 'o', 5, 5, -1},
        {"another stream", 'o', 7, 7, 5},
        {"close of a stream that does not own it", 'c', 5, 7, -1},
        {"close of nothing", 'c', 0, 7, -1},
        {"the owner closes", 'c', 7, 0, -1},
        {"free speaker taken", 'o', 9, 9, -1},
        {"stop frees it silently", 's', 0, 0, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        watcher.events.clear();
        watcher.ownerDuringEvent.clear();
        if (s.op == 'o')
            EXPECT_TRUE(m_audio->OpenSound(s.id));
        else if (s.op == 'c')
            m_audio->CloseSound(s.id);
        else
            m_audio->Stop();
        EXPECT_EQ(s.ownerAfter, m_audio->GetCurrAudioStreamID());
        // The speaker tests as available exactly while no stream owns it, and this holds even
        // after Stop.
        EXPECT_EQ(s.ownerAfter == 0, m_audio->TestAudioOutDevice());
        if (s.toldOwner < 0) {
            EXPECT_TRUE(watcher.events.empty());
            continue;
        }
        ASSERT_EQ(1u, watcher.events.size());
        EXPECT_EQ(static_cast<unsigned int>(CAudioDeviceManager::EVENT_SPEAKER_TAKEN),
                  watcher.events[0].dwEvent);
        EXPECT_EQ(static_cast<unsigned long long>(s.toldOwner), watcher.events[0].ullParam1);
        EXPECT_EQ(nullptr, watcher.events[0].pOwner);
        EXPECT_EQ(0u, watcher.ownerDuringEvent[0]) << "the new owner comes after the event";
    }
    m_audio->DeleteObserver(&watcher);
}

// Capture is tried many times so that a port lost on each failure would add up; a port created
// directly from the library at the end must still succeed. Where a capture does succeed, it is
// released and the test is skipped, because the failure path cannot be reached there.
TEST_F(AudioTest, WithoutAMicrophoneCaptureFailsAndGivesItsPortBack)
{
    // This machine has no capture device.
    ASSERT_TRUE(m_audio->Start());
    EXPECT_EQ(0u, m_audio->CreateOutStreamID()) << "no capture, no output stream";
    for (int i = 0; i < 600; ++i) {
        if (m_audio->CaptureAudioIN()) {
            m_audio->ReleaseAudioIN();
            GTEST_SKIP() << "this machine has a microphone";
        }
    }
    EXPECT_TRUE(m_audio->TestAudioInDevice());
    EXPECT_EQ(0u, m_audio->CreateOutStreamID());
    // 600 failed captures left no port behind: the library still has ports to give.
    int port = 0;
    ASSERT_TRUE(VESKO_CreatePort(port));
    VESKO_DestroyPort(port);
}

// Ids go on counting through everything that happens between them: releasing 1002, releasing the
// unknown 4242, and even ending and restarting the capture, after which 1005 follows 1004. Without
// a running capture the answer is 0, which is therefore no valid id, and such a refused call uses
// up no number.
TEST_F(AudioTest, OutputStreamIdsCountFrom1002AndAreNeverGivenAgain)
{
    UseTestMicrophone();
    EXPECT_FALSE(m_audio->CaptureAudioIN()) << "not started";
    ASSERT_TRUE(m_audio->Start());
    ASSERT_TRUE(m_audio->CaptureAudioIN());
    EXPECT_FALSE(m_audio->TestAudioInDevice());
    EXPECT_FALSE(m_audio->CaptureAudioIN()) << "one capture at a time";
    EXPECT_EQ(1002u, m_audio->CreateOutStreamID());
    EXPECT_EQ(1003u, m_audio->CreateOutStreamID());
    m_audio->DestoryOutStreamID(1002);
    m_audio->DestoryOutStreamID(4242);
    EXPECT_EQ(1004u, m_audio->CreateOutStreamID());
    m_audio->ReleaseAudioIN();
    EXPECT_TRUE(m_audio->TestAudioInDevice());
    EXPECT_EQ(0u, m_audio->CreateOutStreamID());
    ASSERT_TRUE(m_audio->CaptureAudioIN());
    EXPECT_EQ(1005u, m_audio->CreateOutStreamID());
}

// Two observers and two output streams turn 10 blocks into 20 deliveries per observer. Both lists
// are checked in full, so a missing, doubled or swapped delivery shows up.
TEST_F(AudioTest, EveryBlockReachesEveryObserverOncePerOutputStreamInOrder)
{
    UseTestMicrophone();
    CBlockRecorder first;
    CBlockRecorder second;
    m_audio->AddObserver(&first);
    m_audio->AddObserver(&second);
    ASSERT_TRUE(m_audio->Start());
    ASSERT_TRUE(m_audio->CaptureAudioIN());
    const unsigned int a = m_audio->CreateOutStreamID();
    const unsigned int b = m_audio->CreateOutStreamID();
    const int kBlocks = 10;
    m_microphone->Supply(kBlocks);
    ASSERT_TRUE(first.WaitCount(2 * kBlocks));
    ASSERT_TRUE(second.WaitCount(2 * kBlocks));
    for (CBlockRecorder* recorder : {&first, &second}) {
        const std::vector<CBlockRecorder::Block> blocks = recorder->Blocks();
        ASSERT_EQ(static_cast<size_t>(2 * kBlocks), blocks.size());
        for (int i = 0; i < 2 * kBlocks; ++i) {
            SCOPED_TRACE("delivery " + std::to_string(i));
            // Deliveries come in pairs, one block for a and then for b. Delivery 5, for example,
            // is block 5 / 2 = 2 for b and starts at sample 2 * 640 = 1280 of the tone.
            EXPECT_EQ(i % 2 ? b : a, blocks[i].id);
            EXPECT_EQ(CTestMicrophone::Sample(static_cast<size_t>(i / 2) * 640), blocks[i].first);
            EXPECT_EQ(1280, blocks[i].length);
        }
    }
    // A released id gets nothing more.
    m_audio->DestoryOutStreamID(a);
    m_microphone->Supply(1);
    // Only b is left, so the one new block brings one more delivery, number 21, and it must carry
    // b.
    ASSERT_TRUE(first.WaitCount(2 * kBlocks + 1));
    EXPECT_EQ(b, first.Blocks().back().id);
    m_audio->DeleteObserver(&first);
    m_audio->DeleteObserver(&second);
}

// While the observer is held, one block is in its hands and the queue fills behind it. When the
// queue is full the oldest waiting block gives way, so after the release the observer gets block 0
// followed by the newest MAX_QUEUED_BLOCKS.
TEST_F(AudioTest, ABlockedFanOutKeepsOnlyTheNewestBlocks)
{
    // Blocks are handed in directly, as the media play library's capture thread does.
    static VESKO_CAPTURE_CALLBACK s_callback = nullptr;
    static void* s_user = nullptr;
    static int s_port = 0;
    m_audio->SetCaptureFunctions(
        [](int port, VESKO_CAPTURE_CALLBACK callback, void* user, int, tWAVEFORMATEX&) {
            s_callback = callback;
            s_user = user;
            s_port = port;
            return true;
        },
        [](int) { return true; });
    CBlockRecorder recorder;
    m_audio->AddObserver(&recorder);
    ASSERT_TRUE(m_audio->Start());
    ASSERT_TRUE(m_audio->CaptureAudioIN());
    m_audio->CreateOutStreamID();

    recorder.Hold();
    const int kBlocks = static_cast<int>(CAudioDeviceManager::MAX_QUEUED_BLOCKS) + 10;
    for (short i = 0; i < kBlocks; ++i) {
        // The block's number is its first sample and the rest is 0, so the recorder's first value
        // tells which block arrived.
        short block[640] = {i};
        s_callback(s_port, block, sizeof(block), s_user);
        if (i == 0) {
            // Waiting for block 0 fixes the count. Without it the fan-out thread might not have
            // taken the block yet, and block 0 would still be in the queue when the others push
            // in.
            ASSERT_TRUE(recorder.WaitCount(1)); // the fan-out thread holds block 0
        }
    }
    // Blocks of another port are not the microphone's.
    short foreign[640] = {-1};
    s_callback(s_port + 1000, foreign, sizeof(foreign), s_user);
    recorder.Release();
    const size_t kept = CAudioDeviceManager::MAX_QUEUED_BLOCKS;
    ASSERT_TRUE(recorder.WaitCount(1 + kept));
    // Of MAX_QUEUED_BLOCKS + 10 blocks one is in the observer's hands and MAX_QUEUED_BLOCKS stay
    // queued, which leaves 9 dropped. The block of the foreign port must not count: had it been
    // queued, it would have pushed out a tenth.
    EXPECT_EQ(static_cast<unsigned long long>(kBlocks - 1 - kept), m_audio->DroppedBlocks());
    const std::vector<CBlockRecorder::Block> blocks = recorder.Blocks();
    ASSERT_EQ(1 + kept, blocks.size());
    EXPECT_EQ(0, blocks[0].first);
    // Blocks 1 to 9 were dropped, so the second delivery is block 10: with i = 1, kBlocks - kept +
    // i - 1 is 10 + 1 - 1. From there the numbers rise without a gap.
    for (size_t i = 1; i < blocks.size(); ++i)
        EXPECT_EQ(static_cast<short>(kBlocks - kept + i - 1), blocks[i].first) << i;
    m_audio->DeleteObserver(&recorder);
}

// One microphone block for an output stream id.
std::unique_ptr<CDecodeFrameData> MicrophoneBlock(unsigned int outId, size_t firstSample = 0)
{
    std::vector<short> samples(640);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = CTestMicrophone::Sample(firstSample + i);
    std::unique_ptr<CDecodeFrameData> block(
        new CDecodeFrameData(samples.data(), 1280, 1));
    block->m_dwStreamID = outId;
    return block;
}

// OpenEngine takes the output stream id, the device and the device type, and its ids count up from
// 90. For a type that gets no engine the refusal shows in SetAudioEncodeType returning false.
// Closing an id that does not exist must leave the other engines alone, as encoder 91 is used
// again later.
TEST_F(AudioTest, EncodersAreMadeOnceForTheMakersDevicesOnly)
{
    EXPECT_EQ(90u, m_encode->OpenEngine(2001, 1000, kObelDVR));
    EXPECT_EQ(91u, m_encode->OpenEngine(2002, 1100, kObelDVR));
    m_encode->CloseEngine(90);
    m_encode->CloseEngine(4242);
    EXPECT_EQ(92u, m_encode->OpenEngine(2003, 1200, kObelDVR)) << "ids are never given again";

    const struct {
        unsigned int type;
        bool engine;
    } types[] = {{kObelDVR, true},       {kObelIPC, true}, {0x104, true},    {kTarnNVR, true},
                 {kHikvisionDVR, false}, {kDahuaDVR, false}, {0x107, false}};
    for (const auto& t : types) {
        SCOPED_TRACE(std::to_string(t.type));
        const unsigned int id = m_encode->OpenEngine(3000, 1000, t.type);
        EXPECT_EQ(t.engine, m_encode->SetAudioEncodeType(id, 1));
        EXPECT_FALSE(m_encode->SetAudioEncodeType(id, 0)) << "only the first codec counts";
        m_encode->CloseEngine(id);
    }
    EXPECT_FALSE(m_encode->SetAudioEncodeType(4242, 1));

    // The first codec stays: G.711 makes 320 bytes of a block, PCM would make 1280.
    CFrameRecorder frames;
    m_encode->AddObserver(&frames);
    ASSERT_TRUE(m_encode->SetAudioEncodeType(91, 1));
    EXPECT_FALSE(m_encode->SetAudioEncodeType(91, 0));
    // Update is called on the test's own thread and the frames are read without waiting, so the
    // test relies on the frame being made and delivered before Update returns.
    m_encode->Update(MicrophoneBlock(2002).get(), nullptr);
    // A block of an output stream no engine has makes nothing.
    m_encode->Update(MicrophoneBlock(2999).get(), nullptr);
    // One frame in total shows both that stream 2002 reached encoder 91 and that stream 2999
    // reached none. Its payload is 320 bytes because 640 samples are halved to 320 and A-law takes
    // one byte for each.
    ASSERT_EQ(1u, frames.Total());
    const CFrameRecorder::Frame frame = frames.Of(91)[0];
    EXPECT_EQ(68u + 320u, frame.bytes.size());
    EXPECT_EQ(1100u, frame.device);
    m_encode->DeleteObserver(&frames);
}

// Every codec gets its own engine and output stream, 5001 to 5004, and two consecutive blocks. The
// header must be the same for all of them except for the two length words.
TEST_F(AudioTest, ATalkFrameIsTheEncodedBlockBehindA68ByteHeader)
{
    struct Case {
        const char* name;
        unsigned short codec;
        int payload; // 0: whatever the codec makes, checked for consistency
    };
    // PCM keeps the whole 1,280-byte block: the frame buffer must hold it.
    const Case cases[] = {
        {"PCM 16 kHz", 0, 1280},
        {"G.711 A-law", 1, 320},
        {"HiSilicon ADPCM", 2, 0},
        {"HiSilicon G.711 A-law", 3, 0},
    };
    CFrameRecorder frames;
    m_encode->AddObserver(&frames);
    unsigned int outId = 5000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++outId;
        const unsigned int encoder = m_encode->OpenEngine(outId, 1000, kObelDVR);
        ASSERT_TRUE(m_encode->SetAudioEncodeType(encoder, c.codec));
        m_encode->Update(MicrophoneBlock(outId).get(), nullptr);
        m_encode->Update(MicrophoneBlock(outId, 640).get(), nullptr);
        const std::vector<CFrameRecorder::Frame> made = frames.Of(encoder);
        ASSERT_EQ(2u, made.size());
        for (const CFrameRecorder::Frame& f : made) {
            const std::vector<unsigned char>& b = f.bytes;
            ASSERT_GT(b.size(), 68u);
            // The payload size is taken from the frame itself, so codecs listed with payload 0 are
            // still held to the header's length words.
            const unsigned int n = static_cast<unsigned int>(b.size() - 68);
            if (c.payload) {
                EXPECT_EQ(static_cast<unsigned int>(c.payload), n);
            }
            EXPECT_EQ(0, std::memcmp(b.data(), "SHFL", 4));
            const struct {
                size_t offset;
                unsigned int value;
            } words[] = {{12, n + 36}, {36, n}};
            for (const auto& w : words)
                EXPECT_EQ(w.value, U32(b, w.offset)) << "at " << w.offset;
            const struct {
                size_t offset;
                unsigned char value;
            } bytes[] = {{6, 8}, {7, 1}, {32, 1}, {33, 12}};
            for (const auto& x : bytes)
                EXPECT_EQ(x.value, b[x.offset]) << "at " << x.offset;
            // Every other header byte is 0.
            for (size_t i = 4; i < 68; ++i) {
                if (i == 6 || i == 7 || i == 32 || i == 33 || (i >= 12 && i < 16) ||
                    (i >= 36 && i < 40))
                    continue;
                EXPECT_EQ(0, b[i]) << "at " << i;
            }
            EXPECT_EQ(encoder, f.encoder);
            EXPECT_EQ(1000u, f.device);
        }
        if (c.codec == 0) {
            // PCM carries the block itself, in order.
            short sample = 0;
            // The second frame is used because its first sample is number 640 of the tone; a
            // repeated first block would not match.
            std::memcpy(&sample, made[1].bytes.data() + 68, 2);
            EXPECT_EQ(CTestMicrophone::Sample(640), sample);
        }
        m_encode->CloseEngine(encoder);
    }
    // A codec without an encoder makes nothing; a block longer than a microphone block is
    // not encoded.
    const unsigned int unknown = m_encode->OpenEngine(6000, 1000, kObelDVR);
    // Setting codec 99 succeeds although nothing can encode it, so the refusal only shows when a
    // block yields no frame.
    ASSERT_TRUE(m_encode->SetAudioEncodeType(unknown, 99));
    m_encode->Update(MicrophoneBlock(6000).get(), nullptr);
    EXPECT_TRUE(frames.Of(unknown).empty());
    const unsigned int pcm = m_encode->OpenEngine(6001, 1000, kObelDVR);
    ASSERT_TRUE(m_encode->SetAudioEncodeType(pcm, 0));
    // 1280 samples are 2560 bytes, twice a microphone block. The engine is set to PCM, which does
    // encode a block of normal size, so the length alone accounts for the missing frame.
    std::vector<short> twoBlocks(1280, 1);
    CDecodeFrameData large(twoBlocks.data(), 2560, 0);
    large.m_dwStreamID = 6001;
    m_encode->Update(&large, nullptr);
    EXPECT_TRUE(frames.Of(pcm).empty());
    m_encode->DeleteObserver(&frames);
}

// Covers the whole road from the microphone to the frames. PCM is chosen because its payload is
// the unchanged block, so the first sample behind the header tells which block a frame holds:
// frame 3 must start with sample 1920.
TEST_F(AudioTest, TwoDevicesGetEveryMicrophoneBlockEncodedInOrder)
{
    StartEncoding();
    CFrameRecorder& frames = m_frames;
    const unsigned int first = m_encode->OpenEngine(m_audio->CreateOutStreamID(), 1000, kObelDVR);
    const unsigned int second = m_encode->OpenEngine(m_audio->CreateOutStreamID(), 1100, kTarnNVR);
    ASSERT_TRUE(m_encode->SetAudioEncodeType(first, 0));
    ASSERT_TRUE(m_encode->SetAudioEncodeType(second, 0));

    const int kBlocks = 12;
    m_microphone->Supply(kBlocks);
    ASSERT_TRUE(frames.WaitCount(first, kBlocks));
    ASSERT_TRUE(frames.WaitCount(second, kBlocks));
    for (unsigned int encoder : {first, second}) {
        SCOPED_TRACE("encoder " + std::to_string(encoder));
        const std::vector<CFrameRecorder::Frame> made = frames.Of(encoder);
        ASSERT_EQ(static_cast<size_t>(kBlocks), made.size());
        for (int i = 0; i < kBlocks; ++i) {
            short sample = 0;
            std::memcpy(&sample, made[i].bytes.data() + 68, 2);
            EXPECT_EQ(CTestMicrophone::Sample(static_cast<size_t>(i) * 640), sample) << i;
            EXPECT_EQ(encoder == first ? 1000u : 1100u, made[i].device);
        }
    }
    // A closed encoder gets nothing more.
    m_encode->CloseEngine(first);
    m_microphone->Supply(1);
    // Waiting for the second encoder's thirteenth frame shows that the extra block was processed;
    // only then is the unchanged count of the closed encoder looked at.
    ASSERT_TRUE(frames.WaitCount(second, kBlocks + 1));
    EXPECT_EQ(static_cast<size_t>(kBlocks), frames.Of(first).size());
}

// Fixed: the fan-out held the audio device manager's id lock and the encode processing's lock
// while the observers sent their frames, so the window's calls waited behind a socket.
TEST_F(AudioTest, TheWindowsCallsDoNotWaitForAFrameBeingSent)
{
    StartEncoding();
    CStuckSender stuck;
    m_encode->AddObserver(&stuck);
    const unsigned int encoder = m_encode->OpenEngine(m_audio->CreateOutStreamID(), 1000, kObelDVR);
    ASSERT_TRUE(m_encode->SetAudioEncodeType(encoder, 1));
    m_microphone->Supply(1);
    // The calls below prove something only once the sender is inside its wait, so this must come
    // first.
    ASSERT_TRUE(stuck.WaitInside());
    // What the talk and broadcast windows do on the GUI thread while the frame is being sent.
    const unsigned int out = m_audio->CreateOutStreamID();
    EXPECT_NE(0u, out);
    const unsigned int second = m_encode->OpenEngine(out, 1100, kTarnNVR);
    EXPECT_TRUE(m_encode->SetAudioEncodeType(second, 1));
    m_encode->CloseEngine(second);
    m_audio->DestoryOutStreamID(out);
    m_encode->CloseEngine(encoder);
    stuck.Release();
    EXPECT_FALSE(stuck.TimedOut()) << "the calls waited for the frame being sent";
    m_encode->DeleteObserver(&stuck);
}

TEST_F(AudioTest, G711FramesDecodeBackToTheMicrophonesTone)
{
    StartEncoding();
    CFrameRecorder& frames = m_frames;
    const unsigned int encoder = m_encode->OpenEngine(m_audio->CreateOutStreamID(), 1000, kObelDVR);
    ASSERT_TRUE(m_encode->SetAudioEncodeType(encoder, 1));
    const int kBlocks = 25; // one second
    m_microphone->Supply(kBlocks);
    ASSERT_TRUE(frames.WaitCount(encoder, kBlocks));

    std::vector<unsigned char> alaw;
    // Only the payloads are joined; a 68-byte header left in would be decoded as sound. 25 frames
    // of 320 bytes give 8000 A-law bytes, one per sample.
    for (const CFrameRecorder::Frame& f : frames.Of(encoder))
        alaw.insert(alaw.end(), f.bytes.begin() + 68, f.bytes.end());
    ToneMatch match;
    ASSERT_TRUE(CompareAlawWithTone(alaw, match));
    ASSERT_EQ(static_cast<size_t>(kBlocks) * 320, match.samples) << "8,000 samples a second";
    // The encoder keeps every second sample of 16 kHz; A-law rounds to its step (256 at this
    // level).
    EXPECT_LE(match.worst, 256);
    EXPECT_LT(match.relativeError, 0.03);
}

// Needs neither the fixture nor the library, since GetTalkFrameCodec is static and works on plain
// bytes. Each case changes one byte or the length of a good frame; rows that write 'S' at offset 0
// leave the bytes as they are and test the length alone. The limit is 68 bytes, the end of the
// extension that starts at 56, so 67 is refused.
TEST(TalkFrameCodecTest, TheCodecIsReadOnlyFromAWholeAudioFrame)
{
    // A device's talk frame: stream header, audio frame header, extension with codec 1.
    std::vector<unsigned char> frame(68 + 320, 0);
    std::memcpy(frame.data(), "SHFL", 4);
    frame[6] = 8;
    frame[32] = 1;
    frame[33] = 12;
    frame[56 + 2] = 1;
    struct Case {
        const char* name;
        size_t offset;
        unsigned char value;
        unsigned long length;
        bool read;
    };
    const Case cases[] = {
        {"whole frame", 0, 'S', frame.size(), true},
        {"headers and extension only", 0, 'S', 68, true},
        {"extension cut short", 0, 'S', 67, false},
        {"frame header cut short", 0, 'S', 40, false},
        {"no stream header mark", 0, 'X', frame.size(), false},
        {"a video frame", 32, 0, frame.size(), false},
        {"no extension", 33, 0, frame.size(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> copy = frame;
        copy[c.offset] = c.value;
        // 77 is a marker: after a refused frame it must still be there, which shows that the
        // output is written only on success.
        unsigned short codec = 77;
        EXPECT_EQ(c.read, CEncodeProc::GetTalkFrameCodec(copy.data(), c.length, codec));
        EXPECT_EQ(c.read ? 1 : 77, codec);
    }
    unsigned short codec = 77;
    // A null pointer is refused even though the length given would be enough for a whole header.
    EXPECT_FALSE(CEncodeProc::GetTalkFrameCodec(nullptr, 400, codec));
}

} // namespace
