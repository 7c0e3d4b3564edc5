// Live, talk and broadcast stream tasks against simulated recorders: the events of every step,
// which failures are requested again, the re-request passes and the end of a stream.
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CSimSession.h"
#include "DevSimProtocol.h"
#include "Courier.h"
#include "LiveTestSupport.h"
#include "Pylon.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

using namespace live_test;

namespace {

typedef CAppLiveAndTalkbackStreamCtrl Ctrl;
const ZORM_DEFINE::ULMO_STREAM_TYPE kMain = ZORM_DEFINE::ULMO_STREAM_MAIN;
const ZORM_DEFINE::ULMO_STREAM_TYPE kTalk =
    static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(ZORM_DEFINE::STREAM_TYPE_TALK_AUDIO);
const unsigned int kOtherDeviceError = 0x20000021;
const unsigned int kNetworkFailure = 0x20000013;

class StreamTaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_ctrl = Ctrl::GetInstance();
        // Passes run when the test says so.
        m_ctrl->SetRetryPeriod(INFINITE);
        m_ctrl->AddObserver(&m_log);
    }

    void TearDown() override
    {
        m_ctrl->Stop();
        for (unsigned int id : m_tasks)
            m_ctrl->DestroyStream(id);
        // The SDK's workers may still report on the tasks: it stops before the owner goes.
        m_rig.Shutdown();
        m_ctrl->DeleteObserver(&m_log);
        CSingleton<Ctrl>::ReleaseInstance();
        for (auto& sim : m_sims)
            sim->Stop();
    }

    // A recorder served by a simulator (or, with sim false, by nobody).
    Recorder AddRecorder(unsigned int nodeID, int channels, bool sim = true, int frameRate = 25)
    {
        Recorder r;
        r.nodeID = nodeID;
        r.channels = channels;
        if (sim) {
            m_sims.push_back(StartSim(channels, std::string(), 352, 288, frameRate));
            EXPECT_NE(nullptr, m_sims.back());
            r.port = m_sims.back()->GetPort();
        }
        m_recorders.push_back(r);
        return r;
    }

    void StartRig(unsigned int connectPassMs = 20)
    {
        ASSERT_TRUE(m_rig.Start(m_recorders, connectPassMs));
        ASSERT_TRUE(m_ctrl->Start());
    }

    bool WaitConnected(unsigned int nodeID)
    {
        return WaitFor([&] { return COURIER_GetConnectState(nodeID) != 0; });
    }

    unsigned int Create(unsigned int node, ZORM_DEFINE::ULMO_STREAM_TYPE type,
                        unsigned int broadcast = 0)
    {
        const unsigned int id = m_ctrl->CreateRealStream(node, type, this, broadcast);
        EXPECT_NE(0u, id);
        if (id)
            m_tasks.insert(id);
        return id;
    }

    void Destroy(unsigned int id)
    {
        m_ctrl->DestroyStream(id);
        m_tasks.erase(id);
    }

    CLiveRig m_rig;
    std::vector<Recorder> m_recorders;
    std::vector<std::unique_ptr<devsim::CSimDevice>> m_sims;
    Ctrl* m_ctrl = nullptr;
    CEventLog m_log;
    std::set<unsigned int> m_tasks;
};

TEST_F(StreamTaskTest, AnOpenedLiveTaskReportsEachStepUnderItsIdAndOwner)
{
    const Recorder r = AddRecorder(1000, 1);
    StartRig();
    ASSERT_TRUE(WaitConnected(r.nodeID));

    const unsigned int id = Create(r.Channel(0), kMain);
    // Filed, not run: nothing went to the device and nothing is wrong yet.
    EXPECT_TRUE(m_ctrl->IsSuccessOpend(id));
    EXPECT_TRUE(m_log.Events().empty());
    unsigned int node = 0;
    ZORM_DEFINE::ULMO_STREAM_TYPE type = ZORM_DEFINE::ULMO_STREAM_SUB;
    ASSERT_TRUE(m_ctrl->GetTaskNodeID(id, node));
    ASSERT_TRUE(m_ctrl->GetTaskStreamType(id, type));
    EXPECT_EQ(r.Channel(0), node);
    EXPECT_EQ(kMain, type);

    ASSERT_TRUE(m_ctrl->ExecuteTask(id));
    ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPENED, 1, id));
    EXPECT_TRUE(m_ctrl->IsSuccessOpend(id));
    Destroy(id);
    EXPECT_FALSE(m_ctrl->IsSuccessOpend(id));
    EXPECT_TRUE(m_sims[0]->WaitForRequests(devsim::CMD_LIVE_STOP, 1, std::chrono::seconds(60)));

    const std::vector<CEventLog::Event> events = m_log.Events();
    ASSERT_EQ(3u, events.size());
    const unsigned int codes[] = {Ctrl::EVENT_REQUEST_SENT, Ctrl::EVENT_OPENED,
                                  Ctrl::EVENT_CLOSED};
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(codes[i]));
        EXPECT_EQ(codes[i], events[i].dwEvent);
        EXPECT_EQ(this, events[i].pOwner);
        EXPECT_EQ(id, events[i].ullParam1);
        EXPECT_EQ(0u, events[i].ullParam2);
        EXPECT_EQ(r.Channel(0), events[i].ullParam3);
        EXPECT_EQ(1u, events[i].ullParam4);
    }
    // A closed task is unknown.
    EXPECT_FALSE(m_ctrl->ExecuteTask(id));
    EXPECT_FALSE(m_ctrl->GetTaskNodeID(id, node));
}

