// Automatic connection of the configured devices of the node tree, through the SDK's own
// lifecycle: first logins, reconnection after a device went away, departed nodes, stop.
#include "CLoginManager.h"
#include "CNodeAutoConnectMan.h"
#include "Courier.h"
#include "Garnet.h"
#include "Pylon.h"
#include "PylonTestSupport.h"
#include "PylonTiming.h"

#include "CBufferData.h"
#include "CSimDevice.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <memory>
#include <string>

using pylontest::DeviceSpec;
using pylontest::WaitFor;

namespace {

// The shipped shared library, loaded beside the white-box copy the other tests use: the
// lifecycle calls below run the library exactly as the program links it.
class SharedPylon
{
public:
    SharedPylon()
    {
        m_handle = dlopen((std::string(QV_APP_DIR) + "/libpylon.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle)
            return;
        Initial = reinterpret_cast<bool (*)(unsigned int, const char*, unsigned int, unsigned short)>(
            dlsym(m_handle, "_Z13PYLON_InitialjPKcjt"));
        Start = reinterpret_cast<bool (*)()>(dlsym(m_handle, "_Z11PYLON_Startv"));
        Stop = reinterpret_cast<bool (*)()>(dlsym(m_handle, "_Z10PYLON_Stopv"));
        Quit = reinterpret_cast<bool (*)()>(dlsym(m_handle, "_Z10PYLON_Quitv"));
        SetPeriods = reinterpret_cast<void (*)(unsigned int, unsigned int, unsigned int, unsigned int)>(
            dlsym(m_handle, "_Z16PYLON_SetPeriodsjjjj"));
        ConnectTimes = reinterpret_cast<int (*)(unsigned int)>(
            dlsym(m_handle, "_Z25PYLON_GetNodeConnectTimesj"));
    }
    ~SharedPylon()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    bool Loaded() const
    {
        return m_handle && Initial && Start && Stop && Quit && SetPeriods && ConnectTimes;
    }

    bool (*Initial)(unsigned int, const char*, unsigned int, unsigned short) = nullptr;
    bool (*Start)() = nullptr;
    bool (*Stop)() = nullptr;
    bool (*Quit)() = nullptr;
    void (*SetPeriods)(unsigned int, unsigned int, unsigned int, unsigned int) = nullptr;
    int (*ConnectTimes)(unsigned int) = nullptr;

private:
    void* m_handle = nullptr;
};

class AutoConnectTest : public pylontest::CSdkTest
{
protected:
    void SetUp() override { PYLON_SetPeriods(10, 20, 120000, 5000); }

    // A simulator whose password is not the one the node tree holds for it, as device 100.
    DeviceSpec RefusingDevice(devsim::CSimDevice*& sim)
    {
        devsim::CSimDeviceConfig config;
        config.password = "the device's";
        sim = AddSimulator(config);
        DeviceSpec device;
        device.id = 100;
        device.port = sim->GetPort();
        device.password = "stored wrong";
        pylontest::AddDevice(device);
        return device;
    }

    // A running simulator and the node tree entry that points at it.
    DeviceSpec Simulate(tuint32 id, int channelNodes = -1)
    {
        devsim::CSimDeviceConfig config;
        config.name = "sim " + std::to_string(id);
        DeviceSpec spec;
        spec.id = id;
        spec.port = AddSimulator(config)->GetPort();
        spec.channelNodes = channelNodes;
        return spec;
    }
};

TEST_F(AutoConnectTest, TwoDevicesLogInAndOneComesBackAfterItWasKilled)
{
    SharedPylon pylon;
    ASSERT_TRUE(pylon.Loaded()) << dlerror();
    pylon.SetPeriods(10, 20, 120000, 5000);
    ASSERT_TRUE(pylon.Initial(4609, "", 0, 0));
    const DeviceSpec first = Simulate(100);
    const DeviceSpec second = Simulate(200);
    pylontest::AddDevice(first);
    pylontest::AddDevice(second);
    ASSERT_TRUE(pylon.Start());

    ASSERT_TRUE(WaitFor([&] {
        return COURIER_GetConnectState(first.id) && COURIER_GetConnectState(second.id);
    }));
    EXPECT_NE(0, COURIER_GetConnectState(first.id + 1)); // its first channel
    EXPECT_EQ(1, pylon.ConnectTimes(first.id));

    devsim::CSimDevice* killed = m_devices[0].get();
    const unsigned short port = killed->GetPort();
    killed->Stop();
    ASSERT_TRUE(WaitFor([&] { return !COURIER_HasNetNode(first.id); }));
    EXPECT_EQ(0, COURIER_GetConnectState(first.id));
    ASSERT_TRUE(killed->Start(port));
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(first.id) != 0; }));
    EXPECT_GE(pylon.ConnectTimes(first.id), 2);
    EXPECT_EQ(1, pylon.ConnectTimes(second.id));
    EXPECT_EQ(1, m_devices[1]->GetStats().loginsAccepted);

