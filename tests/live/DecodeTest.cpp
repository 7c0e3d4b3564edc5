// Talk audio from devices: frames queued per open stream and decoded one at a time on the
// worker, in arrival order; entries that close while decoding; the bounded pending list; the
// engines of the maker's devices; a simulated device's talk audio reaching its engine.
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CDecodeFactory_Soft.h"
#include "CDecodeProc.h"
#include "CFrameData.h"
#include "CQluDecodeEngine.h"
#include "Courier.h"
#include "LiveTestSupport.h"
#include "Pylon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

using namespace live_test;

namespace {

// A talk frame: stream header, frame header (audio or video), extension, payload. The send
// index carries a sequence number.
std::vector<char> TalkFrame(unsigned int sequence, bool audio = true, size_t payload = 320)
{
    // The 68 bytes before the payload are the stream header up to 32, the frame header up to 56
    // and the 12 bytes of extension. The vector starts zeroed, so fields not set below are 0.
    std::vector<char> frame(68 + payload, 0);
    std::memcpy(frame.data(), "SHFL", 4);
    frame[6] = 8;
    // Counts everything behind the 32-byte stream header: with the default payload of 320 the
    // frame has 388 bytes and this is 356.
    const unsigned int after = static_cast<unsigned int>(frame.size() - 32);
    std::memcpy(frame.data() + 12, &after, 4);
    std::memcpy(frame.data() + 24, &sequence, 4);
    frame[32] = audio ? 1 : 0;
    frame[33] = 12;
    // The payload alone, without the extension: 320 by default. The two lengths in a frame
    // therefore differ by 36.
    const unsigned int length = static_cast<unsigned int>(payload);
    std::memcpy(frame.data() + 36, &length, 4);
    frame[56 + 1] = 1;
    frame[56 + 2] = 1; // G.711 A-law
    return frame;
}

// Reads back what TalkFrame wrote at offset 24. The 4 bytes end at 28, so a shorter frame is not
// read and gives 0, the same as the first frame of a test.
unsigned int Sequence(CFrameData* frame)
{
    unsigned int sequence = 0;
    if (frame->GetFrameDataLen() >= 28)
        std::memcpy(&sequence, frame->GetFrameData() + 24, 4);
    return sequence;
}

// What the engines saw, over all engines of a factory.
struct Decoded {
    // Guards the members below, which the worker writes from inside an engine while the test
    // thread reads them.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<unsigned int, unsigned int>> frames; // stream, sequence
    // While set, an engine stays inside StreamDecode after noting its frame. This lets a test act
    // at a moment when an engine is surely in use.
    bool hold = false;
    bool holding = false;
    // Streams whose engine was deleted. It outlives the engines, so a test can ask about one that
    // is already gone.
    std::set<unsigned int> destroyed;

