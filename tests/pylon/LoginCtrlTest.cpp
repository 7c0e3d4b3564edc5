// Login controllers against the simulator: head kinds, credentials, reachability, the reply
// time limit and the observers' view of the states.
#include "CLoginManager.h"
#include "CLoginStateObserver.h"
#include "Conduit.h"
#include "Courier.h"
#include "Garnet.h"
#include "Pylon.h"
#include "PylonTestSupport.h"
#include "PylonTiming.h"

#include "CSimDevice.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using pylontest::WaitFor;

namespace {

const unsigned int kNodeID = 700;

// Keeps the whole sequence of states of one login, along with the latest error. It is handed over
// by address, so it has to outlive the login that reports to it.
class LoginRecorder : public CLoginStateObserver
{
public:
    void UpdateLoginState(int state, unsigned int error, _net_login_success_info* info,
                          const char* extra, unsigned long extraLength) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_states.push_back(state);
        m_error = error;
        // Info and extra may be null, and then the values from an earlier call stay. An m_kind
        // still at all ones means that no info ever came.
        if (info)
            m_kind = info->dwDeviceKind;
        if (extra)
            m_extra.assign(extra, extraLength);
    }

    // The state that ended the login: 2, 5 or 6; 0 when none came in time.
    int WaitFinal()
    {
        // The result of the wait is dropped, because Final gives 0 by itself when the time ran
        // out.
        WaitFor([this] { return Final() != 0; });
        return Final();
    }
    // Returns the first final state in the list and takes the lock itself, so it must not be
    // called with m_lock held.
    int Final()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (int s : m_states)
            if (s == 2 || s == 5 || s == 6)
                return s;
        return 0;
    }
    std::vector<int> States()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_states;
    }

    std::mutex m_lock;
    std::vector<int> m_states;
    unsigned int m_error = 0;
    tuint32 m_kind = 0xFFFFFFFF;
    std::string m_extra;
};

// Drives the login manager directly with hand-made node records, without putting the device in the
// node tree. Each test then reads the outcome from three sides: the recorder, the transport and
// the simulator.
class LoginCtrlTest : public pylontest::CSdkTest
{
protected:
    void SetUp() override
    {
        PYLON_SetPeriods(10, 1000, 120000, 5000);
        ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
        COURIER_SetCurrentAppNodeID(42);
        ASSERT_TRUE(PYLON_Start());
    }

    devsim::CSimDevice* Simulate(const devsim::CSimDeviceConfig& config)
    {
        return AddSimulator(config);
    }

    // Starts a login for kNodeID and returns without waiting for its end; callers follow it with
    // WaitFinal. The user name is fixed as admin, so a test varies only the type, the address, the
    // port and the password.
    void Login(tuint32 type, const char* address, unsigned short port, const char* password,
               LoginRecorder& recorder)
    {
        CNetNodeInfo record;
        record.m_dwNodeID = kNodeID;
        record.m_dwNodeType = type;
        record.m_dwSocket = 0xFFFFFFFF;
        record.m_wPort = port;
        CNetNodeInfo::SetText(record.m_szAddress, sizeof(record.m_szAddress), address);
        _ulmo_net_login_info request;
        // Fields that are not set below go out as zeros instead of stack contents.
        std::memset(&request, 0, sizeof(request));
        request.dwNodeType = COURIER_GetCurrentAppNodeType();
        request.dwNodeID = COURIER_GetCurrentAppNodeID();
        std::strcpy(request.szUserName, "admin");
        std::strcpy(request.szPassword, password);
        // A fatal failure here leaves only this helper. The test itself goes on, and its WaitFinal
        // then finds no state.
        ASSERT_NE(nullptr, CLoginManager::GetInstance()->LoginServer(record, request, nullptr, 0,
                                                                     &recorder));
    }
};