    ASSERT_TRUE(pylon.Stop());
    EXPECT_EQ(0, pylontest::NodeCount());
    EXPECT_FALSE(COURIER_HasNetNode(first.id));
    EXPECT_FALSE(COURIER_HasNetNode(second.id));
    EXPECT_TRUE(pylon.Quit());
    pylon.SetPeriods(100, 1000, 120000, 5000);
}

TEST_F(AutoConnectTest, StartAfterStopConnectsNothingWithoutANewTree)
{
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    const DeviceSpec device = Simulate(100);
    pylontest::AddDevice(device);
    ASSERT_TRUE(PYLON_Start());
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(device.id) != 0; }));
    ASSERT_TRUE(PYLON_Stop());
    CNodeAutoConnectMan* connector = CNodeAutoConnectMan::Instance();
    const unsigned int passes = connector->GetPassCount();
    ASSERT_TRUE(PYLON_Start());
    // Three whole passes later the device still has seen one connection only.
    ASSERT_TRUE(WaitFor([&] { return connector->GetPassCount() >= passes + 3; }));
    EXPECT_EQ(1, m_devices[0]->GetStats().connections);
    EXPECT_FALSE(COURIER_HasNetNode(device.id));
}

TEST_F(AutoConnectTest, DeviceWaitsForAllItsChannelNodes)
{
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    DeviceSpec partial = Simulate(100, 1);
    DeviceSpec reporting = Simulate(200);
    reporting.port = 0; // reports itself: never dialled
    pylontest::AddDevice(partial);
    pylontest::AddDevice(reporting);
    ASSERT_TRUE(PYLON_Start());

    ASSERT_TRUE(WaitFor([&] { return PYLON_GetNodeConnectTimes(partial.id) >= 3; }));
    EXPECT_EQ(0, m_devices[0]->GetStats().connections);
    EXPECT_EQ(0, PYLON_GetNodeConnectTimes(reporting.id));
    EXPECT_EQ(0, m_devices[1]->GetStats().connections);

    pylontest::AddChannel(partial.id, 1);
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(partial.id) != 0; }));
}

TEST_F(AutoConnectTest, DeviceLeavingTheTreeLosesItsConnection)
{
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    const DeviceSpec device = Simulate(100);
    pylontest::AddDevice(device);
    ASSERT_TRUE(PYLON_Start());
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(device.id) != 0; }));

    pylontest::DeleteDevice(device);
    ASSERT_TRUE(WaitFor([&] { return !COURIER_HasNetNode(device.id); }));
    EXPECT_TRUE(WaitFor([&] { return PYLON_GetNodeConnectTimes(device.id) == 0; }));
    EXPECT_TRUE(SessionsClosed(m_devices[0].get()));
}

// A device that refuses the stored password is not "not connected": every request for it
// fails with the device's refusal, until a login succeeds; an unreachable device is not
// connected again.
TEST_F(AutoConnectTest, RequestsForADeviceThatRefusedItsLoginCarryTheRefusal)
{
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    devsim::CSimDevice* sim = nullptr;
    DeviceSpec device = RefusingDevice(sim);
    ASSERT_TRUE(PYLON_Start());
    ASSERT_TRUE(WaitFor([&] { return sim->GetStats().loginsRefused >= 1; }));
    const auto lastError = [&] {
        CBufferData* reply = nullptr;
        const char doc[] = "<request url=\"queryNetCfg\"/>";
        EXPECT_FALSE(PYLON_RequestDeviceCfg(device.id, doc, sizeof(doc), reply));
        return PYLON_GetLastError();
    };
    ASSERT_TRUE(WaitFor([&] { return lastError() == devsim::ERR_WRONG_PASSWORD; }));
    // The stored password put right: logged in, requests work.
    device.password = "the device's";
    pylontest::ModifyDevice(device);
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(device.id) != 0; }));
    CBufferData* reply = nullptr;
    const char doc[] = "<request url=\"queryNetCfg\"/>";
    ASSERT_TRUE(PYLON_RequestDeviceCfg(device.id, doc, sizeof(doc), reply));
    reply->Dec();
    // Gone from the network: not connected, whatever was refused before.
    sim->Stop();
    ASSERT_TRUE(WaitFor([&] { return !COURIER_HasNetNode(device.id); }));
    ASSERT_TRUE(WaitFor([&] { return lastError() == PYLON_ERR_NO_CONNECTION; }));
}

