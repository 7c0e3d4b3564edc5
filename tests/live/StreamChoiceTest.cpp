// Which stream a cell requests, the stream menu's entries and the stream tried after a refusal.
#include "CCfgItemFactory_MC.h"
#include "CAppHelper.h"
#include "CConfigPack.h"
#include "CLocalConfigManager.h"
#include "CNodeStreamHelper.h"
#include "LiveTestSupport.h"
#include "LocalCfgStruct.h"
#include "Lexa.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace live_test;

namespace {

// The first two entries carry a role word after the rate and the third has none, which leads to
// both a different choice in a split grid and different menu texts than for kThree, whose sizes
// are the same.
const char kThreeMain[] = "<ITEM RES=\"1920x1080\" RATE=\"25 MAINSTREAM\"/>"
                          "<ITEM RES=\"704x576\" RATE=\"25 SUBSTREAM\"/>"
                          "<ITEM RES=\"352x288\" RATE=\"25\"/>";
const char kThree[] = "<ITEM RES=\"1920x1080\" RATE=\"25\"/>"
                      "<ITEM RES=\"704x576\" RATE=\"25\"/>"
                      "<ITEM RES=\"352x288\" RATE=\"25\"/>";
const char kOne[] = "<ITEM RES=\"1920x1080\" RATE=\"25\"/>";
// The second entry differs from the first in height only, so a 1000 x 700 cell, which 1920x720
// would cover, still gets stream 1.
const char kSameWidth[] = "<ITEM RES=\"1920x1080\" RATE=\"25\"/>"
                          "<ITEM RES=\"1920x720\" RATE=\"25\"/>"
                          "<ITEM RES=\"704x576\" RATE=\"25\"/>";
const char kSix[] = "<ITEM RES=\"1080P\" RATE=\"25\"/><ITEM RES=\"UXVGA\" RATE=\"25\"/>"
                    "<ITEM RES=\"XVGA\" RATE=\"25\"/><ITEM RES=\"1024x768\" RATE=\"25\"/>"
                    "<ITEM RES=\"800x600\" RATE=\"25\"/><ITEM RES=\"VGA\" RATE=\"25\"/>";
// The middle size is no number pair. The third entry would cover a 300 x 200 cell but lies behind
// it, so the choice stays at stream 1.
const char kUnreadable[] = "<ITEM RES=\"1920x1080\" RATE=\"25\"/><ITEM RES=\"big\" RATE=\"25\"/>"
                           "<ITEM RES=\"352x288\" RATE=\"25\"/>";

// Each test gets a device tree with one recorder per stream list and a local configuration of its
// own. The stream choice depends on both, so SetUp builds them and TearDown takes them down in
// reverse order.
class StreamChoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Application();
        ASSERT_TRUE(m_dir.isValid());
        CAppHelper::SetApplicationDir(m_dir.path());
        ASSERT_EQ(0, CLocalConfigManager::GetInstance()->Initial(&m_factory));
        // The position in this array fixes the node id: the first list belongs to device 100, the
        // seventh to device 700. The case tables count on this order, so a new list belongs at the
        // end.
        const char* streams[] = {kThreeMain, kThree, kOne, kSameWidth, "", kSix, kUnreadable};
        std::vector<Recorder> recorders;
        for (size_t i = 0; i < sizeof(streams) / sizeof(streams[0]); ++i) {
            Recorder r;
            r.nodeID = 100 * static_cast<unsigned int>(i + 1);
            r.streams = streams[i];
            recorders.push_back(r);
        }
        ASSERT_TRUE(m_rig.LoadTree(recorders));
        // The menu test compares with texts such as "Main Stream", which depend on the language
        // loaded here.
        ASSERT_TRUE(LANGUAGE_SRC_Initial(QV_APP_DIR, 0x0409));
    }
    void TearDown() override
    {
        LANGUAGE_SRC_Quit();
        m_rig.Shutdown();
        CLocalConfigManager::GetInstance()->Quit();
        CSingleton<CLocalConfigManager>::ReleaseInstance();
        CAppHelper::SetApplicationDir(QString());
    }
    // The stream number configured for a device (0: none).
    void Configure(unsigned int device, int stream)
    {
        CConfigPack pack;
        const std::list<_tagDevice_Stream_Info> records{{device, stream}};
        // The record is sent in either case; a stream of 0 turns the operation into a delete, so
        // that the device is left without a setting.
        pack.AddListItemInfo(records, 0x2000A,
                             stream ? CONFIGPACK_STRUCT::OPERATOR_ADD
                                    : CONFIGPACK_STRUCT::OPERATOR_DELETE,
                             0u);
        CLocalConfigManager::GetInstance()->Update(&pack);
    }
    // Recorder 3 is node 300 and its first channel is 301.
    static unsigned int Channel(int recorder) { return 100u * recorder + 1; }

    // Declared first and so destroyed last: the directory outlives the factory and the rig.
    QTemporaryDir m_dir;
    CCfgItemFactory_MC m_factory;
    CLiveRig m_rig;
};

