// The simulator seen from a raw socket: the bytes it sends and how it answers, checked
// against the layouts written out here byte by byte.
#include "CSimDevice.h"
#include "CSimSession.h"
#include "SimFileTime.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace devsim;

namespace {

const std::chrono::seconds kLimit(10);

uint32_t Le32(const unsigned char* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void PutLe32(std::vector<unsigned char>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A blocking client socket with bounded reads.
class RawClient
{
public:
    explicit RawClient(uint16_t port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    }
    ~RawClient() { close(m_fd); }

    bool Connected() const { return m_connected; }

    // Reads exactly n bytes; fewer when the peer closes or the limit passes.
    std::vector<unsigned char> Read(size_t n, int limitMs = 10000)
    {
        std::vector<unsigned char> out;
        while (out.size() < n) {
            pollfd p = {m_fd, POLLIN, 0};
            if (poll(&p, 1, limitMs) <= 0)
                break;
            unsigned char buffer[4096];
            ssize_t got = recv(m_fd, buffer, std::min(sizeof(buffer), n - out.size()), 0);
            if (got <= 0)
                break;
            out.insert(out.end(), buffer, buffer + got);
        }
        return out;
    }

    // True once the peer has closed the connection.
    bool SeesClose()
    {
        pollfd p = {m_fd, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0)
            return false;
        char c;
        return recv(m_fd, &c, 1, 0) == 0;
    }

    void Write(const std::vector<unsigned char>& bytes)
    {
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
                  send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    }

    // One whole packet: head fields and payload.
    bool ReadPacket(uint32_t& command, uint32_t& sequence, uint8_t& kind,
                    std::vector<unsigned char>& payload)
    {
        std::vector<unsigned char> head = Read(16);
        if (head.size() != 16)
            return false;
        const uint32_t rest = Le32(&head[0]);
        command = Le32(&head[4]);
        sequence = Le32(&head[8]);
        kind = head[12];
        std::vector<unsigned char> body = Read(rest - 12);
        if (body.size() != rest - 12)
            return false;
        payload.assign(body.begin() + head[13], body.end());
        return true;
    }

private:
    int m_fd;
    bool m_connected;
};

// Packet bytes written out field by field.
std::vector<unsigned char> Packet(uint32_t command, uint32_t sequence,
                                  const std::vector<unsigned char>& payload)
{
    std::vector<unsigned char> out(16 + payload.size(), 0);
    PutLe32(out, 0, static_cast<uint32_t>(12 + payload.size()));
    PutLe32(out, 4, command);
    PutLe32(out, 8, sequence);
    std::copy(payload.begin(), payload.end(), out.begin() + 16);
    return out;
}

std::vector<unsigned char> LoginRequest(const char* user, const char* password)
{
    std::vector<unsigned char> request(160, 0);
    PutLe32(request, 0, 4609);
    PutLe32(request, 4, 7);
    std::memcpy(&request[8], user, std::strlen(user));
    std::memcpy(&request[72], password, std::strlen(password));
    request[136] = 0x34;
    request[137] = 0x12;
    return request;
}

class DevSimTest : public ::testing::Test
{
protected:
    void Start(const CSimDeviceConfig& config)
    {
        m_device.reset(new CSimDevice(config));
        ASSERT_TRUE(m_device->Start());
        ASSERT_NE(0, m_device->GetPort());
    }
    std::unique_ptr<CSimDevice> m_device;
};

TEST_F(DevSimTest, HeadCarriesKindAndReportID)
{
    const int kinds[] = {KIND_DVR, KIND_IPC, KIND_TARN_NVR, KIND_MOBILE_DVR};
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        CSimDeviceConfig config;
        config.headKind = kind;
        config.reportID = 0x01020304u + static_cast<uint32_t>(kind);
        Start(config);
        RawClient client(m_device->GetPort());
        ASSERT_TRUE(client.Connected());
        std::vector<unsigned char> head = client.Read(64);
        ASSERT_EQ(64u, head.size());
        EXPECT_EQ(0, std::memcmp(head.data(), "head", 4));
        EXPECT_EQ(static_cast<uint32_t>(kind), Le32(&head[4]));
        EXPECT_EQ(config.reportID, Le32(&head[20]));
        EXPECT_EQ(std::vector<unsigned char>(40, 0), std::vector<unsigned char>(head.begin() + 24, head.end()));
        m_device->Stop();
    }
}

TEST_F(DevSimTest, LoginAnswersWithRecordAndDocument)
{
    CSimDeviceConfig config;
    config.headKind = KIND_IPC;
    config.channels = 3;
    config.sensors = 2;
    config.alarmOutputs = 1;
    Start(config);
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    client.Write(Packet(0x101, 41, LoginRequest("admin", "123456")));
    uint32_t command = 0, sequence = 0;
    uint8_t kind = 0;
    std::vector<unsigned char> payload;
    ASSERT_TRUE(client.ReadPacket(command, sequence, kind, payload));
    EXPECT_EQ(0x101u, command);
    EXPECT_EQ(41u, sequence);
    EXPECT_EQ(1, kind);
    ASSERT_GT(payload.size(), 108u);
    EXPECT_EQ(static_cast<uint32_t>(KIND_IPC), Le32(&payload[4]));
    const std::string document(payload.begin() + 108, payload.end());
    EXPECT_NE(std::string::npos, document.find("<CHANNEL_COUNT>3</CHANNEL_COUNT>\r\n"));
    EXPECT_NE(std::string::npos, document.find("<SENSOR_COUNT>2</SENSOR_COUNT>"));
    EXPECT_NE(std::string::npos, document.find("<ALARMOUT_COUNT>1</ALARMOUT_COUNT>"));

    std::vector<CSimLoginRecord> logins = m_device->GetLogins();
    ASSERT_EQ(1u, logins.size());
    EXPECT_EQ(4609u, logins[0].nodeType);
    EXPECT_EQ(7u, logins[0].nodeID);
    EXPECT_EQ("admin", logins[0].userName);
    EXPECT_EQ(0x1234, logins[0].localPort);
    EXPECT_TRUE(logins[0].accepted);
}

TEST_F(DevSimTest, RefusalsCarryTheDeviceCodes)
{
    struct Case {
        const char* name;
        std::vector<unsigned char> payload;
        uint32_t command;
        uint32_t code;
    } cases[] = {
        {"wrong password", LoginRequest("admin", "nope"), 0x101, 0x00CAFE01},
        {"wrong user", LoginRequest("guest", "123456"), 0x101, 0x00CAFE01},
        {"short login", std::vector<unsigned char>(100, 0), 0x101, ERR_BAD_REQUEST},
        {"unknown command", {}, 0x903, ERR_UNSUPPORTED},
    };
    CSimDeviceConfig config;
    config.wrongPasswordCode = 0x00CAFE01;
    Start(config);
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    uint32_t sequence = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.Write(Packet(c.command, sequence, c.payload));
        uint32_t command = 0, gotSequence = 0;
        uint8_t kind = 0;
        std::vector<unsigned char> payload;
        ASSERT_TRUE(client.ReadPacket(command, gotSequence, kind, payload));
        EXPECT_EQ(c.command, command);
        EXPECT_EQ(sequence, gotSequence);
        EXPECT_EQ(2, kind);
        ASSERT_EQ(4u, payload.size());
        EXPECT_EQ(c.code, Le32(payload.data()));
        ++sequence;
    }
    EXPECT_EQ(2, m_device->GetStats().loginsRefused);
}

TEST_F(DevSimTest, SilentVariantsSendNothing)
{
    CSimDeviceConfig config;
    config.sendHead = false;
    config.silentLogin = true;
    Start(config);
    RawClient client(m_device->GetPort());
    client.Write(Packet(0x101, 1, LoginRequest("admin", "123456")));
    // A request that wants no reply gets none either.
    client.Write(Packet(0x903, 0xFFFFFFFF, {}));
    ASSERT_TRUE(m_device->WaitUntil([](const CSimStats& s) { return s.logins == 1; }, kLimit));
    EXPECT_TRUE(client.Read(1, 300).empty());
    const CSimStats stats = m_device->GetStats();
    EXPECT_EQ(0, stats.loginsAccepted + stats.loginsRefused);
}

TEST_F(DevSimTest, ForeignBytesEndTheConnection)
{
    Start(CSimDeviceConfig());
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    client.Write({3, 0, 0, 0, 1, 2, 3});
    EXPECT_TRUE(client.SeesClose());
}

TEST_F(DevSimTest, DropKeepsListeningAndRestartKeepsThePort)
{
    Start(CSimDeviceConfig());
    const uint16_t port = m_device->GetPort();
    {
        RawClient client(port);
        ASSERT_EQ(64u, client.Read(64).size());
        m_device->DropConnections();
        EXPECT_TRUE(client.SeesClose());
    }
    {
        RawClient again(port);
        EXPECT_EQ(64u, again.Read(64).size());
    }
    m_device->Stop();
    EXPECT_FALSE(RawClient(port).Connected());
    ASSERT_TRUE(m_device->Start(port));
    RawClient back(port);
    EXPECT_EQ(64u, back.Read(64).size());
    EXPECT_EQ(3, m_device->GetStats().connections);
}

TEST_F(DevSimTest, ReportsItselfAndLogsInWithoutCredentials)
{
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof(a)));
    ASSERT_EQ(0, listen(listener, 1));
    socklen_t len = sizeof(a);
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);

    CSimDeviceConfig config;
    config.reportID = 2009;
    Start(config);
    ASSERT_TRUE(m_device->ReportTo("127.0.0.1", ntohs(a.sin_port)));
    int fd = accept(listener, nullptr, nullptr);
    ASSERT_GE(fd, 0);
    unsigned char head[64];
    ASSERT_EQ(64, recv(fd, head, 64, MSG_WAITALL));
    EXPECT_EQ(2009u, Le32(&head[20]));
    std::vector<unsigned char> request = Packet(0x101, 5, LoginRequest("", ""));
    ASSERT_EQ(static_cast<ssize_t>(request.size()), send(fd, request.data(), request.size(), 0));
    unsigned char reply[16];
    ASSERT_EQ(16, recv(fd, reply, 16, MSG_WAITALL));
    EXPECT_EQ(1, reply[12]);
    ASSERT_TRUE(m_device->WaitUntil([](const CSimStats& s) { return s.loginsAccepted == 1; }, kLimit));
    EXPECT_TRUE(m_device->GetLogins()[0].outgoing);
    close(fd);
    close(listener);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Fixture(const std::string& name)
{
    return ReadFile(std::string(DEVICEXML_DATA_DIR) + "/" + name);
}

