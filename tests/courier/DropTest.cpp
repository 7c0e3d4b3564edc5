// The connection of a device node as the management pages use it: the state notices of the
// device and its channels, the peer address, and a drop (made while the node manager's lock is
// held, as the reconnection observer does) after which the device SDK logs in again; a device
// that falls silent (keep-alives unanswered, also during its login) is dropped by the transport
// itself, one that answers them is kept.
#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSimDevice.h"
#include "CSimSession.h"
#include "CUpdateOperator.h"
#include "Courier.h"
#include "Garnet.h"
#include "Pylon.h"
#include "PylonTiming.h"
#include "Tessel.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace
{

bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class StateLog : public CConnectStateObserver
{
public:
    void UpdateState(signed char, unsigned int type, unsigned int id, signed char state) override
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Calls.emplace_back(type, id, state);
    }
    int Count(unsigned int type, unsigned int id, signed char state)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        int n = 0;
        for (const auto& c : m_Calls)
            n += c == std::make_tuple(type, id, state);
        return n;
    }
    size_t Size()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Calls.size();
    }
    std::mutex m_Lock;
    std::vector<std::tuple<unsigned int, unsigned int, signed char>> m_Calls;
};

// Drops the device's connection from inside a node-update notice, with the node manager's
// locks held (a drop that waited for the transport's threads, which report through the SDK to
// the node manager, would hang here).
class DropOnModify : public CUpdateOperator
{
public:
    void ModifyItem(const CLocalNode*, const CLocalNode* node, CConfigPack&) override
    {
        CNetNodeIterator connections(node->GetNodeID());
        if (CNetNode* connection = connections.GetNode()) {
            connection->Close();
            ++drops;
        }
    }
    std::atomic<int> drops{0};
};

class DropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/courier_dropXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Dir = pattern;
        TESSEL_SetExePath(m_Dir.c_str());
        devsim::CSimDeviceConfig config;
        m_Device.reset(new devsim::CSimDevice(config));
        ASSERT_TRUE(m_Device->Start());

        GARNET_Initial(4609);
        CConfigPack pack;
        m_DeviceID = TESSEL_CreateDev(pack, 0, 258, "gate", "127.0.0.1", m_Device->GetPort(),
                                      "admin", "123456", 2, 2, 0, 0, ZORM_DEFINE::ULMO_STREAM_SUB,
                                      nullptr, 0, 0);
        ASSERT_NE(m_DeviceID, 0u);
        GARNET_UpdateNodeInfo(&pack);
        CDevCHIterator channels(m_DeviceID);
        while (channels.HasNext())
            m_Channels.push_back(channels.GetNext()->GetNodeID());
        ASSERT_EQ(m_Channels.size(), 2u);

        COURIER_AddConnectStateObserver(&m_States);
        PYLON_SetPeriods(20, 20, 0, 0);
        ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
        ASSERT_TRUE(PYLON_Start());
    }
    void TearDown() override
    {
        COURIER_SetSilenceLimits(4000, 10000);
        COURIER_DelConnectStateObserver(&m_States);
        PYLON_Stop();
        PYLON_Quit();
        GARNET_Quit();
        m_Device->Stop();
        std::system(("rm -rf '" + m_Dir + "'").c_str());
    }

    bool LoggedIn(int times)
    {
        return WaitFor([&] {
            return m_Device->GetStats().loginsAccepted >= times &&
                   COURIER_GetConnectState(m_DeviceID) != 0 &&
                   m_States.Count(258, m_DeviceID, 1) >= times;
        });
    }

    // The device answers keep-alives while `answer` is set, and counts them.
    void AnswerKeepAlives(const std::shared_ptr<std::atomic<bool>>& answer,
                          const std::shared_ptr<std::atomic<int>>& seen)
    {
        m_Device->SetHandler(devsim::CMD_KEEP_ALIVE,
                             [answer, seen](devsim::CSimSession& session,
                                            const devsim::CSimPacket& packet) {
                                 ++*seen;
                                 if (*answer)
                                     session.Reply(packet, devsim::PACKET_SUCCESS, nullptr, 0);
                             });
    }

    std::string m_Dir;
    std::unique_ptr<devsim::CSimDevice> m_Device;
    unsigned int m_DeviceID = 0;
    std::vector<unsigned int> m_Channels;
    StateLog m_States;
};

