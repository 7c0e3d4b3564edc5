// Devices that keep their connection open and go silent: the simulator program stopped with
// SIGSTOP (continued afterwards, or killed while stopped). The transport notices within its
// silence limit (short here; the product keeps 4 s and 10 s), the device's live stream ends and
// comes back once the device runs again, and another device's stream goes on untouched.
#include "ConnectedDevice.h"

#include "NetnsHarness.h"

#include "Courier.h"
#include "Garnet.h"
#include "Pylon.h"
#include "PylonTiming.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <memory>
#include <string>

using pylontest::DeviceSpec;
using pylontest::WaitFor;

namespace {

size_t Frames(pylontest::CaptureRecorder& log, unsigned int stream)
{
    size_t frames = 0;
    for (const pylontest::Capture& c : log.Of(stream))
        frames += !c.data.empty();
    return frames;
}

// From one snapshot: frames keep arriving between two.
size_t Ends(pylontest::CaptureRecorder& log, unsigned int stream)
{
    size_t ends = 0;
    for (const pylontest::Capture& c : log.Of(stream))
        ends += c.data.empty();
    return ends;
}

// One simulated recorder as its own program, so that it can be stopped.
struct Recorder {
    DeviceSpec spec;
    netns::CChild program;
    unsigned int stream = 0;
};

class SilentDeviceTest : public pylontest::CSdkTest
{
protected:
    void SetUp() override
    {
        PYLON_SetPeriods(10, 20, 120000, 5000);
        ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
        PYLON_SetConnectionLimits(0, 500, 3000);
        PYLON_AddLiveStreamObserver(&m_frames);
        ASSERT_TRUE(PYLON_Start());
        for (unsigned int id : {1000u, 2000u})
            ASSERT_NO_FATAL_FAILURE(StartRecorder(id));
    }
    void TearDown() override
    {
        for (auto& recorder : m_recorders)
            recorder.second->program.Signal(SIGCONT);
        PYLON_DelLiveStreamObserver(&m_frames);
        pylontest::CSdkTest::TearDown();
        PYLON_SetConnectionLimits(0, 4000, 10000);
        m_recorders.clear(); // kills the programs
    }

    void StartRecorder(unsigned int id)
    {
        std::unique_ptr<Recorder> recorder(new Recorder);
        recorder->spec.id = id;
        recorder->spec.port = pylontest::FreePort();
        ASSERT_TRUE(recorder->program.Start({std::string(QV_APP_DIR) + "/devsim", "--port",
                                             std::to_string(recorder->spec.port), "--devices", "1",
                                             "--channels", "2"},
                                            false));
        ASSERT_TRUE(recorder->program.WaitForLine(false, "on 127.0.0.1"));
        pylontest::AddDevice(recorder->spec);
        ASSERT_TRUE(WaitFor([id] { return COURIER_GetConnectState(id) != 0; }));
        // The main stream of the first channel: H.264 at 25 pictures a second.
        recorder->stream = PYLON_RequestOpenLiveStream(id + 1, 1, 0, nullptr, &m_opens);
        ASSERT_NE(0u, recorder->stream);
        ASSERT_TRUE(Run(recorder->stream));
        m_recorders[id] = std::move(recorder);
    }

    // Runs the stream; true once the device has accepted it and sent 25 more pictures.
    bool Run(unsigned int stream)
    {
        const size_t before = Frames(m_frames, stream);
        const size_t answers = m_opens.Count();
        PYLON_Run(stream);
        return WaitFor([&] { return m_opens.Count() > answers; }) &&
               WaitFor([&] { return Frames(m_frames, stream) > before + 25; });
    }

    Recorder& Stopped() { return *m_recorders[1000]; }
    Recorder& Other() { return *m_recorders[2000]; }