// A skeleton of an older device naming the given sections.
std::string Skeleton(const std::string& sections)
{
    return "<device_config_info dev_type=\"\" product_type=\"\" device_alarmout_num=\"\">"
           "<sensor_num></sensor_num><device_channel_num></device_channel_num>"
           + sections + "</device_config_info>";
}

std::string Channel(const std::string& sections)
{
    return "<channels><channel index=\"1\">" + sections + "</channel></channels>";
}

// One request on the connection and its reply: kind and payload.
void Exchange(RawClient& client, uint32_t command, uint32_t sequence, const std::string& body,
              uint8_t& kind, std::string& reply)
{
    client.Write(Packet(command, sequence, std::vector<unsigned char>(body.begin(), body.end())));
    uint32_t gotCommand = 0, gotSequence = 0;
    std::vector<unsigned char> payload;
    kind = 0;
    ASSERT_TRUE(client.ReadPacket(gotCommand, gotSequence, kind, payload));
    EXPECT_EQ(command, gotCommand);
    EXPECT_EQ(sequence, gotSequence);
    reply.assign(payload.begin(), payload.end());
}

TEST_F(DevSimTest, ConfigurationQueriesGetTheShippedReplies)
{
    Start(CSimDeviceConfig()); // no folder configured
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    const struct {
        const char* name;
        std::string document;
        const char* reply;
    } cases[] = {
        {"url", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<request version=\"1.0\" "
                "systemType=\"Corvale\" clientType=\"WEB\" url=\"queryChlVideoParam\" "
                "chlno=\"2\"><condition><chlId>1057</chlId></condition></request>",
         "queryChlVideoParam"},
        {"url in single quotes", "<request version='1.0' url='queryTimeCfg' chlno='0'/>",
         "queryTimeCfg"},
        {"url, text with its terminating zero", std::string("<request url=\"queryUserList\"/>") + '\0',
         "queryUserList"},
        {"display skeleton", Fixture("requests/skeleton_display_ch0.xml"), "queryIPChlORChlOSD"},
        {"encoding skeleton", Fixture("requests/skeleton_encoding_ch1.xml"), "queryNodeEncodeInfo"},
        {"image skeleton", Fixture("requests/skeleton_image_ch2.xml"), "queryChlVideoParam"},
        {"network skeleton", Fixture("requests/skeleton_network.xml"), "queryNetCfg"},
        {"alarm input skeleton (also names email_info)", Fixture("requests/skeleton_sensors_2.xml"),
         "sensors"},
        {"e-mail alone", Skeleton("<email_info></email_info>"), "queryEmailCfg"},
        {"motion", Skeleton(Channel("<motion_alarm></motion_alarm>") + "<email_info></email_info>"),
         "queryMotion"},
        {"exceptions", Skeleton("<disk_full></disk_full><disk_alarm_size></disk_alarm_size>"),
         "queryAbnormalTrigger"},
        {"PTZ protocol", Skeleton(Channel("<ptz></ptz>")), "queryPtzProtocol"},
        {"PTZ cruises", Skeleton(Channel("<ptz><cruises></cruises></ptz>")), "queryChlCruiseList"},
        {"disks", Skeleton("<disk_info></disk_info>"), "disks"},
        {"3G", Skeleton("<_3Gnet_info></_3Gnet_info>"), "3gnet"},
        {"vehicle", Skeleton("<car_info></car_info><car_sensors></car_sensors>"), "vehicle"},
        {"vehicle alarms", Skeleton("<speed_alarm></speed_alarm><temperature_alarm/>"),
         "vehicle_alarms"},
        {"server and power", Skeleton("<server_info></server_info><on_off_info></on_off_info>"),
         "mobile"},
        {"access points", Skeleton("<wifi_list></wifi_list>"), "wifi_list"},
    };
    uint32_t sequence = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t kind = 0;
        std::string reply;
        Exchange(client, 0x903, sequence++, c.document, kind, reply);
        EXPECT_EQ(1, kind);
        const std::string expected = Fixture(std::string(c.reply) + ".xml");
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(expected, reply);
    }
    EXPECT_EQ(sizeof(cases) / sizeof(cases[0]), m_device->GetRequests(0x903).size());
}