    size_t Count()
    {
        std::lock_guard<std::mutex> guard(mutex);
        return frames.size();
    }
    // Returns true once at least this many frames were noted, or false after 30 seconds. A frame
    // is noted on entry, so its engine may still be busy when this returns.
    bool WaitCount(size_t count)
    {
        std::unique_lock<std::mutex> guard(mutex);
        return changed.wait_for(guard, std::chrono::seconds(30),
                                [&] { return frames.size() >= count; });
    }
    void Release()
    {
        {
            // The flag changes under the mutex, so an engine between its check and its wait cannot
            // miss the change. Calling this with nothing held does no harm, and TearDown relies on
            // that.
            std::lock_guard<std::mutex> guard(mutex);
            hold = false;
        }
        changed.notify_all();
    }
};

class CRecordingEngine : public CDecodeEngineBase
{
public:
    CRecordingEngine(unsigned int stream, Decoded& decoded) : m_stream(stream), m_decoded(decoded)
    {}
    // The deletion is noted under the lock and waiters are woken after it is released, so they can
    // take the mutex at once.
    ~CRecordingEngine() override
    {
        {
            std::lock_guard<std::mutex> guard(m_decoded.mutex);
            m_decoded.destroyed.insert(m_stream);
        }
        m_decoded.changed.notify_all();
    }
    // Notes the frame first and then waits for as long as hold is set. Nothing is put into the
    // output pointer, and the result is 0.
    int StreamDecode(CFrameData* frame, CDecodeFrameData*&) override
    {
        std::unique_lock<std::mutex> guard(m_decoded.mutex);
        m_decoded.frames.emplace_back(m_stream, Sequence(frame));
        m_decoded.holding = m_decoded.hold;
        m_decoded.changed.notify_all();
        // The wait gives up the mutex, so a test can look at the frames and at destroyed while
        // this engine is held. With hold unset it goes straight on.
        m_decoded.changed.wait(guard, [this] { return !m_decoded.hold; });
        m_decoded.holding = false;
        return 0;
    }

private:
    unsigned int m_stream;
    Decoded& m_decoded;
};

// Engines for the streams it is told to serve.
class CTestFactory : public CDecodeFactoryMethod
{
public:
    explicit CTestFactory(Decoded& decoded) : m_decoded(decoded) {}
    // A stream outside served gets null, which is how a test makes OpenEngine fail.
    CDecodeEngineBase* CreateDecodeEngine(unsigned int stream, unsigned int) override
    {
        return served.count(stream) ? new CRecordingEngine(stream, m_decoded) : nullptr;
    }
    CDecodeEngineBase* CreateDecodeEngine(const void*, int) override { return nullptr; }
    // Takes the pointer by reference and clears it, so the caller is not left with the address of
    // a deleted engine. Null is accepted.
    void DestroyDecodeEngine(CDecodeEngineBase*& engine) override
    {
        delete engine;
        engine = nullptr;
    }
    std::set<unsigned int> served;

private:
    Decoded& m_decoded;
};

class DecodeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stream 9 is left out for the test that needs a stream without an engine.
        m_factory.served = {1, 2, 3};
        m_decode = CDecodeProc::GetInstance();
        // The worker is not started here. Each test calls Start itself, since one of them must
        // fill the pending list before anything is taken from it.
        ASSERT_TRUE(m_decode->InitialDecode(&m_factory));
    }
    void TearDown() override
    {
        // A test that fails while hold is set leaves the worker waiting inside an engine, so it is
        // let go before the decoding is stopped.
        m_decoded.Release();
        m_decode->Stop();
        m_decode->ReleaseDecode();
        // The instance was given a pointer to this fixture's factory, which goes away with the
        // fixture. The next test must begin with a new instance and its own counts.
        CSingleton<CDecodeProc>::ReleaseInstance();
    }
    void Feed(unsigned int stream, unsigned int sequence, bool audio = true)
    {
        // The frame lives until the end of this call, while decoding happens later on the worker.
        // The tests rely on StreamCapture having taken its own copy.
        const std::vector<char> frame = TalkFrame(sequence, audio);
        m_decode->StreamCapture(stream, frame.data(), frame.size(), 0);
    }
    std::vector<unsigned int> SequencesOf(unsigned int stream)
    {
        std::lock_guard<std::mutex> guard(m_decoded.mutex);
        std::vector<unsigned int> out;
        for (const auto& f : m_decoded.frames)
            if (f.first == stream)
                out.push_back(f.second);
        return out;
    }

    Decoded m_decoded;
    // Declared after m_decoded because it holds a reference to it. Members are destroyed in
    // reverse order, so the record outlasts the factory.
    CTestFactory m_factory{m_decoded};
    CDecodeProc* m_decode = nullptr;
};