TEST_F(StreamChoiceTest, TheStreamOfACellComesFromItsSizeTheSplitAndTheDevicesSetting)
{
    struct Case {
        const char* name;
        int recorder; // 1-based, in the order of SetUp
        int width, height, cells;
        int configured; // 0: none
        int expected;
    };
    // Streams are numbered from 1, and 0 means there is none. With several streams the higher of
    // the fitting and the configured number wins: a 300 x 200 cell of recorder 2 fits stream 3, so
    // a setting of 2 changes nothing, while an 800 x 600 cell fits stream 1 and the same setting
    // moves it to 2. A single stream is requested as 2 whatever is configured.
    const Case cases[] = {
        {"main stream first, split grid", 1, 400, 300, 4, 0, 2},
        {"main stream first, big cell of a split grid", 1, 1900, 1000, 4, 0, 2},
        {"main stream first, alone", 1, 800, 600, 1, 0, 1},
        {"alone, configured higher", 1, 800, 600, 1, 3, 3},
        {"smallest that covers", 2, 300, 200, 9, 0, 3},
        {"covered by the second", 2, 700, 500, 4, 0, 2},
        {"configured lower than the fit", 2, 300, 200, 9, 2, 3},
        {"configured higher than the fit", 2, 800, 600, 1, 2, 2},
        {"cell larger than every stream", 2, 4000, 3000, 1, 0, 1},
        {"one stream", 3, 100, 100, 1, 0, 2},
        {"one stream, configured", 3, 100, 100, 16, 4, 2},
        {"same width passed over", 4, 300, 200, 4, 0, 3},
        {"same width, no smaller stream covers", 4, 1000, 700, 4, 0, 1},
        {"no stream", 5, 300, 200, 4, 0, 0},
        {"six streams: at most the fourth by size", 6, 320, 240, 1, 0, 4},
        {"six streams: the fourth", 6, 1000, 700, 1, 0, 4},
        {"six streams: the third", 6, 1100, 900, 1, 0, 3},
        {"a size that cannot be read ends the walk", 7, 300, 200, 4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned int device = 100u * c.recorder;
        Configure(device, c.configured);
        // Created after Configure, so the setting is in place before the helper can look at it.
        CNodeStreamHelper helper(Channel(c.recorder));
        EXPECT_EQ(c.expected, helper.GetSteamType(c.width, c.height, c.cells));
        // Several cases share a recorder, so a setting left behind would change the next one. The
        // check above is an EXPECT, so this also runs after a mismatch.
        Configure(device, 0);
    }
}

TEST_F(StreamChoiceTest, TheMenuNamesMainAndSubStreams)
{
    // The stream number to request, with the text shown for it.
    typedef std::list<std::pair<int, QString>> Entries;
    struct Case {
        const char* name;
        unsigned int node;
        Entries expected;
    };
    // An entry without a role word shows its position, size and rate. For a single stream the two
    // numbers differ: the text begins with 1 while the entry requests stream 2.
    const Case cases[] = {
        {"three streams", Channel(1),
         {{1, QStringLiteral("Main Stream")},
          {2, QStringLiteral("Sub Stream")},
          {3, QStringLiteral("3 352x288 25fps")}}},
        {"one stream is the second", Channel(3), {{2, QStringLiteral("1 1920x1080 25fps")}}},
        {"no stream", Channel(5), {}},
        {"not a channel", 100, {}},
        {"unknown node", 4242, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries entries;
        CNodeStreamHelper(c.node).GetStreamStr(entries);
        EXPECT_EQ(c.expected, entries);
    }
}

TEST(StreamChoiceNextTest, TheStreamAfterARefusedOne)
{
    // Pairs of the refused stream and the one to try next. The number goes up by one until 5,
    // where it stays; values outside 1 to 5 come back unchanged, and nothing leads back to stream
    // 1.
    const int table[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 5}, {6, 6}, {-1, -1}};
    for (const auto& row : table)
        EXPECT_EQ(row[1], CNodeStreamHelper::GetNextStreamType(row[0])) << row[0];
}

} // namespace
