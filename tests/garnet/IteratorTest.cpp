// Node iterators: selections, hand-out order and snapshot lifetime.
#include "GarnetTestSupport.h"

using namespace garnet_test;

namespace
{

// Areas 1 (top) holding area 2 and device 10 (channels 11, 12; sensor 13), area 3 (top,
// empty), area 4 under area 2; storage 20 recording channel 11; transfer servers 30 (type 8,
// reaching device 10) and 31 (type 7); other server 40.
class IteratorTest : public GarnetTest
{
protected:
    void SetUp() override
    {
        // Has to come first: it starts the manager that the Apply calls below feed.
        GarnetTest::SetUp();
        Apply(524, ADD, std::vector<_ncfg_area_info>{Area(1, "A1"), Area(2, "A2"), Area(3, "A3"),
                                                     Area(4, "A4")});
        Apply(513, ADD, std::vector<_ncfg_device_info>{Device(10, "D")});
        Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(10, 1, 11, "C1"),
                                                          Channel(10, 2, 12, "C2")});
        Apply(526, ADD, std::vector<_ncfg_device_sensor_info>{Sensor(10, 1, 13, "S", 0)});
        Apply(515, ADD, std::vector<_ncfg_storage_info>{Storage(20)});
        Apply(516, ADD, std::vector<_ncfg_transfer_info>{Transfer(30, 8), Transfer(31, 7)});
        Apply(517, ADD, std::vector<_ncfg_other_server_info>{Other(40)});
        // Links follow the nodes they name, because a link to an unknown node is skipped.
        Apply(525, ADD, std::vector<_ncfg_disptch_device_info>{Link(2, 1), Link(10, 1), Link(4, 2)});
        // Channel 12 gets no storage server, which leaves the unrecorded-channel selection
        // something to find.
        Apply(522, ADD, std::vector<_ncfg_channel_storage_info>{Assign(11, 20, 1)});
        Apply(521, ADD, std::vector<_ncfg_disptch_device_info>{Link(10, 30)});
    }
};

// ids is a function and not a finished string, so the iterator is built when its row is checked
// and not while the table is set up.
struct Selection
{
    const char* name;
    std::function<std::string()> ids;
    std::string expected;
};

// Makes a function that builds a new iterator from copies of the arguments at each call and lists
// its ids. The iterator type is named by the caller, the argument types are deduced.
template <typename It, typename... Args>
std::function<std::string()> Walk(Args... args)
{
    return [=] {
        // With no arguments this still declares an object and not a function, since an empty pack
        // does not change how the line is parsed. That is how the default-constructed walks over
        // every top area work.
        It it(args...);
        return Ids(it);
    };
}

TEST_F(IteratorTest, SelectionsAndOrder)
{
    // NLR hands out a parent before what is below it, LRN after it, and both visit sub-areas
    // before devices. From area 1 that gives 1, then 2 with 4, then 10 with 11 and 12; LRN gives
    // 4,2,11,12,10,1. The sensor walks leave out the channels, and sensor 13 is not listed below
    // device 10 either. The full listing is not in id order: it starts with the servers and ends
    // with the areas.
    const Selection cases[] = {
        {"one node", Walk<COneNodeIterator>(12u), "12"},
        {"all devices", Walk<COneTypeIterator>(0x101u), "10"},
        {"device type", Walk<COneTypeIterator>(0x102u), "10"},
        {"other device type", Walk<COneTypeIterator>(0x103u), ""},
        {"sensors", Walk<COneTypeIterator>(0x302u), "13"},
        {"other alarm-input type", Walk<COneTypeIterator>(0x301u), ""},
        {"channels", Walk<COneTypeIterator>(0x81u), "11,12"},
        {"areas", Walk<COneTypeIterator>(0x82u), "1,2,3,4"},
        {"root server type", Walk<COneTypeIterator>(7u), "31"},
        {"unknown type", Walk<COneTypeIterator>(0x999u), ""},
        {"PU", Walk<CPUIterator>(), "10"},
        {"MSU", Walk<CMSUIterator>(), "20"},
        {"MDU only type 8", Walk<CMDUIterator>(), "30"},
        {"device channels", Walk<CDevCHIterator>(10u), "11,12"},
        {"device sensors", Walk<CDevSensorIterator>(10u), "13"},
        {"storage channels", Walk<CMSUCHIterator>(20u), "11"},
        {"transfer devices", Walk<CMDUDevIterator>(30u), "10"},
        {"transfer devices and channels", Walk<CMDUDevChIterator>(30u), "30,10,11,12"},
        {"transfer without devices", Walk<CMDUDevChIterator>(31u), "31"},
        {"all nodes", Walk<CAllNodeIterator>(), "40,20,30,31,10,11,12,13,1,2,3,4"},
        {"unrecorded channels", Walk<CNoUsedCHIteratorList>(), "12"},
        {"disabled sensors", Walk<CNoUsedSensorIteratorList>(), "13"},
        {"NLR from area 1", Walk<CAreaTreeNLRIterator>(1u), "1,2,4,10,11,12"},
        {"LRN from area 1", Walk<CAreaTreeLRNIterator>(1u), "4,2,11,12,10,1"},
        {"NLR of every top area", Walk<CAreaTreeNLRIterator>(), "1,2,4,10,11,12,3"},
        {"LRN of every top area", Walk<CAreaTreeLRNIterator>(), "4,2,11,12,10,1,3"},
        {"NLR from a device", Walk<CAreaTreeNLRIterator>(10u), "10,11,12"},
        {"NLR from a channel", Walk<CAreaTreeNLRIterator>(11u), "11"},
        {"sensor NLR", Walk<CSensorAreaTreeNLRIterator>(1u), "1,2,4,10"},
        {"sensor LRN", Walk<CSensorAreaTreeLRNIterator>(), "4,2,10,1,3"},
        {"sensor tree from a sensor", Walk<CSensorAreaTreeNLRIterator>(13u), "13"},
        {"MDU area tree", Walk<CMDUAreaTreeNLRIterator>(1u), ""},
        {"MDU area tree LRN", Walk<CMDUAreaTreeLRNIterator>(1u), ""},
        {"MSU area tree", Walk<CMSUAreaTreeNLRIterator>(1u), ""},
        {"MSU area tree LRN", Walk<CMSUAreaTreeLRNIterator>(1u), ""},
    };
    for (const Selection& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.ids());
    }
}