TEST_F(DecodeTest, AStreamWithoutAnEngineKeepsNothing)
{
    ASSERT_TRUE(m_decode->Start());
    EXPECT_FALSE(m_decode->OpenEngine(9, kHikvisionDVR));
    EXPECT_FALSE(m_decode->HasEntry(9));
    for (unsigned int i = 0; i < 5; ++i)
        Feed(9, i);
    EXPECT_EQ(0u, m_decode->PendingFrames());
    // Closing a stream that never got an entry must be accepted.
    m_decode->CloseEngine(9);
    // The end of a stream carries no data and changes nothing.
    ASSERT_TRUE(m_decode->OpenEngine(1, kObelDVR));
    // Stream 1 does have an entry, so it is not the lack of an engine that keeps this call from
    // adding to the list.
    m_decode->StreamCapture(1, nullptr, 0, 0x20000013);
    EXPECT_EQ(0u, m_decode->PendingFrames());
}

TEST_F(DecodeTest, FramesAreDecodedInArrivalOrderOneAtATime)
{
    ASSERT_TRUE(m_decode->Start());
    ASSERT_TRUE(m_decode->OpenEngine(1, kObelDVR));
    ASSERT_TRUE(m_decode->OpenEngine(2, kObelDVR));
    std::vector<std::pair<unsigned int, unsigned int>> fed;
    for (unsigned int i = 0; i < 40; ++i) {
        // Frames 0, 3, 6 up to 39 go to stream 2, which makes 14, and the other 26 go to stream 1,
        // so the two streams are mixed.
        const unsigned int stream = i % 3 == 0 ? 2 : 1;
        Feed(stream, i);
        fed.emplace_back(stream, i);
    }
    ASSERT_TRUE(m_decoded.WaitCount(fed.size()));
    std::lock_guard<std::mutex> guard(m_decoded.mutex);
    // Compares the order across both streams, not within each. A separate queue or worker per
    // stream could keep each stream in order and still fail here.
    EXPECT_EQ(fed, m_decoded.frames);
}

TEST_F(DecodeTest, AnEntryOpenedTwiceNeedsTwoCloses)
{
    ASSERT_TRUE(m_decode->Start());
    ASSERT_TRUE(m_decode->OpenEngine(1, kObelDVR));
    ASSERT_TRUE(m_decode->OpenEngine(1, kObelDVR));
    m_decode->CloseEngine(1);
    ASSERT_TRUE(m_decode->HasEntry(1));
    // The first close must leave more than the entry: the engine still has to decode.
    Feed(1, 7);
    ASSERT_TRUE(m_decoded.WaitCount(1));
    m_decode->CloseEngine(1);
    // The engine may still be finishing the frame it just counted: the entry goes after it.
    EXPECT_TRUE(WaitFor([&] { return !m_decode->HasEntry(1); }));
    std::lock_guard<std::mutex> guard(m_decoded.mutex);
    EXPECT_EQ(1u, m_decoded.destroyed.count(1));
}

TEST_F(DecodeTest, AnEntryClosedWhileDecodingGoesWhenTheDecodingEnds)
{
    ASSERT_TRUE(m_decode->Start());
    ASSERT_TRUE(m_decode->OpenEngine(1, kObelDVR));
    // Set before the first frame is fed, so frame 0 is sure to be held and frames 1 and 2 wait
    // behind it.
    m_decoded.hold = true;
    Feed(1, 0);
    Feed(1, 1);
    Feed(1, 2);
    ASSERT_TRUE(m_decoded.WaitCount(1)); // the worker is inside the engine with frame 0
    // Has to return while the engine is still in use. If it waited for the decoding to end, the
    // test would hang, because Release comes later in this same thread.
    m_decode->CloseEngine(1);
    {
        std::lock_guard<std::mutex> guard(m_decoded.mutex);
        EXPECT_EQ(0u, m_decoded.destroyed.count(1)) << "the engine is in use";
    }
    m_decoded.Release();
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> guard(m_decoded.mutex);
        return m_decoded.destroyed.count(1) == 1;
    }));
    // Asked once, without waiting: when the engine is gone, its entry must be gone too.
    EXPECT_FALSE(m_decode->HasEntry(1));
    // The frames that waited behind it are dropped unread.
    ASSERT_TRUE(WaitFor([&] { return m_decode->PendingFrames() == 0; }));
    EXPECT_EQ(std::vector<unsigned int>{0}, SequencesOf(1));
}