TEST_F(DevSimTest, ConfigurationQueriesWithoutAReplyAreRefused)
{
    Start(CSimDeviceConfig());
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    const struct {
        const char* name;
        std::string document;
    } cases[] = {
        {"url leaving the folder", "<request url=\"../etc/passwd\"/>"},
        {"url with a slash in single quotes", "<request url='a/queryTimeCfg'/>"},
        {"url of no reply", "<request url=\"queryNothing\"/>"},
        {"save command in url", "<device_config_info url=\"editUser\"><users/></device_config_info>"},
        {"skeleton naming nothing known", Skeleton("<nothing_here></nothing_here>")},
        {"bare skeleton", Skeleton("")},
        {"not a document", "url=\"queryTimeCfg\""},
        {"cut document", "<request url=\"queryTimeCfg\""},
        {"empty", ""},
    };
    uint32_t sequence = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t kind = 0;
        std::string reply;
        Exchange(client, 0x903, sequence++, c.document, kind, reply);
        EXPECT_EQ(2, kind);
        ASSERT_EQ(4u, reply.size());
        EXPECT_EQ(ERR_UNSUPPORTED, Le32(reinterpret_cast<const unsigned char*>(reply.data())));
    }
}

TEST_F(DevSimTest, ConfiguredFolderReplacesTheShippedReplies)
{
    char folder[] = "/tmp/devsim_replies_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string own = "<device_config_info><time_zone>own</time_zone></device_config_info>";
    std::ofstream(std::string(folder) + "/queryTimeCfg.xml") << own;
    CSimDeviceConfig config;
    config.configDir = folder;
    Start(config);
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    uint8_t kind = 0;
    std::string reply;
    Exchange(client, 0x903, 1, Skeleton("<time_zone></time_zone>"), kind, reply);
    EXPECT_EQ(1, kind);
    EXPECT_EQ(own, reply);
    // What the folder lacks is not taken from the shipped replies.
    Exchange(client, 0x903, 2, "<request url=\"queryNetCfg\"/>", kind, reply);
    EXPECT_EQ(2, kind);
    std::remove((std::string(folder) + "/queryTimeCfg.xml").c_str());
    rmdir(folder);
}

