// Command processors: their registration, and the device notices they turn into observer
// calls (from unit payloads and from the simulator).
#include "ConnectedDevice.h"

#include "CAppStreamCtrl.h"
#include "CCmdProcRequestUpdateDevChName.h"
#include "CCmdProcRequestUpdateDevChStreamInfo.h"
#include "CNetFactory.h"
#include "Courier.h"
#include "Garnet.h"
#include "Pylon.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <map>
#include <mutex>
#include <tuple>
#include <typeinfo>
#include <vector>

using namespace pylontest;

namespace {

// What one call of the registration callback reported. Recorder fills one per call and the
// registration test compares them by position, so the order in the vector is part of what is
// tested.
struct Registration
{
    unsigned int type;
    tuint32 command;
    std::string processor;
    signed char flag;
};
// Recorder is a plain function without a context parameter, so its results go through this global;
// the test clears it before registering.
std::vector<Registration> g_registrations;

// Keeps copied values only, never the prototype pointer; the clone is owned here and freed on
// return. The checks are EXPECT because gtest's ASSERT macros need a function that returns void.
bool Recorder(unsigned int type, signed char, CCmdProcObject* prototype)
{
    // The clone is what the transport keeps: it must be of the same class and id.
    std::unique_ptr<CCmdProcObject> clone(prototype->Clone());
    // typeid on the dereferenced pointers compares the dynamic classes, so a derived class that
    // inherits its parent's Clone is caught here.
    EXPECT_EQ(typeid(*prototype), typeid(*clone));
    EXPECT_EQ(prototype->GetCommandID(), clone->GetCommandID());
    g_registrations.push_back(Registration{type, prototype->GetCommandID(),
                                           typeid(*prototype).name(), prototype->GetBaseFlag()});
    return true;
}

TEST(CommandProcessors, RegistrationCountAndOrder)
{
    g_registrations.clear();
    CNetFactory().RegistCmdProcObject(&Recorder);
    // Seven types times 39 commands make 273 entries. This has to be an ASSERT: the loops below
    // index the arrays and the first 39 entries on the strength of that count.
    ASSERT_EQ(7u * 39u, g_registrations.size());
    const tuint32 order[39]
        = {0x10001, 0x20001, 0x30001, 0x803,   0x807, 0x804, 0x805, 0x80B, 0x80C, 0x809,
           0x80A,   0x20002, 0x10002, 0x30002, 0x903, 0x904, 0x90F, 0x915, 0x101, 0x501,
           0x502,   0xA01,   0xA04,   0x808,   0x801, 0xB02, 0xB01, 0x913, 0x914, 0xD01,
           0xD02,   0xB03,   0xB04,   0x701,   0x702, 0x703, 0x704, 0x403, 0x90D};
    const unsigned int types[7] = {258, 259, 260, 261, 262, 263, 265};
    for (size_t i = 0; i < g_registrations.size(); ++i) {
        SCOPED_TRACE(i);
        // The entries lie in blocks of 39, one block per type: i / 39 picks the type and i % 39
        // the place in the block. Entry 40, for example, must be type 259 with command 0x20001.
        EXPECT_EQ(types[i / 39], g_registrations[i].type);
        EXPECT_EQ(order[i % 39], g_registrations[i].command);
        // Every type registers the same classes with the same flags.
        EXPECT_EQ(g_registrations[i % 39].processor, g_registrations[i].processor);
        EXPECT_EQ(g_registrations[i % 39].flag, g_registrations[i].flag);
    }
    // A sample, not the full table: commands missing here are skipped below. Two commands may
    // share a class, as 0x807 and 0x804 do.
    const std::map<tuint32, std::pair<std::string, signed char>> expected = {
        {0x10001, {"CCmdProcLiveStreamObelDevice", 0}},
        {0x807, {"CCmdProcFileStreamStopObelDevice", 1}},
        {0x804, {"CCmdProcFileStreamStopObelDevice", 1}},
        {0x80B, {"CCmdProcTaskIndexObelDevice", 0}},
        {0x10002, {"CCmdProcTaskCompleteObelDevice", 0}},
        {0x101, {"CLoginCmdProcObelDevice", 1}},
        {0xA04, {"CCmdProcStateDevRec_Device", 0}},
        {0x913, {"CCmdProcColorSetObelDevice", 0}},
        {0x703, {"CCmdProcTalkbackBeginObelDevice", 1}},
        {0x90D, {"CCmdProcRequestGetDevDiskInfo", 1}},
    };
    for (size_t i = 0; i < 39; ++i) {
        auto it = expected.find(g_registrations[i].command);
        if (it == expected.end())
            continue;
        SCOPED_TRACE(it->second.first);
        // The text of typeid names is up to the implementation and may carry extra characters, so
        // the class name is searched for inside it rather than compared whole.
        EXPECT_NE(std::string::npos, g_registrations[i].processor.find(it->second.first));
        EXPECT_EQ(it->second.second, g_registrations[i].flag);
    }
}

// Copies each name and document into its own strings, so nothing depends on the caller's buffers
// after the callback. The callbacks append under the lock; the tests below read the vectors
// directly, which relies on a notice being delivered before the processor call returns.
class NameRecorder : public CDevChannelNameUpdateObserver, public CDevChannelStreamUpdateObserver
{
public:
    void ChannelNameUpdateObserver(unsigned int channel, const char* name) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        names.emplace_back(channel, name);
    }
    void ChannelStreamUpdateObserver(unsigned int id, const char* xml) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        streams.emplace_back(id, xml);
    }
    size_t NameCount()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return names.size();
    }
    std::mutex m_lock;
    std::vector<std::pair<unsigned int, std::string>> names;
    std::vector<std::pair<unsigned int, std::string>> streams;
};

