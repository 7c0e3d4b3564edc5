// What a client learns of a channel's streams, audio and PTZ from a simulated recorder: the
// device's stream notice, through the device SDK and the program's configuration controller,
// into the node tree. Every client that logs in and opens the channel learns them, whatever
// clients before it taught the device.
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
#include <vector>

using namespace live_test;

namespace {

typedef CAppLiveAndTalkbackStreamCtrl StreamCtrl;

// The node ids a fresh database gives the first recorder added and its channels (13 to 16).
const unsigned int kRecorder = 12;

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

    // A client started afresh: its node tree as a new database loads it (the channels' streams
    // not known yet: only their placeholders), its device logged in.
    void StartClient()
    {
        Recorder recorder;
        recorder.nodeID = kRecorder;
        recorder.port = m_sim->GetPort();
        recorder.channels = 4;
        recorder.streams = "<ITEM RES=\"MAINSTREAM\"/><ITEM RES=\"SUBSTREAM\"/>";
        m_streams = StreamCtrl::GetInstance();
        m_streams->SetRetryPeriod(INFINITE);
        ASSERT_TRUE(m_rig.Start({recorder}));
        PYLON_AddChannelStreamChangeObserver(m_config);
        m_bObserving = true;
        ASSERT_TRUE(m_streams->Start());
        ASSERT_TRUE(WaitFor([] { return COURIER_GetConnectState(kRecorder) != 0; }));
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
            // What the cell's stream menu shows.
            char text[64] = {0};
            ASSERT_TRUE(node->GetChStreamInfo(0, text, sizeof(text)));
            EXPECT_STREQ("1 704x576 25fps", text);
            int width = 0, height = 0;
            ASSERT_TRUE(node->GetStreamResolution(1, width, height));
            EXPECT_EQ(704, width);
            EXPECT_EQ(576, height);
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
