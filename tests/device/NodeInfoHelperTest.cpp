// Capabilities of channels and devices from the "nofunc", "AUDIO" and "PTZEnable" elements of
// their stream information texts.
#include "DeviceTestSupport.h"

#include "device/NodeInfoHelper.h"

#include <string>
#include <vector>

using namespace device_test;

namespace {

typedef signed char (CNodeInfoHelper::*Query)();

// The order of the rows fixes the digit positions in the expected strings: "l" is the first digit,
// "pp" the fourth, "v" the twelfth. Moving a row shifts the digits of the channel test, and a new
// row also lengthens the strings of the missing-node test.
const struct
{
    const char* name;
    Query query;
} kChannelQueries[] = {
    {"l video loss", &CNodeInfoHelper::SupportFunVideoLoss},
    {"m motion", &CNodeInfoHelper::SupportFunMotion},
    {"p PTZ", &CNodeInfoHelper::SupportFunPTZ},
    {"pp PTZ protocol", &CNodeInfoHelper::SupportFunPTZProtocol},
    {"r record", &CNodeInfoHelper::SupportFunRecord},
    {"e encoding", &CNodeInfoHelper::SupportFunEncodeInfoCfg},
    {"c cruise", &CNodeInfoHelper::SupportFunCruiseLine},
    {"z preset", &CNodeInfoHelper::SupportFunPresetPoint},
    {"t track", &CNodeInfoHelper::SupportFunPTZTrajectory},
    {"w other PTZ", &CNodeInfoHelper::SupportFunPTZOther},
    {"s colour", &CNodeInfoHelper::SuppotrFunColorRegulate},
    {"v stream to file", &CNodeInfoHelper::SupportStreamToFile},
};

// Read by position as well: "s" is the first digit, "l" the fourth, "m" the ninth. Some letters
// also occur in the channel table but lead to other queries here.
const struct
{
    const char* name;
    Query query;
} kDeviceQueries[] = {
    {"s sensors", &CNodeInfoHelper::SupportFunSensorAlarmIn},
    {"d disks", &CNodeInfoHelper::SupportFunDisk},
    {"o alarm out", &CNodeInfoHelper::SupportFunAlarmOut},
    {"l log", &CNodeInfoHelper::SupportFunLogQuery},
    {"e abnormal", &CNodeInfoHelper::SupportFunAbnormalAlarm},
    {"t talk", &CNodeInfoHelper::SupportFunTalkback},
    {"u users", &CNodeInfoHelper::SupportFunUserManager},
    {"n DDNS", &CNodeInfoHelper::SupportFunDDNS},
    {"m e-mail", &CNodeInfoHelper::SupportFunEMail},
};

// The answers of every query of the table, as "1" and "0".
template <typename Table>
std::string Answers(unsigned int nodeID, const Table& table)
{
    // A new helper per call is needed because a helper keeps the result of its first parse; one
    // reused across cases would go on answering from the first text.
    CNodeInfoHelper helper(nodeID);
    std::string out;
    // A nonzero answer becomes '1' whatever its value, so the strings tell supported from
    // unsupported and not the exact number returned.
    for (const auto& q : table)
        out += (helper.*q.query)() ? '1' : '0';
    return out;
}

class NodeInfoHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Device = m_Tree.AddDevice(DeviceSpec(), 0);
        // The tests index channels[0] and channels[1]; a fatal failure here keeps the test body
        // from running on a shorter list.
        ASSERT_EQ(2u, m_Device.channels.size());
    }

    CNodeTree m_Tree;
    Device m_Device;
};

} // namespace