TEST_F(StreamTaskTest, ARequestUnderWayIsNotOpenedYet)
{
    const Recorder r = AddRecorder(1000, 1);
    // The device takes the open and never answers.
    m_sims[0]->SetHandler(devsim::CMD_LIVE_START, [](devsim::CSimSession&,
                                                     const devsim::CSimPacket&) {});
    StartRig();
    ASSERT_TRUE(WaitConnected(r.nodeID));
    const unsigned int id = Create(r.Channel(0), kMain);
    ASSERT_TRUE(m_ctrl->ExecuteTask(id));
    ASSERT_TRUE(m_sims[0]->WaitForRequests(devsim::CMD_LIVE_START, 1, std::chrono::seconds(60)));
    EXPECT_FALSE(m_ctrl->IsSuccessOpend(id));
    EXPECT_EQ(1u, m_log.Count(Ctrl::EVENT_REQUEST_SENT, id));
    EXPECT_EQ(0u, m_log.Count(Ctrl::EVENT_OPENED) + m_log.Count(Ctrl::EVENT_OPEN_FAILED));
    // The connection goes and the request fails: reported, or, while the device has made
    // fewer than two connection attempts, queued without a word.
    m_sims[0]->DropConnections();
    ASSERT_TRUE(WaitFor([&] {
        return m_log.Count(Ctrl::EVENT_OPEN_FAILED, id) == 1 || m_ctrl->RetryQueueLength() == 1;
    }));
    EXPECT_FALSE(m_ctrl->IsSuccessOpend(id));
}

TEST_F(StreamTaskTest, RefusedOpensAreReportedAndOnlyLiveOnesOtherThanNeverRetryAreQueued)
{
    struct Case {
        const char* name;
        uint32_t command; // the device's open command that fails
        ZORM_DEFINE::ULMO_STREAM_TYPE type;
        unsigned int broadcast;
        unsigned int code;
        bool queued;
        unsigned int id;
    };
    // The queued case comes last: by its end the results of the others have long been handled.
    Case cases[] = {
        {"live, never requested again", devsim::CMD_LIVE_START, ZORM_DEFINE::ULMO_STREAM_SUB, 0,
         Ctrl::ERROR_NEVER_RETRY, false, 0},
        {"talk", devsim::CMD_TALK_START, kTalk, 0, kOtherDeviceError, false, 0},
        {"broadcast", devsim::CMD_BROADCAST_START, kTalk, 1, kOtherDeviceError, false, 0},
        {"live, device error", devsim::CMD_LIVE_START, kMain, 0, kOtherDeviceError, true, 0},
    };
    const Recorder r = AddRecorder(1000, 1);
    StartRig();
    ASSERT_TRUE(WaitConnected(r.nodeID));

    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t code = c.code;
        m_sims[0]->SetHandler(c.command, [code](devsim::CSimSession& session,
                                                const devsim::CSimPacket& packet) {
            session.ReplyError(packet, code);
        });
        const unsigned int node = c.type == kTalk ? r.nodeID : r.Channel(0);
        c.id = Create(node, c.type, c.broadcast);
        ASSERT_TRUE(m_ctrl->ExecuteTask(c.id));
        ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPEN_FAILED, 1, c.id));
        const CEventLog::Event failed = m_log.Of(Ctrl::EVENT_OPEN_FAILED, c.id)[0];
        EXPECT_EQ(c.code, failed.ullParam2);
        EXPECT_EQ(node, failed.ullParam3);
        EXPECT_EQ(static_cast<unsigned int>(c.type), failed.ullParam4);
        EXPECT_FALSE(m_ctrl->IsSuccessOpend(c.id));
    }
    // The entry follows the event.
    ASSERT_TRUE(WaitFor([&] { return m_ctrl->RetryQueueLength() == 1; }));

    // The device is connected: the queued task is run again by the next pass.
    EXPECT_EQ(1, m_ctrl->RetryPass());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.queued ? 2u : 1u, m_log.Count(Ctrl::EVENT_REQUEST_SENT, c.id));
        if (c.queued) {
            ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPEN_FAILED, 2, c.id));
            ASSERT_TRUE(WaitFor([&] { return m_ctrl->RetryQueueLength() == 1; }));
            // Closed, its entry is dropped unrun.
            Destroy(c.id);
            EXPECT_EQ(1, m_ctrl->RetryPass());
            EXPECT_EQ(2u, m_log.Count(Ctrl::EVENT_REQUEST_SENT, c.id));
            EXPECT_EQ(0u, m_ctrl->RetryQueueLength());
        }
    }
}

