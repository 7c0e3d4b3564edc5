// A device that freezes part-way through its first login (its head packet held back, its login
// or the opening of its live stream left unanswered while it reads nothing else) and runs again
// later: the SDK gives the connection up, closes it, tries again, and once the device runs the
// device is logged in and its stream comes.
#include "ConnectedDevice.h"

#include "Courier.h"
#include "Garnet.h"
#include "Pylon.h"
#include "PylonTiming.h"

#include "CSimSession.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>

using pylontest::DeviceSpec;
using pylontest::WaitFor;

namespace {

// Holds every packet of one command on the session that read it until Thaw: that session reads
// nothing more meanwhile, as a stopped device's.
class CFreeze
{
public:
    devsim::CSimDevice::Handler Hold(devsim::CSimDevice::Handler then)
    {
        std::shared_ptr<State> state = m_pState;
        return [state, then](devsim::CSimSession& session, const devsim::CSimPacket& packet) {
            {
                std::unique_lock<std::mutex> guard(state->mutex);
                state->thawed.wait(guard, [&state] { return state->bThawed; });
            }
            then(session, packet);
        };
    }
    void Thaw()
    {
        {
            std::lock_guard<std::mutex> guard(m_pState->mutex);
            m_pState->bThawed = true;
        }
        m_pState->thawed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable thawed;
        bool bThawed = false;
    };
    std::shared_ptr<State> m_pState = std::make_shared<State>();
};

class FrozenLoginTest : public pylontest::CSdkTest
{
protected:
    void SetUp() override
    {
        PYLON_SetPeriods(10, 20, 120000, 5000);
        ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
        PYLON_AddLiveStreamObserver(&m_frames);
        ASSERT_TRUE(PYLON_Start());
    }
    void TearDown() override
    {
        m_freeze.Thaw(); // held session threads end before the simulators stop
        PYLON_DelLiveStreamObserver(&m_frames);
        pylontest::CSdkTest::TearDown();
        RunningLimits();
    }

    // While the device is frozen, a short head wait and silence limit: every stage gives up
    // within the test.
    static void FrozenLimits()
    {
        PYLON_SetPeriods(0, 0, 0, 300);
        PYLON_SetConnectionLimits(0, 200, 800);
    }
    // While it runs, the product's: its answers count however slowly the machine goes.
    static void RunningLimits()
    {
        PYLON_SetPeriods(0, 0, 0, 5000);
        PYLON_SetConnectionLimits(0, 4000, 10000);
    }

    CFreeze m_freeze;
    pylontest::CaptureRecorder m_frames;
    pylontest::WaitRecorder m_opens;
};

TEST_F(FrozenLoginTest, DeviceFrozenDuringItsFirstLoginIsLoggedInOnceItRunsAgain)
{
    enum Point { HEAD, LOGIN, LIVE_OPEN };
    const struct {
        const char* name;
        Point point;
    } cases[] = {
        {"connected, head held back", HEAD},
        {"login request unanswered", LOGIN},
        {"logged in, stream opening unanswered", LIVE_OPEN},
    };
    tuint32 id = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        id += 100;
        devsim::CSimDeviceConfig config;
        config.silentHead = c.point == HEAD;
        devsim::CSimDevice* device = AddSimulator(config);
        const uint32_t held = c.point == LOGIN ? devsim::CMD_LOGIN : devsim::CMD_LIVE_START;
        if (c.point != HEAD)
            device->SetHandler(held, m_freeze.Hold(device->GetHandler(held)));
        if (c.point != LIVE_OPEN)
            FrozenLimits();
        DeviceSpec spec;
        spec.id = id;
        spec.port = device->GetPort();
        pylontest::AddDevice(spec);
        // As the live view does: the stream is asked for before the device is logged in.
        const unsigned int stream = PYLON_RequestOpenLiveStream(id + 1, 1, 0, nullptr, &m_opens);
        ASSERT_NE(0u, stream);

        // Frozen: the SDK gives up at that point and starts the login again.
        if (c.point == LIVE_OPEN) {
            ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(id) != 0; }));
            // The logins that follow find the device frozen as well.
            device->SetHandler(devsim::CMD_LOGIN,
                               m_freeze.Hold(device->GetHandler(devsim::CMD_LOGIN)));
            FrozenLimits();
            const size_t answers = m_opens.Count();
            PYLON_Run(stream);
            ASSERT_TRUE(WaitFor([&] { return m_opens.Count() > answers; }));
            EXPECT_EQ(0, COURIER_GetConnectState(id));
        }
        const int attempts = PYLON_GetNodeConnectTimes(id);
        ASSERT_TRUE(WaitFor([&] { return PYLON_GetNodeConnectTimes(id) >= attempts + 2; }));
        EXPECT_EQ(0, COURIER_GetConnectState(id));

        // Running again: logged in, and the stream comes.
        RunningLimits();
        m_freeze.Thaw();
        device->SendKeptHeads();
        ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(id) != 0; }));
        const size_t answers = m_opens.Count();
        PYLON_Run(stream);
        ASSERT_TRUE(WaitFor([&] { return m_opens.Count() > answers; }));
        EXPECT_TRUE(m_frames.WaitFrames(stream, 25));
        // Every connection the SDK gave up was closed: only the logged-in one is left.
        EXPECT_TRUE(device->WaitUntil([](const devsim::CSimStats& s) { return s.openSessions == 1; },
                                      std::chrono::seconds(60)));
        PYLON_RequestCloseLiveStream(stream, 0);
        pylontest::DeleteDevice(spec);
        m_freeze = CFreeze();
    }
}

} // namespace