TEST_F(LoginCtrlTest, LoginLeavesTheNodeInTheTransport)
{
    devsim::CSimDeviceConfig config;
    config.headKind = devsim::KIND_IPC;
    devsim::CSimDevice* device = Simulate(config);
    LoginRecorder recorder;
    Login(259, "127.0.0.1", device->GetPort(), "123456", recorder);
    ASSERT_EQ(6, recorder.WaitFinal());

    // 3 once, 4 on every pass that found no reply yet, 6 once.
    const std::vector<int> states = recorder.States();
    // At least two entries are needed for the first and the last to be different ones. With 3, 4,
    // 4, 6 the loop checks the two in the middle; with 3, 6 it has nothing to check.
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(3, states.front());
    EXPECT_EQ(6, states.back());
    for (size_t i = 1; i + 1 < states.size(); ++i)
        EXPECT_EQ(4, states[i]);
    EXPECT_EQ(static_cast<tuint32>(devsim::KIND_IPC), recorder.m_kind);
    EXPECT_NE(std::string::npos, recorder.m_extra.find("<CHANNEL_COUNT>4</CHANNEL_COUNT>"));

    EXPECT_TRUE(COURIER_HasNetNode(kNodeID));
    EXPECT_NE(0, COURIER_GetConnectState(kNodeID));
    // The node changes hands at success: the transport holds it from then on and the login manager
    // has let it go.
    EXPECT_FALSE(CLoginManager::GetInstance()->HasNode(kNodeID));

    // What the device read from the login request.
    ASSERT_EQ(1u, device->GetLogins().size());
    const devsim::CSimLoginRecord seen = device->GetLogins()[0];
    EXPECT_EQ(4609u, seen.nodeType);
    EXPECT_EQ(42u, seen.nodeID);
    EXPECT_EQ("admin", seen.userName);
    EXPECT_EQ(seen.peerPort, seen.localPort); // the connection's own port, in host order
    EXPECT_EQ(htonl(INADDR_LOOPBACK), seen.localIP);
}

TEST_F(LoginCtrlTest, HeadKindsDecideTheDeviceType)
{
    // The value only has to differ from devsim::kHeadMagic.
    const uint32_t kBadMagic = 0x64616569;
    struct Case {
        const char* name;
        tuint32 configured;
        int kind;
        bool sendHead;
        uint32_t magic;
        int final;
        tuint32 error;
        tuint32 transportType; // node type the transport holds after a login
        tuint32 requestType;   // client node type the device read
    } cases[] = {
        {"DVR", 258, devsim::KIND_DVR, true, devsim::kHeadMagic, 6, 0, 258, 4609},
        {"IP camera", 259, devsim::KIND_IPC, true, devsim::kHeadMagic, 6, 0, 259, 4609},
        {"mobile DVR", 260, devsim::KIND_MOBILE_DVR, true, devsim::kHeadMagic, 6, 0, 260, 4609},
        {"network recorder", 265, devsim::KIND_TARN_NVR, true, devsim::kHeadMagic, 6, 0, 265, 4609},
        {"DVR that is a network recorder", 258, devsim::KIND_TARN_NVR, true, devsim::kHeadMagic, 6,
         0, 265, 4609},
        {"detected type", 0, devsim::KIND_IPC, true, devsim::kHeadMagic, 6, 0, 259, 259},
        {"other maker's DVR: no head", 261, devsim::KIND_DVR, false, devsim::kHeadMagic, 6, 0,
         261, 4609},
        {"kind of another type", 258, devsim::KIND_IPC, true, devsim::kHeadMagic, 2,
         PYLON_ERR_TYPE_MISMATCH, 0, 0},
        {"kind 1", 259, 1, true, devsim::kHeadMagic, 2, PYLON_ERR_TYPE_MISMATCH, 0, 0},
        {"kind 10", 0, 10, true, devsim::kHeadMagic, 2, PYLON_ERR_TYPE_MISMATCH, 0, 0},
        {"wrong magic", 258, devsim::KIND_DVR, true, kBadMagic, 2, PYLON_ERR_TYPE_MISMATCH, 0, 0},
    };
    // The configured type and the kind in the head have to agree, with three exceptions in the
    // rows. A configured 258 whose head says network recorder ends up as 265. A configured 0 takes
    // its type from the head, 259 here, and the request then carries 259 in place of the
    // application's 4609. Type 261 logs in without a head at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devsim::CSimDeviceConfig config;
        config.headKind = c.kind;
        config.sendHead = c.sendHead;
        config.headMagic = c.magic;
        devsim::CSimDevice* device = Simulate(config);
        LoginRecorder recorder;
        Login(c.configured, "127.0.0.1", device->GetPort(), "123456", recorder);
        ASSERT_EQ(c.final, recorder.WaitFinal());
        EXPECT_EQ(c.error, recorder.m_error);
        if (c.final == 6) {
            CNetNodeIterator nodes(kNodeID);
            ASSERT_NE(nullptr, nodes.GetNode());
            EXPECT_EQ(c.transportType, nodes.GetNode()->GetNodeType());
            ASSERT_EQ(1u, device->GetLogins().size());
            EXPECT_EQ(c.requestType, device->GetLogins()[0].nodeType);
            // Every row logs in under the same kNodeID, so the node is taken out of the transport
            // before the next one starts.
            COURIER_DelNetNode(nodes.GetNode());
        } else {
            // A mismatch is found from the head, so state 3 is never reported and the device reads
            // no login request.
            EXPECT_EQ(std::vector<int>{2}, recorder.States());
            EXPECT_TRUE(device->GetLogins().empty());
            EXPECT_TRUE(SessionsClosed(device));
        }
        device->Stop();
    }
}

