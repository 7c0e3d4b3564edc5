// Devices that connect by themselves to the automatic report listener.
#include "CAutoReportDevObserver.h"
#include "CLoginManager.h"
#include "Conduit.h"
#include "Courier.h"
#include "Garnet.h"
#include "Pylon.h"
#include "PylonTestSupport.h"
#include "PylonTiming.h"

#include "CSimDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using pylontest::DeviceSpec;
using pylontest::WaitFor;

namespace {

const tuint32 kKnownID = 100;       // port 0, report id 77, with its channel nodes
const tuint32 kFirstTimeID = 200;   // port 0, report id 88, no channel nodes yet

// Records each first-connection notice so a test can check it after the fact. The mutex guards
// m_calls because a test polls Count while a notice may be arriving on another thread.
class FirstConnectRecorder : public CAutoReportDevObserver
{
public:
    void NotityAutoReportDevInfo(unsigned int device, const char* data, int length) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The bytes are copied, so the record does not depend on the caller's buffer after the
        // return. A null data pointer becomes an empty string of length 0, because building a
        // std::string from null is undefined.
        m_calls.emplace_back(device, std::string(data ? data : "", data ? length : 0));
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls.size();
    }
    std::mutex m_lock;
    std::vector<std::pair<unsigned int, std::string>> m_calls;
};

// Every test starts with the listener running, two devices in the node tree and two observers
// registered. The tests then differ in what the simulated device sends when it connects.
class AutoReportTest : public pylontest::CSdkTest
{
protected:
    void SetUp() override
    {
        PYLON_SetPeriods(10, 20, 120000, 5000);
        ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
        // KnownDeviceLogsInWithoutCredentialsAndStays expects this 42 as the node id in the login
        // request.
        COURIER_SetCurrentAppNodeID(42);
        DeviceSpec known;
        known.id = kKnownID;
        known.address = "77";
        pylontest::AddDevice(known);
        DeviceSpec firstTime;
        firstTime.id = kFirstTimeID;
        firstTime.address = "88";
        // Zero channels is what sets this device apart from the known one, beyond its id and
        // address. It makes report id 88 take the first-connection path.
        firstTime.channelCount = 0;
        pylontest::AddDevice(firstTime);
        ASSERT_TRUE(PYLON_Start());
        m_port = pylontest::FreePort();
        ASSERT_TRUE(PYLON_StartAutoReport(m_port));
        // The order of registration matters: FirstConnectionTellsEachObserverOnceAndLeaves waits
        // on m_second and then reads m_first without waiting.
        PYLON_AddAutoReportFirstConnectObserver(&m_first);
        PYLON_AddAutoReportFirstConnectObserver(&m_second);
    }

    // The observers are members of the fixture, so they are removed before it is destroyed and
    // while the SDK is still up.
    void TearDown() override
    {
        PYLON_DeleteAutoReportFirstConnectObserver(&m_first);
        PYLON_DeleteAutoReportFirstConnectObserver(&m_second);
        PYLON_StopAutoReport();
        // ReportsThatMatchNoDeviceAreRefused lowers this limit to 200, and setting it here keeps
        // that value from reaching the next test.
        CONDUIT_SetWaitLimits(3000, 0);
        CSdkTest::TearDown();
    }

    // The simulator dials the listener on m_port instead of being dialled. A failed connection is
    // a non-fatal failure and the device is still returned, so callers can use the pointer without
    // a check.
    devsim::CSimDevice* Report(int kind, uint32_t reportID, const std::string& document = "")
    {
        devsim::CSimDeviceConfig config;
        config.headKind = kind;
        config.reportID = reportID;
        config.replyDocument = document;
        devsim::CSimDevice* device = AddSimulator(config, false);
        EXPECT_TRUE(device->ReportTo("127.0.0.1", m_port));
        return device;
    }

    unsigned short m_port = 0;
    FirstConnectRecorder m_first, m_second;
};

TEST_F(AutoReportTest, KnownDeviceLogsInWithoutCredentialsAndStays)
{
    devsim::CSimDevice* device = Report(devsim::KIND_DVR, 77);
    ASSERT_TRUE(WaitFor([] { return COURIER_GetConnectState(kKnownID) != 0; }));
    // This has to be fatal, because the next line indexes the first login.
    ASSERT_EQ(1u, device->GetLogins().size());
    const devsim::CSimLoginRecord seen = device->GetLogins()[0];
    EXPECT_EQ("", seen.userName);
    EXPECT_TRUE(seen.emptyPassword);
    EXPECT_EQ(42u, seen.nodeID);
    EXPECT_EQ(seen.peerPort, seen.localPort);
    EXPECT_EQ(0u, m_first.Count());
    // The session that brought the report is the one kept for the login.
    EXPECT_EQ(1, device->GetStats().openSessions);

    // A second report of the connected device is turned away.
    devsim::CSimDevice* again = Report(devsim::KIND_DVR, 77);
    EXPECT_TRUE(SessionsClosed(again));
    EXPECT_EQ(0, again->GetStats().logins);
    EXPECT_NE(0, COURIER_GetConnectState(kKnownID));
}

