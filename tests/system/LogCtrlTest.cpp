/*
 * Checks which log records the controller produces for alarm states, connection changes and user
 * operations. The tests feed it through its observer and hook interfaces or call it directly, then
 * read the records back with All(). The tests of states compare the number of records before and
 * after each step, so a state that must not be logged shows as an unchanged count. The last test
 * drives alarms, connections and operations from several threads at once and counts the total.
 */
#include "LogTestSupport.h"

#include "system/CAppLogCtrl.h"

#include "CConfigPack.h"
#include "Garnet.h"
#include "Tessel.h"

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using log_test::All;

class LogCtrl : public log_test::LogTest
{
protected:
    CAppLogCtrl* Ctrl() { return CAppLogCtrl::GetInstance(); }
    // A recorder in the node tree; its id.
    unsigned int AddDevice(const char* name)
    {
        // The path is pointed at the test's own folder before the device is created, not after.
        TESSEL_SetExePath(m_dir.path().toUtf8().constData());
        CConfigPack pack;
        const unsigned int id = TESSEL_CreateDev(pack, 0, 258, name, "127.0.0.1", 6036, "admin",
                                                 "123456", 2, 2, 0, 0,
                                                 ZORM_DEFINE::ULMO_STREAM_SUB, nullptr, 0, 0);
        GARNET_UpdateNodeInfo(&pack);
        return id;
    }
};

TEST_F(LogCtrl, AlarmStatesWriteByTypeAndOnlyWhenOn)
{
    struct Case {
        unsigned char type;
        signed char on;
        unsigned int code;     // 0: nothing written
        // Both fields are 0 where nothing is written; the loop then checks the count alone and
        // skips the rest.
        unsigned int nodeType;
    } cases[] = {
        {1, 1, 0x40, 129}, {2, 1, 0x80, 770}, {3, 1, 0x100, 129},
        {1, 0, 0, 0}, {2, 0, 0, 0}, {4, 1, 0, 0}, {0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ALARM_INDEX index;
        index.dwNodeID = 500 + c.type;
        index.byAlarmType = c.type;
        // Records of earlier cases stay in the log, so each case is measured against its own
        // starting count.
        const size_t before = All().size();
        // The controller is reached through two observer interfaces that both have a four-argument
        // UpdateState; the cast picks the alarm one.
        static_cast<CAlarmStateObserver*>(Ctrl())->UpdateState(1, 0, index, c.on);
        auto all = All();
        if (c.code == 0) {
            EXPECT_EQ(all.size(), before) << "type " << int(c.type) << " on " << int(c.on);
            continue;
        }
        // Has to be an ASSERT: the lines below read the last record, and without a new one they
        // would judge that of an earlier case.
        ASSERT_EQ(all.size(), before + 1) << "type " << int(c.type);
        EXPECT_EQ(all.back().dwType, c.code);
        EXPECT_EQ(all.back().dwNodeType, c.nodeType);
        EXPECT_EQ(all.back().dwNodeID, 500u + c.type);
    }
}

TEST_F(LogCtrl, ConnectionChangesAreWrittenForDevicesOfTheTreeOnly)
{
    const unsigned int device = AddDevice("Gate");
    ASSERT_NE(0u, device);
    const unsigned int absent = 0xFFFFFFFFu; // a trial login's connection, in no tree
    // The accepted node types run from 0x101 to 0x1FE: both ends are written, while their
    // neighbours 0x100 and 0x1FF are not. The two rows of type 258 (0x102) lie inside the range,
    // so only the missing node can be what keeps them out.
    struct Case {
        unsigned int nodeType;
        signed char state;
        bool inTree;
        unsigned int code; // 0: nothing written
    } cases[] = {
        {0x101, 1, true, 0x40001}, {0x1FE, 0, true, 0x40002}, {259, 1, true, 0x40001},
        {0x100, 1, true, 0}, {0x1FF, 1, true, 0}, {129, 1, true, 0}, {0x3001, 0, true, 0},
        {258, 1, false, 0}, {258, 0, false, 0},
    };
    for (const Case& c : cases) {
        const unsigned int node = c.inTree ? device : absent;
        const size_t before = All().size();
        static_cast<CConnectStateObserver*>(Ctrl())->UpdateState(1, c.nodeType, node, c.state);
        auto all = All();
        if (c.code == 0) {
            EXPECT_EQ(all.size(), before) << std::hex << c.nodeType << " node " << node;
            continue;
        }
        ASSERT_EQ(all.size(), before + 1) << std::hex << c.nodeType;
        EXPECT_EQ(all.back().dwType, c.code);
        EXPECT_EQ(all.back().dwNodeType, c.nodeType);
        EXPECT_EQ(all.back().dwNodeID, device);
    }
}

TEST_F(LogCtrl, OperationsCarryTheLoggedInUserAndTheirResult)
{
    Ctrl()->AddLogLogin();
    Ctrl()->AddLogPTZPreset(77, 0);
    static_cast<CLiveLogHooks*>(Ctrl())->AddLogTalkbackStart(90, 1);
    Ctrl()->AddLogSearchLog(1);
    Ctrl()->AddLogSysStart();
    auto all = All();
    ASSERT_EQ(all.size(), 5u);
    std::vector<ULMO_LOG_DEF::_alarm_log_info> v(all.begin(), all.end());
    // Sorting by code gives each record a fixed place whatever order All() returns: login 0x11
    // comes first and the talkback's 0x10001 last.
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.dwType < b.dwType; });
    EXPECT_EQ(v[0].dwType, 0x11u);
    EXPECT_EQ(v[0].dwUserID, 8u);
    EXPECT_STREQ(v[0].szUserName, "adam");
    EXPECT_EQ(v[0].dwAppNodeType, 4609u);
    EXPECT_EQ(v[1].dwType, 0x21u);
    EXPECT_EQ(v[2].dwType, 0x401u);
    EXPECT_EQ(v[2].dwNodeID, 0u);
    EXPECT_EQ(v[3].dwType, 0x2003u);
    EXPECT_EQ(v[3].dwNodeID, 77u);
    EXPECT_EQ(v[3].bySuccess, 0);
    EXPECT_STREQ(v[3].szUserName, "adam");
    EXPECT_EQ(v[4].dwType, 0x10001u);
    EXPECT_EQ(v[4].bySuccess, 1);
}

