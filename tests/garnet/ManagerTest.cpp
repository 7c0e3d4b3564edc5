// The manager's life cycle and small queries.
#include "GarnetTestSupport.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace garnet_test;

namespace
{

class ManagerTest : public GarnetTest
{
};

TEST_F(ManagerTest, ServerQueries)
{
    // With no servers in the tree both queries answer 0, so 0 means "none".
    EXPECT_EQ(0u, GARNET_GetRSUNodeID());
    EXPECT_EQ(0u, GARNET_GetTarnNodeID());
    // The second argument is the server type, and the queries go by it and not by id or order:
    // type 7 gives 9, type 8 gives 5, type 11 gives 43 and type 10 gives 44. Server 41 of type 12
    // is there to be passed over.
    Apply(516, ADD, std::vector<_ncfg_transfer_info>{Transfer(9, 7), Transfer(5, 8)});
    Apply(517, ADD, std::vector<_ncfg_other_server_info>{Other(44, 10), Other(43, 11), Other(41, 12)});
    EXPECT_EQ(9u, GARNET_GetRSUNodeID());
    EXPECT_EQ(5u, GARNET_GetTarnNodeID());
    EXPECT_EQ(43u, GARNET_GetADUNodeID());
    EXPECT_EQ(44u, GARNET_GetEMapNodeID());
}

TEST_F(ManagerTest, ChannelByIndex)
{
    Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100, "D")});
    // The indexes leave a gap at 1 and 2. The lookup has to match the stored index, not the
    // position in a list: index 3 finds 104 although that is only the second channel. Index 2 and
    // the unknown device 555 both give 0.
    Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 0, 101, "C0"),
                                                      Channel(100, 3, 104, "C3")});
    EXPECT_EQ(104u, GARNET_GetChannelID(100, 3));
    EXPECT_EQ(101u, GARNET_GetChannelID(100, 0));
    EXPECT_EQ(0u, GARNET_GetChannelID(100, 2));
    EXPECT_EQ(0u, GARNET_GetChannelID(555, 3));
}

TEST_F(ManagerTest, NodeConfigItemIds)
{
    // These are the same 17 items that the full export in the listing test writes; a new item kind
    // belongs in both places.
    const unsigned int served[] = {513, 514, 515, 516, 517, 518, 521, 522, 524,
                                   525, 526, 527, 769, 770, 771, 1537, 1538};
    // Most of these sit right beside a served id or in a hole between two, such as 519, 520 and
    // 523, so a plain range check from 513 to 527 would fail here.
    const unsigned int other[] = {0, 512, 519, 520, 523, 528, 768, 772, 1281, 1282, 1539, 131073};
    for (unsigned int id : served)
        EXPECT_TRUE(GARNET_IsNodeCfgID(id)) << id;
    for (unsigned int id : other)
        EXPECT_FALSE(GARNET_IsNodeCfgID(id)) << id;
}

TEST_F(ManagerTest, ClearEmptiesEverythingQuietly)
{
    Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100, "D")});
    Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(100, 1, 101, "C")});
    Apply(526, ADD, std::vector<_ncfg_device_sensor_info>{Sensor(100, 1, 102, "S")});
    Apply(516, ADD, std::vector<_ncfg_transfer_info>{Transfer(30)});
    Apply(524, ADD, std::vector<_ncfg_area_info>{Area(1, "A")});
    Apply(515, ADD, std::vector<_ncfg_storage_info>{Storage(20)});
    Apply(521, ADD, std::vector<_ncfg_disptch_device_info>{Link(100, 30)});
    Apply(525, ADD, std::vector<_ncfg_disptch_device_info>{Link(100, 1), Link(101, 1)});
    Apply(522, ADD, std::vector<_ncfg_channel_storage_info>{Assign(101, 20, 1)});
    Apply(518, ADD, std::vector<_ncfg_id_map_info>{{1, 2, 3}});
    // Watching begins once the tree is full, so the calls looked at below are those made during
    // the clear. The nodes are tied together by server, area and storage links, and taking those
    // apart must not reach the observer either.
    Watch();
    GARNET_ClearNodeInfo();
    EXPECT_TRUE(observer.calls.empty());
    CConfigPack pack;
    GARNET_GetAllNodeInfo(pack);
    EXPECT_EQ("", Describe(pack));
    CAllNodeIterator all;
    EXPECT_FALSE(all.HasNext());
}