TEST_F(DropTest, ConnectedDeviceShowsItsStateAndPeer)
{
    ASSERT_TRUE(LoggedIn(1));
    // The channels' reports follow the device's own.
    ASSERT_TRUE(WaitFor([&] {
        for (unsigned int channel : m_Channels)
            if (m_States.Count(0x81, channel, 1) == 0)
                return false;
        return true;
    }));
    for (unsigned int channel : m_Channels) {
        EXPECT_EQ(m_States.Count(0x81, channel, 1), 1);
        EXPECT_NE(COURIER_GetConnectState(channel), 0);
    }
    EXPECT_EQ(COURIER_GetConnectState(999), 0);

    CNetNodeIterator connections(m_DeviceID);
    CNetNode* node = connections.GetNode();
    ASSERT_NE(node, nullptr);
    EXPECT_NE(static_cast<int>(node->m_ConnectState), 0);
    sockaddr_in peer = {};
    ASSERT_TRUE(node->GetPeerIP(peer));
    EXPECT_EQ(peer.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(ntohs(peer.sin_port), m_Device->GetPort());

    CNetNodeIterator none(999);
    EXPECT_EQ(none.GetNode(), nullptr);
    CNetNodeIterator all;
    int count = 0;
    while (all.HasNext())
        count += all.GetNext()->GetNodeID() == m_DeviceID;
    EXPECT_EQ(count, 1);
}

TEST_F(DropTest, DropUnderTheNodeManagerLockEndsTheConnectionAndTheDeviceLogsInAgain)
{
    ASSERT_TRUE(LoggedIn(1));
    DropOnModify dropper;
    GARNET_AddNodeUpdateObserver(&dropper);
    // A stored change of the device reaches the observer with the tree's locks held.
    CConfigPack change;
    ASSERT_TRUE(TESSEL_ModifyDevName(change, m_DeviceID, "main gate"));
    GARNET_UpdateNodeInfo(&change);
    GARNET_DelNodeUpdateObserver(&dropper);
    EXPECT_EQ(dropper.drops, 1);

    // The device and its channels go down, the simulator sees the close, and the automatic
    // connection logs in again with the stored data.
    EXPECT_TRUE(WaitFor([&] {
        return m_States.Count(258, m_DeviceID, 0) == 1 &&
               m_States.Count(0x81, m_Channels[0], 0) == 1 &&
               m_States.Count(0x81, m_Channels[1], 0) == 1;
    }));
    ASSERT_TRUE(LoggedIn(2));
    EXPECT_TRUE(WaitFor([&] {
        const devsim::CSimStats stats = m_Device->GetStats();
        return stats.connections == 2 && stats.openSessions == 1;
    }));
    EXPECT_TRUE(WaitFor([&] { return m_States.Count(0x81, m_Channels[1], 1) == 2; }));
    const std::vector<devsim::CSimLoginRecord> logins = m_Device->GetLogins();
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1].userName, "admin");
    EXPECT_FALSE(logins[1].emptyPassword);
}

TEST_F(DropTest, RemovedObserverHearsNothingOfLaterDrops)
{
    ASSERT_TRUE(LoggedIn(1));
    StateLog late;
    COURIER_AddConnectStateObserver(&late);
    COURIER_DelConnectStateObserver(&late);
    {
        CNetNodeIterator connections(m_DeviceID);
        ASSERT_NE(connections.GetNode(), nullptr);
        connections.GetNode()->Close();
    }
    ASSERT_TRUE(LoggedIn(2));
    EXPECT_EQ(late.Size(), 0u);
}