// Fixed: a device refusing the stored password was logged in again at every pass, some 44 times
// a second with these short passes (1,324 refused logins in 30 s). A refused login now waits the
// connect limit (10 s in the program), as a connect that found no one does; meanwhile requests
// carry the refusal, and connect data changed on the device's page are tried at once.
TEST_F(AutoConnectTest, ADeviceRefusingTheLoginIsAskedAgainOnlyAfterTheConnectLimit)
{
    struct Limits {
        Limits() { PYLON_SetConnectionLimits(3600000, 0, 0); } // no second try within the test
        ~Limits() { PYLON_SetConnectionLimits(10000, 0, 0); }
    } limits;
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    devsim::CSimDevice* sim = nullptr;
    DeviceSpec device = RefusingDevice(sim);
    ASSERT_TRUE(PYLON_Start());
    ASSERT_TRUE(WaitFor([&] { return PYLON_GetNodeConnectTimes(device.id) >= 1; }));
    ASSERT_TRUE(WaitFor([&] { return sim->GetStats().loginsRefused == 1; }));

    // As many passes as the program makes in 30 s.
    CNodeAutoConnectMan* connector = CNodeAutoConnectMan::Instance();
    const unsigned int passes = connector->GetPassCount();
    ASSERT_TRUE(WaitFor([&] { return connector->GetPassCount() >= passes + 30; }));
    EXPECT_EQ(1, sim->GetStats().logins);
    EXPECT_EQ(1, PYLON_GetNodeConnectTimes(device.id));
    CBufferData* reply = nullptr;
    const char doc[] = "<request url=\"queryNetCfg\"/>";
    EXPECT_FALSE(PYLON_RequestDeviceCfg(device.id, doc, sizeof(doc), reply));
    EXPECT_EQ(devsim::ERR_WRONG_PASSWORD, PYLON_GetLastError()) << "what the cells show";

    // The wait over, it is asked again.
    PYLON_SetConnectionLimits(500, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return sim->GetStats().loginsRefused >= 2; }));
    PYLON_SetConnectionLimits(3600000, 0, 0);
    // Two passes on, every pass has seen the long wait; a login one started before has ended.
    const unsigned int grown = connector->GetPassCount();
    ASSERT_TRUE(WaitFor([&] {
        return connector->GetPassCount() >= grown + 2 &&
               !CLoginManager::GetInstance()->HasNode(static_cast<int>(device.id));
    }));
    const int refused = sim->GetStats().loginsRefused;

    // The stored password put right on the device's page: tried at once, whatever the wait.
    device.password = "the device's";
    pylontest::ModifyDevice(device);
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(device.id) != 0; }));
    EXPECT_EQ(refused, sim->GetStats().loginsRefused);
    EXPECT_EQ(1, sim->GetStats().loginsAccepted);
}

// A change stored while a login with the old data is under way finds no connection to drop
// (the login registers its node only once the device has sent its head): the login that
// completes with the old data does not stay, the next one uses what the tree holds now.
TEST_F(AutoConnectTest, LoginCompletingWithDataTheTreeNoLongerHoldsIsRedone)
{
    PYLON_SetPeriods(10, 20, 120000, 60000);
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    devsim::CSimDeviceConfig held;
    held.silentHead = true; // keeps the first login connecting until the change is stored
    devsim::CSimDevice* before = AddSimulator(held);
    devsim::CSimDeviceConfig moved;
    moved.password = "changed";
    devsim::CSimDevice* after = AddSimulator(moved);
    DeviceSpec device;
    device.id = 100;
    device.port = before->GetPort();
    pylontest::AddDevice(device);
    ASSERT_TRUE(PYLON_Start());
    ASSERT_TRUE(WaitFor([&] { return before->GetStats().connections == 1; }));

    device.port = after->GetPort();
    device.password = "changed";
    pylontest::ModifyDevice(device);
    before->SendKeptHeads();
    EXPECT_TRUE(WaitFor([&] {
        return after->GetStats().loginsAccepted == 1 && COURIER_GetConnectState(device.id) != 0;
    }));
    EXPECT_EQ(1, before->GetStats().loginsAccepted) << "the login with the old data completed";
    EXPECT_TRUE(SessionsClosed(before));
    EXPECT_EQ(1, before->GetStats().connections);
}