TEST_F(DevSimTest, SavesAreRecordedAndAcknowledged)
{
    Start(CSimDeviceConfig());
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    const std::string saves[] = {
        Fixture("requests/editUser_accounts.xml") + '\0',
        "<device_config_info url='editTimeCfg'><time_zone>5</time_zone></device_config_info>",
        Skeleton("<_3Gnet_info><apn>x</apn></_3Gnet_info>"),
    };
    uint32_t sequence = 1;
    for (const std::string& save : saves) {
        uint8_t kind = 0;
        std::string reply;
        Exchange(client, 0x904, sequence++, save, kind, reply);
        EXPECT_EQ(1, kind);
        EXPECT_TRUE(reply.empty());
    }
    const std::vector<CSimRequest> recorded = m_device->GetRequests(0x904);
    ASSERT_EQ(3u, recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(saves[i], std::string(recorded[i].payload.begin(), recorded[i].payload.end()));
    // A save does not change what later queries get.
    uint8_t kind = 0;
    std::string reply;
    Exchange(client, 0x903, sequence, "<request url=\"queryUserList\"/>", kind, reply);
    EXPECT_EQ(Fixture("queryUserList.xml"), reply);
}

TEST_F(DevSimTest, DiskInformationIsADiskReplyDocument)
{
    Start(CSimDeviceConfig());
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    uint8_t kind = 0;
    std::string reply;
    Exchange(client, 0x90D, 1, "", kind, reply);
    EXPECT_EQ(1, kind);
    EXPECT_NE(std::string::npos, reply.find("<device_disk_info>"));
    EXPECT_NE(std::string::npos, reply.find("</device_disk_info>"));
    EXPECT_NE(std::string::npos, reply.find("<disk_info type=\"sata\" totalspace_m=\"1000\" "
                                            "freespace_m=\"400\" status=\"normal\""));
}

TEST(DevSimPacket, TakesWholePacketsOnly)
{
    CSimPacket packet;
    packet.command = 0x501;
    packet.sequence = 9;
    packet.hasExtension = true;
    packet.extension[0] = 0xAB;
    packet.payload = {1, 2, 3};
    const std::vector<unsigned char> bytes = packet.Encode();
    ASSERT_EQ(16u + 28u + 3u, bytes.size());
    EXPECT_EQ(bytes.size() - 4, Le32(bytes.data()));
    EXPECT_EQ(28, bytes[13]);

    struct Case {
        const char* name;
        std::vector<unsigned char> buffer;
        CSimPacket::ParseResult expected;
        size_t left;
    } cases[] = {
        {"three bytes", {1, 2, 3}, CSimPacket::PARSE_NEED_MORE, 3},
        {"cut short", std::vector<unsigned char>(bytes.begin(), bytes.end() - 1),
         CSimPacket::PARSE_NEED_MORE, bytes.size() - 1},
        {"whole plus next", [&] {
             std::vector<unsigned char> b = bytes;
             b.push_back(7);
             return b;
         }(),
         CSimPacket::PARSE_OK, 1},
        {"length below a head", {11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         CSimPacket::PARSE_BAD, 15},
        {"odd extension", [&] {
             std::vector<unsigned char> b = bytes;
             b[13] = 5;
             return b;
         }(),
         CSimPacket::PARSE_BAD, bytes.size()},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSimPacket out;
        EXPECT_EQ(c.expected, CSimPacket::Take(c.buffer, out));
        EXPECT_EQ(c.left, c.buffer.size());
        if (c.expected == CSimPacket::PARSE_OK) {
            EXPECT_EQ(0x501u, out.command);
            EXPECT_EQ(9u, out.sequence);
            EXPECT_EQ(0xAB, out.extension[0]);
            EXPECT_EQ(packet.payload, out.payload);
        }
    }
}

} // namespace

TEST_F(DevSimTest, LiveFramesCarryTheDevicesClock)
{
    Start(CSimDeviceConfig());
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    const uint64_t before = FileTimeNow();
    std::vector<unsigned char> value(8, 0);
    PutLe32(value, 0, 77);
    value[4] = 1;
    client.Write(Packet(0x501, 1, value));
    uint32_t command = 0, sequence = 0;
    uint8_t kind = 0;
    std::vector<unsigned char> payload;
    do {
        ASSERT_TRUE(client.ReadPacket(command, sequence, kind, payload));
    } while (command != 0x10001);
    ASSERT_GE(payload.size(), 24u);
    const uint64_t stamped = Le32(&payload[16]) | static_cast<uint64_t>(Le32(&payload[20])) << 32;
    // Stamped with the wall clock, not counted from zero.
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, FileTimeNow());
}