TEST_F(DecodeTest, TheOldestFramesGoWhenThePendingListIsFull)
{
    // No worker yet: frames pile up.
    ASSERT_TRUE(m_decode->OpenEngine(1, kObelDVR));
    // With no worker taking frames the counts are exact: the list keeps MAX_PENDING_FRAMES and the
    // 50 frames beyond it push out 50 others.
    const unsigned int total = CDecodeProc::MAX_PENDING_FRAMES + 50;
    for (unsigned int i = 0; i < total; ++i)
        Feed(1, i);
    EXPECT_EQ(static_cast<size_t>(CDecodeProc::MAX_PENDING_FRAMES), m_decode->PendingFrames());
    EXPECT_EQ(50u, m_decode->DroppedFrames());
    ASSERT_TRUE(m_decode->Start());
    ASSERT_TRUE(m_decoded.WaitCount(CDecodeProc::MAX_PENDING_FRAMES));
    std::vector<unsigned int> expected;
    // Sequences 0 to 49 were the oldest and are gone, so decoding begins at 50 and runs to the
    // newest without a gap.
    for (unsigned int i = 50; i < total; ++i)
        expected.push_back(i);
    EXPECT_EQ(expected, SequencesOf(1));
}

TEST(QluDecodeEngineTest, OnlyAudioFramesGoToItsAudioPort)
{
    ASSERT_TRUE(VESKO_Initial());
    {
        // The inner block destroys the engine before VESKO_Quit is called.
        CQluDecodeEngine engine;
        struct Case {
            const char* name;
            std::vector<char> frame;
            int result;
        };
        const std::vector<char> audio = TalkFrame(1);
        // The refused frames come first, while the port must still be 0. The short one ends at
        // byte 40, inside the frame header. A result of 1 means not taken and 0 means played.
        const Case cases[] = {
            {"a video frame", TalkFrame(2, false), 1},
            {"shorter than its headers", std::vector<char>(audio.begin(), audio.begin() + 40), 1},
            {"audio", audio, 0},
            {"more audio", TalkFrame(3), 0},
        };
        int port = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            CFrameData frame(c.frame.data(), static_cast<int>(c.frame.size()), 0);
            CDecodeFrameData* out = nullptr;
            EXPECT_EQ(c.result, engine.StreamDecode(&frame, out));
            // Even accepted audio hands no decoded frame back; it goes to the engine's port.
            EXPECT_EQ(nullptr, out);
            if (c.result == 0 && port == 0)
                port = engine.GetPort();
            // The port comes with the first audio frame and stays.
            EXPECT_EQ(port, engine.GetPort());
        }
        // Without this the comparisons in the loop would also hold for a port that stayed 0
        // throughout.
        EXPECT_NE(0, port);
    }
    VESKO_Quit();
}

class TalkDecodeTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The streams are stopped and their tasks destroyed while the rig and the simulated
        // devices still run, and the control instance is released before the devices stop.
        m_ctrl->Stop();
        for (unsigned int id : m_tasks)
            m_ctrl->DestroyStream(id);
        m_rig.Shutdown();
        CSingleton<CAppLiveAndTalkbackStreamCtrl>::ReleaseInstance();
        for (auto& sim : m_sims)
            sim->Stop();
        VESKO_Quit();
    }
    CLiveRig m_rig;
    std::vector<std::unique_ptr<devsim::CSimDevice>> m_sims;
    // Fetched anew for each test, because TearDown releases the instance.
    CAppLiveAndTalkbackStreamCtrl* m_ctrl = CAppLiveAndTalkbackStreamCtrl::GetInstance();
    // Tests add every task they create right after creating it, so TearDown also destroys them
    // when a later check fails.
    std::vector<unsigned int> m_tasks;
};