class ProcessorNoticeTest : public CSdkTest
{
protected:
    // The observers go in after both devices are added. The same spec is reused with only the id
    // changed, so device 600 has three channels as well.
    void SetUp() override
    {
        ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
        DeviceSpec device;
        device.id = 500;
        device.channelCount = 3;
        AddDevice(device); // channels 501..503
        device.id = 600;
        AddDevice(device); // channels 601..603
        PYLON_AddChannelNameChangeObserver(&m_recorder);
        PYLON_AddChannelStreamChangeObserver(&m_recorder);
    }
    // The SDK was given the address of a fixture member, so the recorder is taken out again before
    // the base class tears down and before the fixture is destroyed.
    void TearDown() override
    {
        PYLON_DelChannelNameChangeObserver(&m_recorder);
        PYLON_DelChannelStreamChangeObserver(&m_recorder);
        CSdkTest::TearDown();
    }
    NameRecorder m_recorder;
};

// A name record with a name field filled to the last byte (no terminator on the wire).
std::string NameRecord(tuint32 device, tuint8 index, char fill)
{
    // A record is 44 bytes: the device id in bytes 0-3, the channel index in byte 4, zeros in 5-7
    // and the name in 8-43.
    std::string record(44, '\0');
    std::memcpy(&record[0], &device, 4);
    record[4] = static_cast<char>(index);
    std::memset(&record[8], fill, 36);
    return record;
}