namespace {

// A request with a task extension whose GUID is sixteen bytes of `task`.
std::vector<unsigned char> TaskPacket(uint32_t command, uint32_t sequence, unsigned char task,
                                      const std::vector<unsigned char>& payload)
{
    std::vector<unsigned char> out(16 + 28 + payload.size(), 0);
    PutLe32(out, 0, static_cast<uint32_t>(12 + 28 + payload.size()));
    PutLe32(out, 4, command);
    PutLe32(out, 8, sequence);
    out[13] = 28;
    std::fill(out.begin() + 16, out.begin() + 32, task);
    std::copy(payload.begin(), payload.end(), out.begin() + 44);
    return out;
}

// Waits for the answer to a keep-alive: every request sent before it has been handled.
::testing::AssertionResult Handled(RawClient& client, uint32_t sequence)
{
    client.Write(Packet(0x102, sequence, {}));
    uint32_t command = 0, seen = 0;
    uint8_t kind = 0;
    std::vector<unsigned char> payload;
    while (client.ReadPacket(command, seen, kind, payload))
        if (command == 0x102 && seen == sequence)
            return kind == 1 ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << "keep-alive refused";
    return ::testing::AssertionFailure() << "no answer to the keep-alive";
}

} // namespace

// One stream per connection, channel and stream type, as a recorder encodes each once: the
// client hands every frame of a channel and type to all its openers of it, so two copies of
// one stream would reach each of them interleaved.
TEST_F(DevSimTest, LiveStreamGoesOutOncePerConnectionChannelAndType)
{
    CSimDeviceConfig config;
    config.frameRate = 5;
    Start(config);
    RawClient a(m_device->GetPort()), b(m_device->GetPort());
    ASSERT_EQ(64u, a.Read(64).size());
    ASSERT_EQ(64u, b.Read(64).size());
    auto value = [](uint32_t channel, uint8_t type) {
        std::vector<unsigned char> v(8, 0);
        PutLe32(v, 0, channel);
        v[4] = type;
        return v;
    };
    a.Write(TaskPacket(0x501, 1, 1, value(77, 1)));
    a.Write(TaskPacket(0x501, 2, 2, value(77, 1))); // joins the first
    a.Write(TaskPacket(0x501, 3, 3, value(77, 2))); // another stream type
    b.Write(TaskPacket(0x501, 4, 4, value(77, 1))); // another connection
    ASSERT_TRUE(Handled(a, 100));
    ASSERT_TRUE(Handled(b, 101));
    EXPECT_EQ(3u, m_device->RunningTasks());

    // The stream goes on while one of its openers still watches it, whichever closed first.
    a.Write(TaskPacket(0x502, 5, 1, value(77, 1)));
    ASSERT_TRUE(Handled(a, 102));
    EXPECT_EQ(3u, m_device->RunningTasks());
    a.Write(TaskPacket(0x502, 6, 2, value(77, 1)));
    ASSERT_TRUE(Handled(a, 103));
    EXPECT_EQ(2u, m_device->RunningTasks());
    // A new opener starts it again from its first picture.
    a.Write(TaskPacket(0x501, 7, 7, value(77, 1)));
    ASSERT_TRUE(Handled(a, 104));
    EXPECT_EQ(3u, m_device->RunningTasks());
}