TEST_F(TalkDecodeTest, TheSoftFactoryServesTheMakersDevicesThroughTheirTalkTasks)
{
    const struct {
        unsigned int type;
        bool engine;
    } types[] = {{kObelDVR, true},       {kObelIPC, true},    {kTarnNVR, true},
                 {kHikvisionDVR, false}, {kDahuaDVR, false}, {0x104, false}};
    std::vector<Recorder> recorders;
    for (size_t i = 0; i < sizeof(types) / sizeof(types[0]); ++i) {
        Recorder r;
        // Gives the nodes 1000, 1100 and so on up to 1500, one for each row of the table.
        r.nodeID = 1000 + 100 * static_cast<unsigned int>(i);
        r.nodeType = types[i].type;
        recorders.push_back(r);
    }
    ASSERT_TRUE(m_rig.Start(recorders));
    ASSERT_TRUE(VESKO_Initial());
    CDecodeFactory_Soft factory;
    for (size_t i = 0; i < recorders.size(); ++i) {
        SCOPED_TRACE(std::to_string(types[i].type));
        const unsigned int task = m_ctrl->CreateRealStream(
            recorders[i].nodeID,
            static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(ZORM_DEFINE::STREAM_TYPE_TALK_AUDIO), this,
            0);
        ASSERT_NE(0u, task);
        m_tasks.push_back(task);
        // The type argument is 0 for every device, so the answer has to come from the task's own
        // device.
        CDecodeEngineBase* engine = factory.CreateDecodeEngine(task, 0);
        EXPECT_EQ(types[i].engine, engine != nullptr);
        // For the last three types the engine is null here, so destroying null must be accepted as
        // well.
        factory.DestroyDecodeEngine(engine);
        EXPECT_EQ(nullptr, engine);
    }
    // The reverse of the loop: the type given is one that is served, but without a task it does
    // not help.
    EXPECT_EQ(nullptr, factory.CreateDecodeEngine(4242u, kObelDVR)) << "no such task";
    EXPECT_EQ(nullptr, factory.CreateDecodeEngine(nullptr, 0));
}

TEST_F(TalkDecodeTest, ASimulatedDevicesTalkAudioReachesItsEngine)
{
    m_sims.push_back(StartSim(1, std::string(), 352, 288, 25));
    ASSERT_NE(nullptr, m_sims.back());
    Recorder r;
    r.nodeID = 1000;
    r.port = m_sims.back()->GetPort();
    ASSERT_TRUE(m_rig.Start({r}));
    ASSERT_TRUE(VESKO_Initial());
    // The stream is asked for after the connection stands, since the task is executed further down
    // without another try.
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(r.nodeID) != 0; }));

    // Lives on the stack of this test, so the decoding must be released before the end of the
    // function.
    CCountingDecodeFactory factory;
    CDecodeProc* decode = CDecodeProc::GetInstance();
    decode->InitialDecode(&factory);
    decode->Start();
    // The talk window hands the device's frames in; here the decode processing hears them all.
    PYLON_AddTalkbackStreamObserver(decode);
    const unsigned int task = m_ctrl->CreateRealStream(
        r.nodeID, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(ZORM_DEFINE::STREAM_TYPE_TALK_AUDIO),
        this, 0);
    ASSERT_NE(0u, task);
    m_tasks.push_back(task);
    // Opened before the task runs, because frames of a stream without an entry are not kept and
    // the first ones would be lost.
    ASSERT_TRUE(decode->OpenEngine(task, kObelDVR));
    ASSERT_TRUE(m_ctrl->ExecuteTask(task));
    EXPECT_TRUE(WaitFor([&] { return factory.played >= 10; }));
    // The observer goes first, so that no frame is delivered to the decoding while it is closed,
    // stopped and released below.
    PYLON_DelTalkbackStreamObserver(decode);
    decode->CloseEngine(task);
    decode->Stop();
    decode->ReleaseDecode();
    // This fixture's TearDown does not know about the decoding, so the instance is released here.
    CSingleton<CDecodeProc>::ReleaseInstance();
}

} // namespace