// State 5 ends a login whose request went out, whereas state 2 ends one that never got that far.
// The code set in the simulator has to reach the observer unchanged as the error.
TEST_F(LoginCtrlTest, WrongPasswordEndsWithTheDeviceCode)
{
    devsim::CSimDeviceConfig config;
    config.wrongPasswordCode = 0x00C0FFEE;
    devsim::CSimDevice* device = Simulate(config);
    LoginRecorder recorder;
    Login(258, "127.0.0.1", device->GetPort(), "not-it", recorder);
    ASSERT_EQ(5, recorder.WaitFinal());
    EXPECT_EQ(0x00C0FFEEu, recorder.m_error);
    EXPECT_FALSE(COURIER_HasNetNode(kNodeID));
    EXPECT_TRUE(SessionsClosed(device));
}

// One row has a port that refuses the connection, the other an address without a dot. Both must
// end with the same error and with no state before the 2, as no connection was made to report on.
TEST_F(LoginCtrlTest, UnreachableNodesEndInStateTwoOnly)
{
    struct Case {
        const char* name;
        const char* address;
        unsigned short port;
    } cases[] = {
        {"refused", "127.0.0.1", pylontest::RefusingPort()},
        {"P2P id (no dot)", "DEVICE0042", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoginRecorder recorder;
        Login(258, c.address, c.port, "123456", recorder);
        ASSERT_EQ(2, recorder.WaitFinal());
        EXPECT_EQ(PYLON_ERR_NO_CONNECTION, recorder.m_error);
        EXPECT_EQ(std::vector<int>{2}, recorder.States());
    }
}

TEST_F(LoginCtrlTest, SilentDeviceTimesOutAfterTheReplyLimit)
{
    // The third value is the reply limit, 300 in place of the 120000 from SetUp, so that the
    // timeout comes within the test.
    PYLON_SetPeriods(0, 0, 300, 0);
    devsim::CSimDeviceConfig config;
    config.silentLogin = true;
    devsim::CSimDevice* device = Simulate(config);
    LoginRecorder recorder;
    Login(258, "127.0.0.1", device->GetPort(), "123456", recorder);
    ASSERT_EQ(5, recorder.WaitFinal());
    EXPECT_EQ(PYLON_ERR_LOGIN_TIMEOUT, recorder.m_error);
    EXPECT_FALSE(COURIER_HasNetNode(kNodeID));
    // The device did read the request, so it was the reply that timed out and not the connection
    // or the head.
    EXPECT_EQ(1, device->GetStats().logins);
}

// Two logins run side by side, one to a device that accepts the connection but sends no head. The
// other has to finish while the first is still pending.
TEST_F(LoginCtrlTest, SilentPeerHoldsUpNoOtherLogin)
{
    // The fourth value goes up from the 5000 of SetUp to 60000, so that the quiet login does not
    // give up before the other one is done.
    PYLON_SetPeriods(0, 0, 0, 60000);
    devsim::CSimDeviceConfig silent;
    silent.silentHead = true;
    devsim::CSimDevice* quiet = Simulate(silent);
    devsim::CSimDevice* normal = Simulate(devsim::CSimDeviceConfig());

    LoginRecorder waiting;
    Login(258, "127.0.0.1", quiet->GetPort(), "123456", waiting);
    // The quiet login has to be connected and waiting before the second one starts, or the test
    // would not show that it blocks nothing.
    ASSERT_TRUE(quiet->WaitUntil([](const devsim::CSimStats& s) { return s.connections == 1; },
                                 std::chrono::seconds(60)));
    // Login always uses kNodeID, which the quiet login occupies, so this record is built by hand
    // under 701.
    CNetNodeInfo record;
    record.m_dwNodeID = kNodeID + 1;
    record.m_dwNodeType = 258;
    record.m_dwSocket = 0xFFFFFFFF;
    record.m_wPort = normal->GetPort();
    CNetNodeInfo::SetText(record.m_szAddress, sizeof(record.m_szAddress), "127.0.0.1");
    _ulmo_net_login_info request;
    std::memset(&request, 0, sizeof(request));
    std::strcpy(request.szUserName, "admin");
    std::strcpy(request.szPassword, "123456");
    LoginRecorder other;
    ASSERT_NE(nullptr,
              CLoginManager::GetInstance()->LoginServer(record, request, nullptr, 0, &other));
    EXPECT_EQ(6, other.WaitFinal());
    EXPECT_EQ(0, waiting.Final()); // still waiting for its head
    // Unlike a finished login, the pending one is still in the login manager.
    EXPECT_TRUE(CLoginManager::GetInstance()->HasNode(kNodeID));
}

// Whatever the library and the transport print while logging in, no password is in it.
TEST_F(LoginCtrlTest, PasswordsStayOutOfTheLog)
{
    // The two passwords differ from each other and from the user name, so a match in the output
    // can only come from a password.
    const char* right = "Rt-5ecret-71";
    const char* wrong = "Wr-5ecret-93";
    devsim::CSimDeviceConfig config;
    config.password = right;
    config.wrongPasswordCode = 0x00C0FFEE;
    devsim::CSimDevice* device = Simulate(config);

    // Until the captured text is fetched, results are only stored and nothing is asserted. A fatal
    // failure in between would leave the test with the capture still running.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    LoginRecorder accepted;
    Login(258, "127.0.0.1", device->GetPort(), right, accepted);
    const int acceptedState = accepted.WaitFinal();
    {
        // The second login uses the same node id, so the node left by the first is removed. The
        // block ends the iterator before that login starts, and the check covers a first login
        // that failed.
        CNetNodeIterator nodes(kNodeID);
        if (nodes.GetNode())
            COURIER_DelNetNode(nodes.GetNode());
    }
    LoginRecorder refused;
    Login(258, "127.0.0.1", device->GetPort(), wrong, refused);
    const int refusedState = refused.WaitFinal();
    char address[] = "127.0.0.1";
    char user[] = "admin";
    char password[32];
    std::strcpy(password, wrong);
    CBufferData* reply = nullptr;
    // The direct login test is a second way for a password to reach the log, so it runs inside the
    // capture too, with the wrong one.
    const bool tested = PYLON_TestLoginDev(258, address, device->GetPort(), user, password, reply);
    const std::string printed
        = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

    EXPECT_EQ(6, acceptedState);
    EXPECT_EQ(5, refusedState);
    EXPECT_FALSE(tested);
    // The reply may be set even though the test failed, and the caller has to release its
    // reference.
    if (reply)
        reply->Dec();
    EXPECT_EQ(std::string::npos, printed.find(right)) << printed;
    EXPECT_EQ(std::string::npos, printed.find(wrong)) << printed;
}

} // namespace