TEST_F(ManagerTest, QuitReportsNodesStillHeldAndStartsOver)
{
    Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100, "D")});
    // The iterator lives on the heap so that it can outlast the quit and be deleted by hand
    // afterwards. Until then it keeps device 100 alive.
    COneNodeIterator* held = new COneNodeIterator(100);
    ::testing::internal::CaptureStdout();
    GARNET_Quit();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    size_t count = 0;
    // Counts how often the class name occurs in the captured output. One hit is expected, for the
    // single node the iterator still holds.
    for (size_t at = printed.find("LocalNode"); at != std::string::npos;
         at = printed.find("LocalNode", at + 1))
        ++count;
    EXPECT_EQ(1u, count) << printed;
    char name[64];
    // The held node must stay usable after its manager has gone.
    EXPECT_TRUE(held->GetNode()->GetNodeName(name, sizeof(name)));
    delete held;

    // Calls after quit work on a new, empty manager.
    CConfigPack pack;
    EXPECT_EQ(1, GARNET_GetAllNodeInfo(pack));
    EXPECT_EQ("", Describe(pack));
    Apply(524, ADD, std::vector<_ncfg_area_info>{Area(1, "A")});
    COneNodeIterator area(1);
    EXPECT_NE(nullptr, area.GetNode());
}

// The first calls after a quit may come from several threads at once (the device SDK walks
// the tree while the program applies its first pack): every one of them reaches the same
// manager, so no update is lost and no node is left behind in a manager nobody holds.
TEST_F(ManagerTest, FirstCallsFromManyThreadsShareOneManager)
{
    const int kThreads = 8;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE(round);
        // The quit also drops the devices of the round before. The ids repeat in every round, so
        // leftovers would hide a lost update.
        GARNET_Quit(); // no manager until the next call
        // Works as a starting gate: each thread counts itself in and yields until all 8 have
        // arrived, which makes their first calls fall close together.
        std::atomic<int> ready(0);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The loop variable t is captured by value because it changes while the threads run;
            // ready can be shared by reference since the threads are joined before it goes out of
            // scope.
            threads.emplace_back([&ready, t] {
                ++ready;
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                // Even threads add devices 100, 102, 104 and 106, odd ones only walk the tree.
                if (t % 2 == 0)
                    Apply(513, ADD, std::vector<_ncfg_device_info>{Device(100 + t, "D")});
                else
                    CAllNodeIterator walk; // what the SDK's connection thread does
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        int devices = 0;
        for (CPUIterator all; all.HasNext(); all.GetNext())
            ++devices;
        // Four devices under four different ids must be there. A smaller number means that an
        // update went into a second manager.
        EXPECT_EQ(kThreads / 2, devices);
    }
}

// Readers on other threads see whole packs while updates come in.
TEST_F(ManagerTest, ReadersRunBesideUpdates)
{
    std::atomic<bool> stop(false);
    std::atomic<int> torn(0);
    std::thread reader([&] {
        while (!stop) {
            // A new iterator in each pass takes a fresh look at device 100, whatever the writer is
            // doing at that moment.
            CDevCHIterator channels(100);
            int n = 0;
            while (channels.HasNext()) {
                char name[64];
                channels.GetNext()->GetNodeFullName(name, sizeof(name));
                ++n;
            }
            // Zero channels is a valid view, before an update or after a clear, and four is a
            // complete one. One, two or three would mean the reader saw a pack half applied.
            if (n != 0 && n != 4)
                ++torn;
        }
    });
    for (int round = 0; round < 200; ++round) {
        CConfigPack pack;
        AddBlock(pack, 513, ADD, std::vector<_ncfg_device_info>{Device(100, "D")});
        std::vector<_ncfg_device_ch_info> channels;
        for (tuint32 i = 0; i < 4; ++i)
            channels.push_back(Channel(100, i, 101 + i, "C"));
        // All four channels travel in the same pack as their device, so one update call has to
        // make them visible together.
        AddBlock(pack, 514, ADD, channels);
        GARNET_UpdateNodeInfo(&pack);
        GARNET_ClearNodeInfo();
    }
    // The reader loops until this flag is set, so it has to come before the join.
    stop = true;
    reader.join();
    EXPECT_EQ(0, torn.load());
}

} // namespace