TEST_F(LogCtrl, ABroadcastWritesOneRecordPerDeviceWithOneTimeAndUser)
{
    Login(7);
    Ctrl()->AddLogBroadcastStart({11, 12, 13}, 1);
    // An empty list of nodes must add no record, so the total below stays at the three of the
    // broadcast.
    Ctrl()->AddLogLiveDwellGroupStart({}, 1);
    auto all = All();
    ASSERT_EQ(all.size(), 3u);
    std::vector<unsigned int> nodes;
    for (const auto& r : all) {
        EXPECT_EQ(r.dwType, 0x10005u);
        EXPECT_EQ(r.dwTime, all.front().dwTime);
        EXPECT_EQ(r.dwUserID, 7u);
        EXPECT_STREQ(r.szUserName, "olga");
        nodes.push_back(r.dwNodeID);
    }
    EXPECT_EQ(nodes, (std::vector<unsigned int>{11, 12, 13}));
}

TEST_F(LogCtrl, TransportThreadsWriteWhileTheGuiThreadWritesOperations)
{
    const unsigned int devices[3] = {AddDevice("A"), AddDevice("B"), AddDevice("C")};
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t) {
        // t is captured by value because the loop goes on changing it; devices can be a reference
        // because the threads are joined before it goes out of scope.
        threads.emplace_back([this, t, &devices] {
            for (int i = 0; i < 50; ++i) {
                ALARM_INDEX index{static_cast<tuint32>(t), 1};
                static_cast<CAlarmStateObserver*>(Ctrl())->UpdateState(1, 0, index, 1);
                // The state alternates between 0 and 1, and both are logged for type 0x101, so
                // each pass adds one connection record beside its alarm record.
                static_cast<CConnectStateObserver*>(Ctrl())->UpdateState(1, 0x101, devices[t],
                                                                         i % 2);
            }
        });
    }
    for (int i = 0; i < 50; ++i)
        Ctrl()->AddLogLiveChannelStart(i, 1);
    for (auto& t : threads)
        t.join();
    // Three threads make 50 passes of two records each, which is 300, and this thread adds 50, so
    // 350 are expected; a lost or doubled record changes the sum.
    EXPECT_EQ(All().size(), 3u * 100u + 50u);
}

} // namespace
