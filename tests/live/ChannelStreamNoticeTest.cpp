// What a client learns of a channel's streams, audio and PTZ from a simulated recorder: the
// device's stream notice, through the device SDK and the program's configuration controller,
// into the node tree. Every client that logs in and opens the channel learns them, whatever
// clients before it taught the device; a device's notice changes its own channels only.
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Courier.h"
#include "Garnet.h"
#include "LiveTestSupport.h"
#include "Pylon.h"
#include "device/NodeInfoHelper.h"
#include "devicecfg/CAppConfigCtrl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace live_test;

namespace {

typedef CAppLiveAndTalkbackStreamCtrl StreamCtrl;

// The node ids a fresh database gives the first recorder added and its channels (13 to 16),
// and the second (22 to 25).
const unsigned int kRecorder = 12;
const unsigned int kOtherRecorder = 21;

// The stream description the node tree keeps for a channel.
std::string StoredStreams(unsigned int channel)
{
    COneNodeIterator nodes(channel);
    CLocalNode* node = nodes.GetNode();
    const char* text = node ? node->GetChStreamInfo() : nullptr;
    return text ? text : "<no channel>";
}

} // namespace

class ChannelStreamNoticeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sim = StartSim(4);
        ASSERT_NE(nullptr, m_sim);
        m_config = CAppConfigCtrl::GetInstance();
        // As the database manager hands a written pack on to the node tree.
        CAppConfigCtrl::Stores stores;
        stores.Database = [](CConfigPack* pack, void*) { GARNET_UpdateNodeInfo(pack); };
        stores.LocalConfig = [](CConfigPack*) {};
        m_config->SetStores(stores);
    }

    void TearDown() override
    {
        QuitClient();
        CAppConfigCtrl::ReleaseInstance();
        if (m_sim)
            m_sim->Stop();
    }

    // A recorder of the client's node tree, as a new database loads it: the channels' streams
    // not known yet, only their placeholders.
    static Recorder RecorderOn(const devsim::CSimDevice& sim, unsigned int nodeID)
    {
        Recorder recorder;
        recorder.nodeID = nodeID;
        recorder.port = sim.GetPort();
        recorder.channels = 4;
        recorder.streams = "<ITEM RES=\"MAINSTREAM\"/><ITEM RES=\"SUBSTREAM\"/>";
        return recorder;
    }

    // A client started afresh with its recorders logged in (the simulator's alone by default).
    void StartClient(std::vector<Recorder> recorders = {})
    {
        if (recorders.empty())
            recorders.push_back(RecorderOn(*m_sim, kRecorder));
        m_streams = StreamCtrl::GetInstance();
        m_streams->SetRetryPeriod(INFINITE);
        ASSERT_TRUE(m_rig.Start(recorders));
        PYLON_AddChannelStreamChangeObserver(m_config);
        m_bObserving = true;
        ASSERT_TRUE(m_streams->Start());
        for (const Recorder& recorder : recorders) {
            const unsigned int id = recorder.nodeID;
            ASSERT_TRUE(WaitFor([id] { return COURIER_GetConnectState(id) != 0; })) << id;
        }
    }

    // Closes the client's streams and takes its device SDK and node tree down.
    void QuitClient()
    {
        if (!m_streams)
            return;
        m_streams->Stop();
        for (unsigned int id : m_tasks)
            m_streams->DestroyStream(id);
        m_tasks.clear();
        if (m_bObserving)
            PYLON_DelChannelStreamChangeObserver(m_config);
        m_bObserving = false;
        // The SDK's workers may still report on the tasks: it stops before their owner goes.
        m_rig.Shutdown();
        CSingleton<StreamCtrl>::ReleaseInstance();
        m_streams = nullptr;
    }

    void OpenLive(unsigned int channel)
    {
        const unsigned int id =
            m_streams->CreateRealStream(channel, ZORM_DEFINE::ULMO_STREAM_MAIN, this, 0);
        ASSERT_NE(0u, id);
        m_tasks.push_back(id);
        ASSERT_TRUE(m_streams->ExecuteTask(id));
    }

    std::unique_ptr<devsim::CSimDevice> m_sim;
    CAppConfigCtrl* m_config = nullptr;
    StreamCtrl* m_streams = nullptr;
    CLiveRig m_rig;
    bool m_bObserving = false;
    std::vector<unsigned int> m_tasks;
};