TEST_F(StreamTaskTest, ADeviceStillMakingItsFirstConnectionHidesTheFailureAndIsRunAgainUnasked)
{
    // Nothing serves the recorder, and the connection makes one attempt an hour.
    const Recorder r = AddRecorder(1000, 1, false);
    StartRig(3600 * 1000);
    ASSERT_LT(PYLON_GetNodeConnectTimes(r.nodeID), 2);

    const unsigned int id = Create(r.Channel(0), kMain);
    ASSERT_TRUE(m_ctrl->ExecuteTask(id));
    ASSERT_TRUE(WaitFor([&] { return m_ctrl->RetryQueueLength() == 1; }));
    EXPECT_EQ(0u, m_log.Count(Ctrl::EVENT_OPEN_FAILED)) << "the view keeps waiting";

    // Run although the transport does not know the device as connected.
    ASSERT_EQ(0, COURIER_GetConnectState(r.Channel(0)));
    EXPECT_EQ(1, m_ctrl->RetryPass());
    EXPECT_EQ(2u, m_log.Count(Ctrl::EVENT_REQUEST_SENT, id));
    ASSERT_TRUE(WaitFor([&] { return m_ctrl->RetryQueueLength() == 1; }));
    EXPECT_EQ(0u, m_log.Count(Ctrl::EVENT_OPEN_FAILED));
}

TEST_F(StreamTaskTest, ANotConnectedDeviceFailsItsTasksWhichEachPassTestsAHundredAtATime)
{
    const Recorder r = AddRecorder(1000, 1, true, 1);
    const unsigned short port = m_sims[0]->GetPort();
    m_sims[0]->Stop();
    StartRig();
    ASSERT_TRUE(WaitFor([&] { return PYLON_GetNodeConnectTimes(r.nodeID) >= 2; }));

    const int kTasks = 150;
    std::vector<unsigned int> ids;
    for (int i = 0; i < kTasks; ++i) {
        ids.push_back(Create(r.Channel(0), kMain));
        ASSERT_TRUE(m_ctrl->ExecuteTask(ids.back()));
    }
    ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPEN_FAILED, kTasks));
    for (const CEventLog::Event& e : m_log.Of(Ctrl::EVENT_OPEN_FAILED))
        EXPECT_EQ(Ctrl::ERROR_NOT_CONNECTED, e.ullParam2);
    // Each entry follows its event.
    ASSERT_TRUE(WaitFor([&] { return m_ctrl->RetryQueueLength() == kTasks; }));

    // Unreachable: a pass tests a hundred and puts them back.
    m_log.Clear();
    EXPECT_EQ(Ctrl::RETRY_ENTRIES_PER_PASS, m_ctrl->RetryPass());
    EXPECT_EQ(0u, m_log.Count(Ctrl::EVENT_REQUEST_SENT));
    EXPECT_EQ(static_cast<size_t>(kTasks), m_ctrl->RetryQueueLength());

    // A closed task's entry is dropped when a pass meets it.
    Destroy(ids[0]);
    EXPECT_EQ(1u, m_log.Count(Ctrl::EVENT_CLOSED, ids[0]));

    ASSERT_TRUE(m_sims[0]->Start(port));
    ASSERT_TRUE(WaitConnected(r.Channel(0)));
    m_log.Clear();
    // The queue now starts with the fifty the first pass did not reach; the closed task is
    // among the hundred of this pass and counts without being run.
    EXPECT_EQ(Ctrl::RETRY_ENTRIES_PER_PASS, m_ctrl->RetryPass());
    EXPECT_EQ(99u, m_log.Count(Ctrl::EVENT_REQUEST_SENT));
    EXPECT_EQ(0u, m_log.Count(Ctrl::EVENT_REQUEST_SENT, ids[0]));
    EXPECT_EQ(static_cast<size_t>(kTasks - 100), m_ctrl->RetryQueueLength());
    EXPECT_EQ(kTasks - 100, m_ctrl->RetryPass());
    EXPECT_EQ(static_cast<size_t>(kTasks - 1), m_log.Count(Ctrl::EVENT_REQUEST_SENT));
    EXPECT_EQ(0u, m_ctrl->RetryQueueLength());
    ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPENED, kTasks - 1));
}

