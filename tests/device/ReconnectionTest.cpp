// The reconnection observer: which stored changes count as a new way to reach a device, and,
// against simulated recorders logged in by the device SDK, the drop that makes the SDK log in
// again with the stored data.
#include "DeviceTestSupport.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CNetNode.h"
#include "CNetNodeIterator.h"
#include "CSimDevice.h"
#include "Courier.h"
#include "Garnet.h"
#include "LiveTestSupport.h"
#include "Tessel.h"
#include "device/CUpdateRSUCfg.h"

#include <functional>
#include <memory>

using namespace device_test;

namespace {

// The observer's verdict on one stored change of the node.
bool NeedsNewLogin(CNodeTree& tree, unsigned int nodeID,
                   const std::function<bool(CConfigPack&)>& change)
{
    COneNodeIterator before(nodeID);
    // The change rewrites the stored node, so the old data must be copied before it; the
    // observer's check needs both states side by side.
    CLocalNode* copy = before.GetNode()->CreateSameNode();
    EXPECT_TRUE(tree.Change(change));
    COneNodeIterator after(nodeID);
    const bool result = CUpdateRSUCfg().IsNeedReLogin(copy, after.GetNode());
    copy->Release();
    return result;
}

} // namespace

TEST(CUpdateRSUCfg, AddressesIgnoreLetterCaseButCredentialsDoNot)
{
    CNodeTree tree;
    DeviceSpec spec;
    spec.address = "cam.example.com";
    spec.user = "Admin";
    spec.password = "Secret1";
    const Device device = tree.AddDevice(spec, 0);
    const unsigned int id = device.id;
    // The rows share one tree and build on each other: "GUEST" is compared with the "guest" stored
    // by the row before, and "OTHER" with "other". Reordered, they would no longer differ in
    // letter case alone.
    const struct
    {
        const char* name;
        std::function<bool(CConfigPack&)> change;
        bool newLogin;
    } cases[] = {
        {"rename", [id](CConfigPack& p) { return TESSEL_ModifyDevName(p, id, "Gate"); }, false},
        {"address in other letter case",
         [id](CConfigPack& p) { return TESSEL_ModifyDevIp(p, id, "CAM.Example.COM"); }, false},
        {"the same password again",
         [id](CConfigPack& p) { return TESSEL_ModifyDevLoginUserpwd(p, id, "Secret1"); }, false},
        {"port", [id](CConfigPack& p) { return TESSEL_ModifyDevPort(p, id, 6037); }, true},
        {"address", [id](CConfigPack& p) { return TESSEL_ModifyDevIp(p, id, "10.0.0.7"); }, true},
        {"user name", [id](CConfigPack& p) { return TESSEL_ModifyDevLoginUsername(p, id, "guest"); },
         true},
        {"user name in other letter case",
         [id](CConfigPack& p) { return TESSEL_ModifyDevLoginUsername(p, id, "GUEST"); }, true},
        {"password", [id](CConfigPack& p) { return TESSEL_ModifyDevLoginUserpwd(p, id, "other"); },
         true},
        {"password in other letter case",
         [id](CConfigPack& p) { return TESSEL_ModifyDevLoginUserpwd(p, id, "OTHER"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.newLogin, NeedsNewLogin(tree, id, c.change));
    }
}

// A simulated recorder in the node tree, logged in by the device SDK, and the observer
// registered as the main window registers it.
class ReconnectionRoadTest : public ::testing::Test
{
protected:
    // The recorder's port is known only once the simulator runs, so that starts first. The
    // observer is registered and the first login awaited before the test body, which therefore
    // begins with an accepted login.
    void SetUp() override
    {
        m_pSim = live_test::StartSim(2);
        ASSERT_TRUE(m_pSim);
        m_Recorder.nodeID = 500;
        m_Recorder.port = m_pSim->GetPort();
        m_Recorder.channels = 2;
        ASSERT_TRUE(m_Rig.Start({m_Recorder}));
        TESSEL_SetExePath(m_Dir.path().toUtf8().constData());
        GARNET_AddNodeUpdateObserver(&m_Observer);
        ASSERT_TRUE(WaitForLogin(m_pSim.get(), 1));
    }

    void TearDown() override
    {
        // Unregistered while m_Observer still exists, and before Shutdown so that node changes
        // during the shutdown no longer reach it.
        GARNET_DelNodeUpdateObserver(&m_Observer);
        m_Rig.Shutdown();
    }

    // Logins are counted per simulator, so a second login on the same one needs 2 and a first one
    // on another needs 1. Both sides are checked, as the device can accept a login before the
    // client's state shows it.
    bool WaitForLogin(devsim::CSimDevice* sim, int logins)
    {
        return live_test::WaitFor([&] {
            return sim->GetStats().loginsAccepted >= logins &&
                   COURIER_GetConnectState(m_Recorder.nodeID) != 0;
        });
    }

    // Applies the change as the database worker would and tells whether the connection that
    // was live before it was dropped during the change.
    bool DroppedBy(const std::function<bool(CConfigPack&)>& fill)
    {
        // Looked up before the change and held to the end, so IsConnected is asked of the old
        // connection and not of one made by a new login.
        CNetNodeIterator live(m_Recorder.nodeID);
        CNetNode* connection = live.GetNode();
        // A fatal assertion cannot be used in a function that returns a value, so the code goes on
        // after a failure here; hence the null check in the return.
        EXPECT_NE(nullptr, connection);
        CConfigPack pack;
        EXPECT_TRUE(fill(pack));
        ApplyOnWorker(pack);
        return connection && !connection->IsConnected();
    }

    QTemporaryDir m_Dir; // new node ids
    std::unique_ptr<devsim::CSimDevice> m_pSim;
    live_test::Recorder m_Recorder;
    live_test::CLiveRig m_Rig;
    CUpdateRSUCfg m_Observer;
};

TEST_F(ReconnectionRoadTest, ChangesThatDoNotAlterTheLoginKeepTheConnection)
{
    const unsigned int id = m_Recorder.nodeID;
    const unsigned int channel = m_Recorder.Channel(0);
    const struct
    {
        const char* name;
        std::function<bool(CConfigPack&)> change;
    } cases[] = {
        {"device renamed", [id](CConfigPack& p) { return TESSEL_ModifyDevName(p, id, "Gate"); }},
        {"address in other letter case",
         [id](CConfigPack& p) { return TESSEL_ModifyDevIp(p, id, "127.0.0.1"); }},
        {"channel joins an area", [channel](CConfigPack& p) {
             // Creating the area and moving the channel go into one pack. An id of 0 means the
             // creation failed, and a move to area 0 would leave the channel in no area.
             const unsigned int area = TESSEL_CreateArea(p, 0, "Hall");
             return area != 0 && TESSEL_ChangeAreaOfChannel(p, channel, area);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DroppedBy(c.change));
    }
    // Still the connection from SetUp: another one would show up here even if it had come and gone
    // between two cases.
    EXPECT_EQ(1, m_pSim->GetStats().connections);
}

TEST_F(ReconnectionRoadTest, APasswordChangeMakesTheDeviceSeeACloseAndANewLogin)
{
    devsim::CSimDeviceConfig config = m_pSim->GetConfig();
    config.password = "N3w-secret";
    // The simulator gets the new password before the stored one changes, because the drop leads to
    // a login that must be accepted.
    m_pSim->SetConfig(config);
    const unsigned int id = m_Recorder.nodeID;
    EXPECT_TRUE(DroppedBy(
        [id](CConfigPack& p) { return TESSEL_ModifyDevLoginUserpwd(p, id, "N3w-secret"); }));
    ASSERT_TRUE(WaitForLogin(m_pSim.get(), 2));
    EXPECT_EQ(2, m_pSim->GetStats().connections);
    EXPECT_EQ(1, m_pSim->GetStats().openSessions);
    const std::vector<devsim::CSimLoginRecord> logins = m_pSim->GetLogins();
    // Two logins in all, the one from SetUp and the new one, so none was tried with the old
    // password in between.
    ASSERT_EQ(2u, logins.size());
    EXPECT_TRUE(logins.back().accepted);
}

TEST_F(ReconnectionRoadTest, APortChangeMovesTheConnectionToTheNewPort)
{
    std::unique_ptr<devsim::CSimDevice> moved = live_test::StartSim(2);
    ASSERT_TRUE(moved);
    const unsigned int id = m_Recorder.nodeID;
    const unsigned short port = moved->GetPort();
    EXPECT_TRUE(DroppedBy([id, port](CConfigPack& p) { return TESSEL_ModifyDevPort(p, id, port); }));
    ASSERT_TRUE(WaitForLogin(moved.get(), 1));
    // The old simulator may notice the close later than the client does, so its session count is
    // waited for.
    EXPECT_TRUE(live_test::WaitFor([&] { return m_pSim->GetStats().openSessions == 0; }));
    EXPECT_EQ(1, m_pSim->GetStats().logins);
}

TEST_F(ReconnectionRoadTest, ADeletedDeviceLosesItsConnection)
{
    const unsigned int id = m_Recorder.nodeID;
    EXPECT_TRUE(DroppedBy([id](CConfigPack& p) { return TESSEL_DelDev(p, id); }));
    EXPECT_TRUE(live_test::WaitFor([&] { return m_pSim->GetStats().openSessions == 0; }));
    // Unlike a changed password or port, a deletion is not followed by a new login, so the state
    // reads 0.
    EXPECT_EQ(0, COURIER_GetConnectState(id));
}

TEST_F(ReconnectionRoadTest, DeletingAChannelDoesNotTouchTheDevicesConnection)
{
    m_Rig.DeleteChannel(m_Recorder, 1);
    // Looked up after the deletion, unlike in DroppedBy: the connection must still be found under
    // the device's id.
    CNetNodeIterator live(m_Recorder.nodeID);
    ASSERT_NE(nullptr, live.GetNode());
    EXPECT_TRUE(live.GetNode()->IsConnected());
}