    // The other recorder's stream goes on meanwhile: more frames and no end.
    void ExpectOtherUntouched(size_t framesBefore)
    {
        EXPECT_TRUE(WaitFor([&] { return Frames(m_frames, Other().stream) > framesBefore + 25; }));
        EXPECT_EQ(0u, Ends(m_frames, Other().stream));
        EXPECT_NE(0, COURIER_GetConnectState(Other().spec.id));
    }

    pylontest::CaptureRecorder m_frames;
    pylontest::WaitRecorder m_opens;
    std::map<unsigned int, std::unique_ptr<Recorder>> m_recorders;
};

TEST_F(SilentDeviceTest, StoppedDeviceIsNoticedAndItsStreamComesBackAfterItContinues)
{
    const size_t otherBefore = Frames(m_frames, Other().stream);
    ASSERT_TRUE(Stopped().program.Signal(SIGSTOP));
    // Noticed: the stream ends as for a closed connection and the device counts as offline.
    ASSERT_TRUE(WaitFor([&] { return Ends(m_frames, Stopped().stream) == 1; }));
    EXPECT_EQ(0, COURIER_GetConnectState(Stopped().spec.id));
    ExpectOtherUntouched(otherBefore);

    ASSERT_TRUE(Stopped().program.Signal(SIGCONT));
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(Stopped().spec.id) != 0; }));
    // Run again, as the live view's re-request does: pictures come again.
    EXPECT_TRUE(Run(Stopped().stream));
    EXPECT_EQ(0u, Ends(m_frames, Other().stream));
}

TEST_F(SilentDeviceTest, DeviceKilledWhileStoppedIsNoticedAndStaysOffline)
{
    const size_t otherBefore = Frames(m_frames, Other().stream);
    ASSERT_TRUE(Stopped().program.Signal(SIGSTOP));
    ASSERT_TRUE(WaitFor([&] { return Ends(m_frames, Stopped().stream) == 1; }));
    Stopped().program.Kill();
    // The automatic connection keeps trying a port nobody listens on.
    const int attempts = PYLON_GetNodeConnectTimes(Stopped().spec.id);
    EXPECT_TRUE(WaitFor([&] { return PYLON_GetNodeConnectTimes(Stopped().spec.id) > attempts + 3; }));
    EXPECT_EQ(0, COURIER_GetConnectState(Stopped().spec.id));
    ExpectOtherUntouched(otherBefore);
}

TEST_F(SilentDeviceTest, DeviceStoppedBeforeItsFirstLoginIsLoggedInOnceContinued)
{
    PYLON_SetPeriods(0, 0, 0, 300); // a short wait for the head
    // Stopped before the SDK knows of it: connects go no further than the kernel's backlog.
    Recorder late;
    late.spec.id = 3000;
    late.spec.port = pylontest::FreePort();
    ASSERT_TRUE(late.program.Start({std::string(QV_APP_DIR) + "/devsim", "--port",
                                    std::to_string(late.spec.port), "--devices", "1", "--channels",
                                    "2"},
                                   false));
    ASSERT_TRUE(late.program.WaitForLine(false, "on 127.0.0.1"));
    ASSERT_TRUE(late.program.Signal(SIGSTOP));
    pylontest::AddDevice(late.spec);
    late.stream = PYLON_RequestOpenLiveStream(late.spec.id + 1, 1, 0, nullptr, &m_opens);
    ASSERT_NE(0u, late.stream);
    // Given up and started again more than once while the device is stopped.
    EXPECT_TRUE(WaitFor([&] { return PYLON_GetNodeConnectTimes(late.spec.id) >= 3; }));
    EXPECT_EQ(0, COURIER_GetConnectState(late.spec.id));

    // Running again, the device gets the product's wait for its head, however slowly it starts.
    PYLON_SetPeriods(0, 0, 0, 5000);
    ASSERT_TRUE(late.program.Signal(SIGCONT));
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(late.spec.id) != 0; }));
    EXPECT_TRUE(Run(late.stream));
}

} // namespace