// An empty result comes in two kinds. An unknown id sets the last error to 0x2000000B, while
// asking an existing node for something its kind does not have leaves it at 0. The sensor tree
// started from a channel belongs to the first kind although node 11 exists.
TEST_F(IteratorTest, UnknownIdsAndWrongKinds)
{
    struct Case
    {
        const char* name;
        std::function<std::string()> ids;
        long lastError;
    };
    const Case cases[] = {
        {"one node", Walk<COneNodeIterator>(999u), 0x2000000B},
        {"device channels", Walk<CDevCHIterator>(999u), 0x2000000B},
        {"device sensors", Walk<CDevSensorIterator>(999u), 0x2000000B},
        {"storage channels", Walk<CMSUCHIterator>(999u), 0x2000000B},
        {"transfer devices", Walk<CMDUDevIterator>(999u), 0x2000000B},
        {"area tree", Walk<CAreaTreeNLRIterator>(999u), 0x2000000B},
        {"sensor tree from a channel", Walk<CSensorAreaTreeLRNIterator>(11u), 0x2000000B},
        {"channels of a channel", Walk<CDevCHIterator>(11u), 0},
        {"channels of a storage server", Walk<CMSUCHIterator>(10u), 0},
        {"devices of a root server", Walk<CMDUDevIterator>(31u), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last error outlives a row, so without this reset the rows that expect 0 would read
        // the value left by an earlier one.
        CSysHelper::SetLastError(0);
        EXPECT_EQ("", c.ids());
        EXPECT_EQ(c.lastError, CSysHelper::GetLastError());
    }
}

// GetNode and the conversion to a pointer look at the node without moving on; GetNext hands it out
// and steps past it. After that the iterator reports nothing, and a further GetNext gives null.
TEST_F(IteratorTest, OneNodeCursor)
{
    COneNodeIterator it(10);
    CLocalNode* node = it.GetNode();
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(node, it.GetNode());
    EXPECT_EQ(node, static_cast<CLocalNode*>(it));
    EXPECT_TRUE(it.HasNext());
    EXPECT_EQ(node, it.GetNext());
    EXPECT_EQ(nullptr, it.GetNode());
    EXPECT_FALSE(it.HasNext());
    EXPECT_EQ(nullptr, it.GetNext());
}

// A snapshot keeps its nodes readable after the tree dropped them and changes with nothing.
TEST_F(IteratorTest, SnapshotOutlivesTheTree)
{
    // Built before the changes below, so it has already taken channels 11 and 12.
    CDevCHIterator channels(10);
    Apply(514, DEL, std::vector<_ncfg_device_ch_info>{Channel(10, 1, 11, "C1")});
    GARNET_ClearNodeInfo();
    // Names the same device 10, so it would turn up in the list if the iterator looked at the tree
    // again.
    Apply(514, ADD, std::vector<_ncfg_device_ch_info>{Channel(10, 3, 15, "C3")});
    std::vector<std::string> names;
    while (channels.HasNext()) {
        // The names are read, and not just the ids, to show that the content of the dropped nodes
        // is still there.
        char name[64];
        channels.GetNext()->GetNodeName(name, sizeof(name));
        names.push_back(name);
    }
    EXPECT_EQ((std::vector<std::string>{"C1", "C2"}), names);
    // A new iterator looks in the cleared tree and no longer finds channel 11.
    COneNodeIterator gone(11);
    EXPECT_EQ(nullptr, gone.GetNode());
}

} // namespace