// The limits are short here; the product keeps 4 s and 10 s. The silence limit leaves an
// answer nearly two seconds to come back, so that a slow machine's late answer is not a silence.
TEST_F(DropTest, QuietDeviceThatAnswersKeepAlivesStaysConnected)
{
    ASSERT_TRUE(LoggedIn(1));
    auto answer = std::make_shared<std::atomic<bool>>(true);
    auto seen = std::make_shared<std::atomic<int>>(0);
    AnswerKeepAlives(answer, seen);
    COURIER_SetSilenceLimits(100, 2000);
    // Several silence limits pass with nothing but keep-alives and their answers on the wire:
    // the reader asks at most once a poll period (200 ms) after the last answer, so 31 asked
    // take at least three limits.
    ASSERT_TRUE(WaitFor([&] { return *seen >= 31; }));
    EXPECT_EQ(m_States.Count(258, m_DeviceID, 0), 0);
    EXPECT_NE(COURIER_GetConnectState(m_DeviceID), 0);
    EXPECT_EQ(m_Device->GetStats().connections, 1);
    EXPECT_TRUE(m_Device->GetRequests(devsim::CMD_KEEP_ALIVE).empty()) << "not recorded";
}

TEST_F(DropTest, DeviceThatFallsSilentIsLostAndLoggedInAgainOnceItAnswers)
{
    ASSERT_TRUE(LoggedIn(1));
    auto answer = std::make_shared<std::atomic<bool>>(false);
    auto seen = std::make_shared<std::atomic<int>>(0);
    AnswerKeepAlives(answer, seen);
    // Asked first (a silence limit that could pass before the reader's first look would give
    // the device up unasked), then the limit shortened while the device still keeps silent.
    COURIER_SetSilenceLimits(50, 60000);
    ASSERT_TRUE(WaitFor([&] { return *seen > 0; }));
    COURIER_SetSilenceLimits(50, 300);
    // Lost as a closed connection is: the device and its channels report 0, the simulator
    // sees its connection closed.
    EXPECT_TRUE(WaitFor([&] {
        return m_States.Count(258, m_DeviceID, 0) >= 1 &&
               m_States.Count(0x81, m_Channels[0], 0) >= 1 &&
               m_States.Count(0x81, m_Channels[1], 0) >= 1;
    }));
    EXPECT_GT(*seen, 0) << "it was asked before it was given up";
    EXPECT_TRUE(WaitFor([&] { return m_Device->GetStats().connections >= 2; }))
        << "the automatic connection tries again";
    *answer = true;
    COURIER_SetSilenceLimits(100, 2000);
    EXPECT_TRUE(WaitFor([&] {
        return COURIER_GetConnectState(m_DeviceID) != 0 && m_Device->GetStats().openSessions == 1;
    }));
}

TEST_F(DropTest, LoginThatGetsNoReplyIsRetriedWithinTheSilenceLimit)
{
    ASSERT_TRUE(LoggedIn(1));
    PYLON_SetPeriods(0, 0, 120000, 0); // the login's own limit stays far away
    auto answer = std::make_shared<std::atomic<bool>>(false);
    auto seen = std::make_shared<std::atomic<int>>(0);
    AnswerKeepAlives(answer, seen);
    devsim::CSimDeviceConfig config = m_Device->GetConfig();
    config.silentLogin = true;
    m_Device->SetConfig(config);
    COURIER_SetSilenceLimits(50, 300);
    // The device stops right after its head: the logins it reads are never answered.
    m_Device->DropConnections();
    EXPECT_TRUE(WaitFor([&] { return m_Device->GetStats().logins >= 3; }))
        << "each silent login is given up and started again on the normal schedule";
    // The device answers again; the login it swallowed last is not repeated on that
    // connection, so it starts afresh on a new one.
    config.silentLogin = false;
    m_Device->SetConfig(config);
    *answer = true;
    COURIER_SetSilenceLimits(100, 2000);
    m_Device->DropConnections();
    EXPECT_TRUE(WaitFor([&] { return COURIER_GetConnectState(m_DeviceID) != 0; }));
}

} // namespace