TEST_F(ChannelStreamNoticeTest, EachClientThatOpensAChannelLearnsItsStreamsAudioAndPtz)
{
    const unsigned int channel = kRecorder + 1;
    for (const char* client : {"the first client", "a fresh client after it"}) {
        SCOPED_TRACE(client);
        StartClient();
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(0, CNodeInfoHelper(channel).SupportPTZCtrl());
        OpenLive(channel);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(WaitFor([&] { return CNodeInfoHelper(channel).SupportPTZCtrl() == 1; }));
        EXPECT_EQ(1, CNodeInfoHelper(channel).SupportAudioCtrl());
        {
            COneNodeIterator nodes(channel);
            CLocalNode* node = nodes.GetNode();
            ASSERT_NE(nullptr, node);
            ASSERT_EQ(2, node->GetChStreamCount());
            // What the cell's stream menu shows: the size of the pictures the device sends
            // (the simulator's built clip, 352x288).
            char text[64] = {0};
            ASSERT_TRUE(node->GetChStreamInfo(0, text, sizeof(text)));
            EXPECT_STREQ("1 352x288 25fps", text);
            int width = 0, height = 0;
            ASSERT_TRUE(node->GetStreamResolution(1, width, height));
            EXPECT_EQ(m_sim->GetConfig().clipWidth, width);
            EXPECT_EQ(m_sim->GetConfig().clipHeight, height);
        }
        // A channel the client did not open keeps its placeholders.
        EXPECT_EQ(0, CNodeInfoHelper(channel + 1).SupportPTZCtrl());
        QuitClient();
        // The device has seen the client go before the next one comes.
        ASSERT_TRUE(m_sim->WaitUntil(
            [](const devsim::CSimStats& stats) { return stats.openSessions == 0; },
            std::chrono::seconds(30)));
    }
}

TEST_F(ChannelStreamNoticeTest, ADevicesNoticeChangesItsOwnChannelsOnly)
{
    // Another client, whose database numbers the recorders the other way round, taught the
    // second recorder that its first channel is node 13: here that is the first recorder's.
    std::unique_ptr<devsim::CSimDevice> other = StartSim(4);
    ASSERT_NE(nullptr, other);
    StartClient({RecorderOn(*m_sim, kRecorder), RecorderOn(*other, kOtherRecorder)});
    ASSERT_FALSE(HasFatalFailure());
    const unsigned int foreign = kRecorder + 1;
    const unsigned int own = kOtherRecorder + 1;
    const std::string foreignBefore = StoredStreams(foreign);
    const std::string tail = "<ITEM RES=\"1280x720\" RATE=\"17\"/><AUDIO>0</AUDIO><PTZEnable>1</PTZEnable>"
                             "<nofunc></nofunc>";
    const struct {
        const char* what;
        devsim::CSimDevice* from;
        unsigned int channel;
        bool takes;
    } cases[] = {
        {"the other recorder names the first one's channel", other.get(), foreign, false},
        {"the other recorder names its own channel", other.get(), own, true},
        {"the first recorder names its own channel", m_sim.get(), foreign, true},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++row;
        const std::string notice = "<ID>" + std::to_string(c.channel) + "</ID>" + tail;
        testing::internal::CaptureStdout();
        EXPECT_EQ(1, c.from->SendNotice(0x915, nullptr,
                                        std::vector<unsigned char>(notice.begin(), notice.end())));
        // A new notice of another of the sender's channels after it: once that one is stored,
        // the connection's reader has handled the one before.
        const unsigned int marker = c.from == m_sim.get() ? foreign + 1 : own + 1;
        const std::string mark = "<ID>" + std::to_string(marker) + "</ID><ITEM RES=\"176x144\" RATE=\"" +
                                 std::to_string(row) + "\"/>";
        EXPECT_EQ(1, c.from->SendNotice(0x915, nullptr, std::vector<unsigned char>(mark.begin(), mark.end())));
        const bool marked = WaitFor([&] { return StoredStreams(marker) == mark; });
        const std::string log = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(marked) << StoredStreams(marker);
        if (c.takes) {
            EXPECT_EQ(notice, StoredStreams(c.channel));
            continue;
        }
        EXPECT_EQ(foreignBefore, StoredStreams(c.channel));
        EXPECT_NE(std::string::npos,
                  log.find("stream notice of device " + std::to_string(kOtherRecorder) + " dropped: node " +
                           std::to_string(c.channel) + " is not one of its channels"))
            << log;
    }
    QuitClient();
    other->Stop();
}