// Storage servers, transfer servers and devices with a port are dialled; the root server, other
// servers, channels and areas never are.
TEST_F(AutoConnectTest, PassDialsStorageAndTransferServersAndDevicesOnly)
{
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    ASSERT_TRUE(PYLON_Start());
    CNodeAutoConnectMan* connector = CNodeAutoConnectMan::Instance();
    connector->Stop(); // one pass by hand over the tree below
    const tuint16 port = pylontest::RefusingPort();
    DeviceSpec device;
    device.id = 100;
    device.port = port;
    pylontest::AddDevice(device);
    pylontest::AddStorageServer(500, port);
    pylontest::AddTransferServer(600, 8, port);
    pylontest::AddTransferServer(700, 7, port);
    pylontest::AddOtherServer(800, 10, port);
    for (tuint32 id : {100u, 500u, 600u, 700u, 800u})
        ASSERT_TRUE(pylontest::NodeInTree(id)) << id;
    connector->ConnectPass();

    const struct {
        tuint32 id;
        int attempts;
    } cases[] = {{100, 1}, {101, 0}, {102, 0}, {500, 1}, {600, 1}, {700, 0}, {800, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(c.attempts, PYLON_GetNodeConnectTimes(c.id)) << "node " << c.id;
}

// A pass that comes before the login manager runs (the SDK still starting) can start no login,
// so it counts none: the program takes a count of 2 for a reconnection.
TEST_F(AutoConnectTest, PassBeforeLoginsCanStartCountsNothing)
{
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    const DeviceSpec device = Simulate(100);
    pylontest::AddDevice(device);
    CNodeAutoConnectMan::Instance()->ConnectPass();
    EXPECT_EQ(0, PYLON_GetNodeConnectTimes(device.id));
    EXPECT_FALSE(CLoginManager::GetInstance()->HasNode(static_cast<int>(device.id)));

    ASSERT_TRUE(PYLON_Start());
    ASSERT_TRUE(WaitFor([&] { return COURIER_GetConnectState(device.id) != 0; }));
    EXPECT_EQ(1, PYLON_GetNodeConnectTimes(device.id));
}

// The transport as the pass sees it when the device's login finishes right after the
// question: not there yet, and the controller gone by the time anything else is asked.
unsigned int g_finishingNode = 0;
bool LoginFinishesMeanwhile(unsigned int nodeID)
{
    if (nodeID == g_finishingNode)
        CLoginManager::GetInstance()->StopLogin(static_cast<int>(nodeID));
    return false;
}

TEST_F(AutoConnectTest, LoginEndingDuringThePassIsNotStartedAgain)
{
    PYLON_SetPeriods(10, 20, 120000, 60000);
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    devsim::CSimDeviceConfig config;
    config.silentHead = true; // the login stays in the manager's list, connecting
    DeviceSpec device;
    device.id = 100;
    device.port = AddSimulator(config)->GetPort();
    pylontest::AddDevice(device);
    ASSERT_TRUE(PYLON_Start());
    CLoginManager* logins = CLoginManager::GetInstance();
    ASSERT_TRUE(WaitFor([&] { return logins->HasNode(static_cast<int>(device.id)); }));
    CNodeAutoConnectMan* connector = CNodeAutoConnectMan::Instance();
    connector->Stop(); // the passes are driven by hand from here on
    const int attempts = PYLON_GetNodeConnectTimes(device.id);

    g_finishingNode = device.id;
    connector->SetConnectedQuery(LoginFinishesMeanwhile);
    connector->ConnectPass();
    connector->SetConnectedQuery(nullptr);
    EXPECT_EQ(attempts, PYLON_GetNodeConnectTimes(device.id));
}

} // namespace