TEST_F(StreamTaskTest, ABrokenLiveStreamIsRequestedAgainAndOpensUnderItsId)
{
    const Recorder r = AddRecorder(1000, 1, true, 5);
    StartRig();
    ASSERT_TRUE(WaitConnected(r.nodeID));
    const unsigned int id = Create(r.Channel(0), kMain);
    ASSERT_TRUE(m_ctrl->ExecuteTask(id));
    ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPENED, 1, id));

    m_sims[0]->DropConnections();
    ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_BROKEN, 1, id));
    const CEventLog::Event broken = m_log.Of(Ctrl::EVENT_BROKEN, id)[0];
    EXPECT_EQ(kNetworkFailure, broken.ullParam2);
    EXPECT_EQ(r.Channel(0), broken.ullParam3);
    EXPECT_EQ(this, broken.pOwner);
    EXPECT_FALSE(m_ctrl->IsSuccessOpend(id));
    EXPECT_EQ(1u, m_ctrl->RetryQueueLength());

    // Passes put it back until the device is logged in again; then it opens under its id.
    ASSERT_TRUE(WaitFor([&] {
        m_ctrl->RetryPass();
        return m_log.Count(Ctrl::EVENT_REQUEST_SENT, id) == 2;
    }));
    ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPENED, 2, id));
    EXPECT_TRUE(m_ctrl->IsSuccessOpend(id));
    EXPECT_EQ(0u, m_ctrl->RetryQueueLength());
}

// A recorder that refuses the stored password is not "not online": its cells fail with the
// device's refusal, whose text names the password, and are requested again.
TEST_F(StreamTaskTest, ADeviceRefusingTheStoredPasswordFailsItsTasksWithThatRefusal)
{
    Recorder stored = AddRecorder(1000, 1);
    m_recorders.back().password = "not the device's";
    StartRig();
    ASSERT_TRUE(WaitFor([&] { return m_sims[0]->GetStats().loginsRefused >= 2; }));

    const unsigned int id = Create(stored.Channel(0), kMain);
    ASSERT_TRUE(m_ctrl->ExecuteTask(id));
    ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPEN_FAILED, 1, id));
    EXPECT_EQ(devsim::ERR_WRONG_PASSWORD, m_log.Of(Ctrl::EVENT_OPEN_FAILED, id)[0].ullParam2);
    EXPECT_TRUE(WaitFor([&] { return m_ctrl->RetryQueueLength() == 1; }));
}

TEST_F(StreamTaskTest, AStreamOfADeletedChannelIsReportedBrokenButNotRequestedAgain)
{
    const Recorder r = AddRecorder(1000, 2, true, 5);
    StartRig();
    ASSERT_TRUE(WaitConnected(r.nodeID));
    const unsigned int id = Create(r.Channel(1), kMain);
    ASSERT_TRUE(m_ctrl->ExecuteTask(id));
    ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_OPENED, 1, id));

    m_rig.DeleteChannel(r, 1);
    m_sims[0]->DropConnections();
    ASSERT_TRUE(m_log.WaitCount(Ctrl::EVENT_BROKEN, 1, id));
    EXPECT_EQ(0u, m_ctrl->RetryQueueLength());
}

TEST_F(StreamTaskTest, RefusedRequestsFileNothing)
{
    const Recorder r = AddRecorder(1000, 1, false);
    StartRig();
    // No such node, and a stream type that is no live, talk or broadcast type.
    EXPECT_EQ(0u, m_ctrl->CreateRealStream(4242, kMain, this, 0));
    EXPECT_EQ(0u, m_ctrl->CreateRealStream(r.Channel(0),
                                           static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(7), this, 0));
    // Unknown ids change nothing and report nothing.
    m_ctrl->DestroyStream(4242);
    m_ctrl->OnWaitForResult(4242, 0, 1, nullptr, this);
    m_ctrl->StreamCapture(4242, nullptr, 0, kNetworkFailure);
    EXPECT_TRUE(m_log.Events().empty());
    EXPECT_EQ(0u, m_ctrl->RetryQueueLength());
}

} // namespace