TEST_F(ProcessorNoticeTest, ChannelNamesOfWholeRecordsOnly)
{
    const std::string two = NameRecord(500, 0, 'a') + NameRecord(500, 2, 'b');
    const struct
    {
        size_t length;
        size_t notices;
    } cases[] = {{43, 0}, {44, 1}, {88, 2}, {100, 2}};
    // Only length / 44 whole records count: 43 bytes give none, 44 give one, and 100 give two with
    // the last 12 bytes ignored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        m_recorder.names.clear();
        // Two records are 88 bytes; the 12 extra ones reach the longest case, 100.
        std::string payload = two + std::string(12, 'z');
        // The processor sees exactly the notice's bytes; a copy keeps ASan's eye on the end.
        std::vector<char> bytes(payload.begin(), payload.begin() + static_cast<long>(c.length));
        CCmdProcParamNotice notice(GUID_NULL, bytes.data(), static_cast<tuint32>(bytes.size()));
        CCmdProcRequestUpdateDevChName processor(0x90F, 0);
        processor.ExecuteCommand(&notice);
        ASSERT_EQ(c.notices, m_recorder.names.size());
        if (c.notices >= 1) {
            EXPECT_EQ(501u, m_recorder.names[0].first);
            // Exactly 36 letters must come out although no terminator follows them. In the longer
            // cases the next record starts right behind the name, so reading on would add its
            // bytes.
            EXPECT_EQ(std::string(36, 'a'), m_recorder.names[0].second);
        }
        if (c.notices == 2) {
            // The index counts from zero and channel ids start one above the device id: 500 + 1 +
            // 2 = 503.
            EXPECT_EQ(503u, m_recorder.names[1].first);
        }
    }
}

TEST_F(ProcessorNoticeTest, StreamNoticeOfTheDevicesOwnChannelIsTerminatedAndNamesItsId)
{
    const struct
    {
        std::string xml;
        tuint32 device;   // whose connection carries it
        unsigned int id;  // the channel it reaches the observers for; 0: dropped
    } cases[] = {
        {"<stream><channel><ID>502</ID></channel></stream>", 500, 502},
        {"<ID>601</ID><ITEM RES=\"1280x720\" RATE=\"17\"/>", 600, 601},
        // Another device's channel, the device itself, and no channel at all: dropped.
        {"<ID>601</ID><ITEM RES=\"1280x720\" RATE=\"17\"/>", 500, 0},
        {"<ID>502</ID>", 600, 0},
        {"<ID>500</ID>", 500, 0},
        {"<ID>999</ID>", 500, 0},
        {"<stream><ID>x</ID></stream>", 500, 0},
        {"<stream/>", 500, 0},
        {"not a document", 500, 0},
        {"<ID>502</ID>", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml + " from device " + std::to_string(c.device));
        m_recorder.streams.clear();
        std::vector<char> bytes(c.xml.begin(), c.xml.end()); // no terminator
        // gtest allows one stdout capture at a time, so each is closed with GetCapturedStdout
        // before the next row opens another.
        testing::internal::CaptureStdout();
        // The return value tells whether the notice was passed on, and must agree with what the
        // observer saw and with the log.
        EXPECT_EQ(c.id != 0, CCmdProcRequestUpdateDevChStreamInfo::TakeNotice(
                                 c.device, bytes.data(), static_cast<tuint32>(bytes.size())));
        const std::string log = testing::internal::GetCapturedStdout();
        if (c.id == 0) {
            EXPECT_TRUE(m_recorder.streams.empty());
            // A dropped notice has to leave a line naming the device that carried it, while a
            // delivered one prints nothing.
            EXPECT_NE(std::string::npos, log.find("stream notice of device " + std::to_string(c.device) +
                                                  " dropped"))
                << log;
            continue;
        }
        EXPECT_EQ("", log);
        ASSERT_EQ(1u, m_recorder.streams.size());
        EXPECT_EQ(c.id, m_recorder.streams[0].first);
        // The document arrives unchanged and properly ended, although the buffer passed in had no
        // terminator.
        EXPECT_EQ(c.xml, m_recorder.streams[0].second);
    }
    // A notice no device's connection carried is no device's to give.
    m_recorder.streams.clear();
    const std::string xml = "<ID>502</ID>";
    CCmdProcParamNotice notice(GUID_NULL, xml.data(), static_cast<tuint32>(xml.size()));
    testing::internal::CaptureStdout();
    // Channel 502 is accepted from device 500 in the first row above. Here the notice carries
    // GUID_NULL, which leads to no device, so it is dropped with result 0 and no observer is
    // called.
    EXPECT_EQ(0, CCmdProcRequestUpdateDevChStreamInfo(0x915, 0).ExecuteCommand(&notice));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(m_recorder.streams.empty());
}

} // namespace
