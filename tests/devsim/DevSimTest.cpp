// The simulator seen from a raw socket: the bytes it sends and how it answers, checked
// against the layouts written out here byte by byte.
#include "CSimDevice.h"
#include "CSimSession.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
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