TEST_F(NodeInfoHelperTest, ChannelTokensClearExactlyTheirOwnQuery)
{
    const unsigned int channel = m_Device.channels[0];
    // Tokens are matched whole: "p:" clears the third digit alone and "pp:" the fourth alone,
    // while "p:pp:c:" clears the third, fourth and seventh. An empty text or an empty element
    // leaves all twelve set.
    const struct
    {
        const char* text;
        const char* answers; // in the order of the channel queries
    } cases[] = {
        {"", "111111111111"},
        {"<ITEM RES=\"352x288\" RATE=\"25\"/>", "111111111111"},
        {"<nofunc></nofunc>", "111111111111"},
        {"<nofunc>p:pp:c:</nofunc>", "110011011111"},
        {"<nofunc>pp:</nofunc>", "111011111111"},
        {"<nofunc>p:</nofunc>", "110111111111"},
        {"<nofunc>l:m:p:pp:r:e:c:z:t:w:s:v:</nofunc>", "000000000000"},
        // Case counts, unknown and device-only tokens clear nothing.
        {"<nofunc>P:L:x:mi:3:</nofunc>", "111111111111"},
        // The last token without its ':' still counts.
        {"<nofunc>r:v</nofunc>", "111101111110"},
        // Next to other top-level elements.
        {"<ITEM RES=\"D1\"/><AUDIO>1</AUDIO><nofunc>m:</nofunc>", "101111111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_Tree.SetStreamInfo(channel, c.text);
        EXPECT_EQ(c.answers, Answers(channel, kChannelQueries));
    }
}

TEST_F(NodeInfoHelperTest, DeviceTokensMeanOtherFunctionsThanTheSameChannelTokens)
{
    // "o:d:" clears the second and third digits although the table has "d" before "o", so the
    // order of tokens in the text does not matter. In the last row "w" and "r", which a channel
    // knows, clear nothing here, and "mi" or "ma" is not taken for "m".
    const struct
    {
        const char* text;
        const char* answers; // in the order of the device queries
    } cases[] = {
        {"", "111111111"},
        {"<nofunc>o:d:</nofunc>", "100111111"},
        {"<nofunc>l:m:</nofunc>", "111011110"},
        {"<nofunc>s:d:o:l:e:t:u:n:m:</nofunc>", "000000000"},
        {"<nofunc>w:3:r:a:mi:ma:mt:mm:ms:mg:</nofunc>", "111111111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_Tree.SetStreamInfo(m_Device.id, c.text);
        EXPECT_EQ(c.answers, Answers(m_Device.id, kDeviceQueries));
    }
}

TEST_F(NodeInfoHelperTest, TheFirstQueryParsesOnceForTheLifeOfTheObject)
{
    const unsigned int channel = m_Device.channels[0];
    m_Tree.SetStreamInfo(channel, "<nofunc>p:</nofunc>");
    CNodeInfoHelper helper(channel);
    EXPECT_EQ(0, helper.SupportFunPTZ());
    // Emptying the stored text does not reach this helper, which goes on answering 0 from its
    // first parse; the fresh helper below reads the empty text and answers 1.
    m_Tree.SetStreamInfo(channel, "");
    EXPECT_EQ(0, helper.SupportFunPTZ());
    EXPECT_EQ(1, CNodeInfoHelper(channel).SupportFunPTZ());
    helper.SetAllChannelFlagState(1);
    EXPECT_EQ(1, helper.SupportFunPTZ());
}

TEST_F(NodeInfoHelperTest, MissingNodesAndNodesOfTheOtherKindOfferNothing)
{
    const unsigned int channel = m_Device.channels[0];
    // A missing node is not the same as an empty text: an empty text offers everything, an id
    // without a node offers nothing.
    EXPECT_EQ("000000000000", Answers(0, kChannelQueries));
    EXPECT_EQ("000000000", Answers(0, kDeviceQueries));
    EXPECT_EQ("000000000000", Answers(987654, kChannelQueries));
    EXPECT_EQ("000000000000", Answers(m_Device.id, kChannelQueries));
    EXPECT_EQ("000000000", Answers(channel, kDeviceQueries));
    EXPECT_FALSE(CNodeInfoHelper(channel).InitDeviceSupprotFun());
    EXPECT_TRUE(CNodeInfoHelper(channel).InitChannelSupprotFun());
    EXPECT_FALSE(CNodeInfoHelper(0).SupportMultiChPlay());
    EXPECT_EQ(0, CNodeInfoHelper(0).SupportAudioCtrl());
}

TEST_F(NodeInfoHelperTest, AudioAndPtzValuesAreReadAnewFromAChannel)
{
    const unsigned int channel = m_Device.channels[1];
    // A missing element reads as 0. "2x" gives 2 because the digits in front count, "abc" gives 0,
    // and 257 is 256 + 1, of which a signed char keeps 1.
    const struct
    {
        const char* text;
        signed char audio;
        signed char ptz;
    } cases[] = {
        {"<AUDIO>1</AUDIO><PTZEnable>1</PTZEnable>", 1, 1},
        {"<AUDIO>0</AUDIO>", 0, 0},
        {"<nofunc>p:</nofunc>", 0, 0},
        {"<PTZEnable>2x</PTZEnable><AUDIO>abc</AUDIO>", 0, 2},
        {"<AUDIO>257</AUDIO>", 1, 0}, // the low 8 bits
    };
    // One helper serves all cases: these two values follow the stored text on each call, unlike
    // the flags from "nofunc".
    CNodeInfoHelper helper(channel);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_Tree.SetStreamInfo(channel, c.text);
        EXPECT_EQ(c.audio, helper.SupportAudioCtrl());
        EXPECT_EQ(c.ptz, helper.SupportPTZCtrl());
    }
    m_Tree.SetStreamInfo(m_Device.id, "<AUDIO>1</AUDIO>");
    EXPECT_EQ(0, CNodeInfoHelper(m_Device.id).SupportAudioCtrl());
}

TEST_F(NodeInfoHelperTest, SeveralChannelsPlayTogetherOnlyOnTheMakersDvrs)
{
    const struct
    {
        unsigned int type;
        bool together;
    } cases[] = {{kObelDVR, true}, {kObelMobileDVR, true}, {kObelIPC, false},
                 {kTarnNVR, false}, {kHikvisionDVR, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        DeviceSpec spec;
        spec.type = c.type;
        spec.name = "Device " + std::to_string(c.type);
        const Device device = m_Tree.AddDevice(spec, 0);
        ASSERT_FALSE(device.channels.empty());
        // The helper is given a channel id, yet the answer follows the type of the device that
        // owns the channel.
        EXPECT_EQ(c.together, CNodeInfoHelper(device.channels[0]).SupportMultiChPlay());
    }
}