TEST_F(AutoReportTest, FirstConnectionTellsEachObserverOnceAndLeaves)
{
    devsim::CSimDevice* device = Report(devsim::KIND_IPC, 88);
    // Once the second observer has its notice, the first is expected to have had its own, so
    // m_first needs no wait of its own below.
    ASSERT_TRUE(WaitFor([this] { return m_second.Count() == 1; }));
    EXPECT_TRUE(SessionsClosed(device));
    EXPECT_FALSE(COURIER_HasNetNode(kFirstTimeID));
    ASSERT_EQ(1u, m_first.Count());
    EXPECT_EQ(kFirstTimeID, m_first.m_calls[0].first);
    EXPECT_NE(std::string::npos, m_first.m_calls[0].second.find("<CHANNEL_COUNT>4</CHANNEL_COUNT>"));
    ASSERT_EQ(1u, device->GetLogins().size());
    // A known device is sent the application's node id, 42 here; a first connection is sent all
    // ones instead.
    EXPECT_EQ(0xFFFFFFFFu, device->GetLogins()[0].nodeID);
}

TEST_F(AutoReportTest, FirstConnectionWithAbsurdCountsIsNotPassedOn)
{
    devsim::CSimDevice* device =
        Report(devsim::KIND_DVR, 88, "<CHANNEL_COUNT>100000</CHANNEL_COUNT>\r\n");
    // Without waiting for the accepted login, the zero notices checked below would also hold
    // before the SDK had dealt with the device.
    ASSERT_TRUE(device->WaitUntil([](const devsim::CSimStats& s) { return s.loginsAccepted == 1; },
                                  std::chrono::seconds(60)));
    EXPECT_TRUE(SessionsClosed(device));
    EXPECT_EQ(0u, m_first.Count());
    EXPECT_FALSE(COURIER_HasNetNode(kFirstTimeID));
}

TEST_F(AutoReportTest, ReportsThatMatchNoDeviceAreRefused)
{
    // The row without a head ends only when the wait for it runs out, so a short limit keeps the
    // test quick.
    CONDUIT_SetWaitLimits(200, 0);
    struct Case {
        const char* name;
        int kind;
        uint32_t reportID;
        bool silent;
    } cases[] = {
        {"network recorder", devsim::KIND_TARN_NVR, 77, false},
        {"mobile DVR", devsim::KIND_MOBILE_DVR, 77, false},
        {"unknown report id", devsim::KIND_DVR, 999, false},
        {"no head", devsim::KIND_DVR, 77, true},
    };
    // Report id 77 belongs to the known device, so the first two rows can fail only on their kind.
    // Id 999 fails on the lookup, and the last row has the right kind and id but never sends its
    // head.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devsim::CSimDeviceConfig config;
        config.headKind = c.kind;
        config.reportID = c.reportID;
        config.silentHead = c.silent;
        devsim::CSimDevice* device = AddSimulator(config, false);
        ASSERT_TRUE(device->ReportTo("127.0.0.1", m_port));
        EXPECT_TRUE(SessionsClosed(device));
        // The refusal comes before any login request is sent.
        EXPECT_EQ(0, device->GetStats().logins);
    }
    EXPECT_FALSE(COURIER_HasNetNode(kKnownID));
    EXPECT_EQ(0u, m_first.Count());
}

TEST_F(AutoReportTest, ListeningTwiceOnOnePortKeepsOneListener)
{
    // SetUp already listens on this port, so the second start has to succeed without disturbing
    // the first listener.
    EXPECT_TRUE(PYLON_StartAutoReport(m_port));
    devsim::CSimDevice* device = Report(devsim::KIND_DVR, 77);
    ASSERT_TRUE(WaitFor([] { return COURIER_GetConnectState(kKnownID) != 0; }));
    EXPECT_EQ(1, device->GetStats().loginsAccepted);
}

// Counts from 0 to 256 pass, with spaces around them allowed, and an absent element is no error.
// 4294967297 is 2^32 + 1, which would turn into 1 if it were cut to 32 bits. Trailing letters, an
// empty element and a missing end tag all fail.
TEST(ReportedCounts, OnlySmallDecimalCountsPass)
{
    struct Case {
        const char* document;
        bool valid;
    } cases[] = {
        {"<CHANNEL_COUNT>4</CHANNEL_COUNT><SENSOR_COUNT>0</SENSOR_COUNT>", true},
        {"<CHANNEL_COUNT> 256 </CHANNEL_COUNT>", true},
        {"<DEVICE_NAME>x</DEVICE_NAME>", true},
        {"", true},
        {"<CHANNEL_COUNT>257</CHANNEL_COUNT>", false},
        {"<SENSOR_COUNT>-1</SENSOR_COUNT>", false},
        {"<ALARMOUT_COUNT>4294967297</ALARMOUT_COUNT>", false},
        {"<CHANNEL_COUNT>4x</CHANNEL_COUNT>", false},
        {"<CHANNEL_COUNT></CHANNEL_COUNT>", false},
        {"<CHANNEL_COUNT>4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(c.valid, CLoginManager::ReportedCountsValid(c.document, std::strlen(c.document)));
    }
}

} // namespace
