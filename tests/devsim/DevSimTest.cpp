// The simulator seen from a raw socket: the bytes it sends and how it answers, checked
// against the layouts written out here byte by byte.
#include "CSimConfigCommands.h"
#include "CSimConfigDocument.h"
#include "CSimDevice.h"
#include "CSimReporter.h"
#include "CSimScopedHandler.h"
#include "CSimSession.h"
#include "SimFileTime.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace devsim;

namespace {

// Bounds the waits on a condition, such as WaitUntil, so that a condition that stays false fails
// its test instead of hanging it. The socket reads have a limit of their own, 60000 ms for a wait.
const std::chrono::seconds kLimit(60);

uint32_t Le32(const unsigned char* p)
{
    // The first three bytes are shifted as int, where they fit. The fourth is widened first,
    // because a byte of 0x80 or more shifted by 24 does not fit a signed 32-bit int. The bytes 04
    // 03 02 01 give 0x01020304.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Overwrites four bytes in place and does not grow the vector, so the caller must have sized it to
// at least at + 4.
void PutLe32(std::vector<unsigned char>& out, size_t at, uint32_t v)
{
    // Lowest byte first: for v = 0x1234 the bytes written are 34 12 00 00.
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// A listening socket on a free loopback port, as a client's automatic-report listener.
struct Listener
{
    // The socket is listening once the constructor returns, so the device may connect before the
    // test reaches accept: the kernel queues the connection, up to the backlog.
    explicit Listener(int backlog)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        // Zero-filled, so sin_port is 0 and bind lets the kernel pick a free port; getsockname
        // below then tells which one it was.
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        // The three calls are chained, so port stays 0 unless all of them succeed. Tests assert on
        // the port before they use the listener.
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 && listen(fd, backlog) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
    }
    ~Listener() { close(fd); }
    int fd = -1;
    uint16_t port = 0; // 0 when it could not listen
};

// A blocking client socket with bounded reads.
class RawClient
{
public:
    // Connects at once and remembers the outcome instead of failing, since a refused connection is
    // what one test expects of a stopped device.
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
    std::vector<unsigned char> Read(size_t n, int limitMs = 60000)
    {
        // TCP keeps no packet borders, so one recv may return part of what was sent. The loop
        // collects pieces until n bytes are there.
        std::vector<unsigned char> out;
        while (out.size() < n) {
            // The limit applies to each wait for more bytes, not to the whole call: a peer that
            // keeps sending slowly can hold a read for longer than limitMs.
            pollfd p = {m_fd, POLLIN, 0};
            if (poll(&p, 1, limitMs) <= 0)
                break;
            unsigned char buffer[4096];
            // Takes no more than is still missing, so the first bytes of a following packet stay
            // in the socket for the next read.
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
        // poll reports a closed peer as readable too, so waiting for input covers both data and
        // the close.
        pollfd p = {m_fd, POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0)
            return false;
        char c;
        // recv returns 0 only for an orderly close. A byte still waiting gives 1 and so false,
        // which is why a connection with stream frames on it needs SeesCloseAfterPending.
        return recv(m_fd, &c, 1, 0) == 0;
    }

    // The close, after whatever was already on its way (a stream's frames).
    bool SeesCloseAfterPending()
    {
        char buffer[4096];
        for (;;) {
            pollfd p = {m_fd, POLLIN, 0};
            if (poll(&p, 1, 60000) <= 0)
                return false;
            const ssize_t got = recv(m_fd, buffer, sizeof(buffer), 0);
            // Data is thrown away and the loop goes on. Zero is the close and gives true, a
            // negative result is an error and gives false.
            if (got <= 0)
                return got == 0;
        }
    }

    void Write(const std::vector<unsigned char>& bytes)
    {
        // MSG_NOSIGNAL turns a write to a connection the device has closed into an error return,
        // where otherwise SIGPIPE would end the whole test program. A fatal assertion needs a
        // function returning void, hence no result here.
        ASSERT_EQ(static_cast<ssize_t>(bytes.size()),
                  send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL));
    }

    // One whole packet: head fields and payload.
    bool ReadPacket(uint32_t& command, uint32_t& sequence, uint8_t& kind,
                    std::vector<unsigned char>& payload)
    {
        // The fixed head is 16 bytes: length at 0, command at 4, sequence at 8, kind at 12 and the
        // size of the extension at 13.
        std::vector<unsigned char> head = Read(16);
        if (head.size() != 16)
            return false;
        const uint32_t rest = Le32(&head[0]);
        command = Le32(&head[4]);
        sequence = Le32(&head[8]);
        kind = head[12];
        // The length counts what follows its own four bytes, and 12 of those were read with the
        // head. A length of 43 leaves a body of 31 bytes.
        std::vector<unsigned char> body = Read(rest - 12);
        if (body.size() != rest - 12)
            return false;
        // The body starts with the extension, whose size is 0 when there is none; it is skipped
        // and not handed out. With a body of 31 bytes and an extension of 28, the payload is the
        // last 3.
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
    // Kind and extension size stay zero, so the payload follows the head directly. TaskPacket
    // builds the variant with an extension.
    std::vector<unsigned char> out(16 + payload.size(), 0);
    // The length leaves out its own four bytes: a login request of 160 bytes gives 172 here and
    // 176 bytes on the wire.
    PutLe32(out, 0, static_cast<uint32_t>(12 + payload.size()));
    PutLe32(out, 4, command);
    PutLe32(out, 8, sequence);
    std::copy(payload.begin(), payload.end(), out.begin() + 16);
    return out;
}

std::vector<unsigned char> LoginRequest(const char* user, const char* password)
{
    // The zero fill ends both strings, as memcpy below copies them without their terminator. The
    // name has bytes 8 to 71 and the password 72 to 135, so each must stay under 64 characters.
    std::vector<unsigned char> request(160, 0);
    PutLe32(request, 0, 4609);
    PutLe32(request, 4, 7);
    std::memcpy(&request[8], user, std::strlen(user));
    std::memcpy(&request[72], password, std::strlen(password));
    // The port 0x1234, low byte first; the login test expects to find it again as localPort.
    request[136] = 0x34;
    request[137] = 0x12;
    return request;
}

// Opens the live stream of channel 77 on a connection past its head, and reads up to the
// stream's first frame: its payload; false when none came.
bool FirstLiveFrame(RawClient& client, std::vector<unsigned char>& payload)
{
    // Bytes 0 to 3 hold the channel's node id and byte 4 the stream type, here 1. Byte 5, the
    // channel's index, stays 0.
    std::vector<unsigned char> value(8, 0);
    PutLe32(value, 0, 77);
    value[4] = 1;
    client.Write(Packet(0x501, 1, value));
    uint32_t command = 0, sequence = 0;
    uint8_t kind = 0;
    do {
        // Packets other than frames, such as the reply to the open, are read and dropped, so a
        // caller cannot look for them afterwards.
        if (!client.ReadPacket(command, sequence, kind, payload))
            return false;
    } while (command != 0x10001);
    return true;
}

} // namespace

// Outside the anonymous namespace, as some of its tests are.
class DevSimTest : public ::testing::Test
{
protected:
    void Start(const CSimDeviceConfig& config)
    {
        // Replaces and so destroys the device of an earlier call, which lets a test start several
        // configurations in turn. Clients of the former device are of no further use.
        m_device.reset(new CSimDevice(config));
        // A fatal failure here leaves Start but not the test that called it; the test goes on and
        // fails at its first use of the device.
        ASSERT_TRUE(m_device->Start());
        ASSERT_NE(0, m_device->GetPort());
    }
    std::unique_ptr<CSimDevice> m_device;
};

namespace {

TEST_F(DevSimTest, HeadCarriesKindAndReportID)
{
    const int kinds[] = {KIND_DVR, KIND_IPC, KIND_TARN_NVR, KIND_MOBILE_DVR};
    for (int kind : kinds) {
        SCOPED_TRACE(kind);
        CSimDeviceConfig config;
        config.headKind = kind;
        // Four different bytes show a wrong byte order, and adding the kind makes the id differ
        // between rounds, so a value kept from an earlier device would be noticed.
        config.reportID = 0x01020304u + static_cast<uint32_t>(kind);
        Start(config);
        RawClient client(m_device->GetPort());
        ASSERT_TRUE(client.Connected());
        std::vector<unsigned char> head = client.Read(64);
        ASSERT_EQ(64u, head.size());
        EXPECT_EQ(0, std::memcmp(head.data(), "head", 4));
        EXPECT_EQ(static_cast<uint32_t>(kind), Le32(&head[4]));
        EXPECT_EQ(config.reportID, Le32(&head[20]));
        // From byte 24 to the end of the 64-byte head everything must be zero. Bytes 8 to 19 are
        // left unchecked.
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
    // Sequence 41 has no meaning of its own; it differs from the values around it so that the
    // check on the reply proves the device echoes it.
    client.Write(Packet(0x101, 41, LoginRequest("admin", "123456")));
    uint32_t command = 0, sequence = 0;
    uint8_t kind = 0;
    std::vector<unsigned char> payload;
    ASSERT_TRUE(client.ReadPacket(command, sequence, kind, payload));
    EXPECT_EQ(0x101u, command);
    EXPECT_EQ(41u, sequence);
    EXPECT_EQ(1, kind);
    // The reply is a fixed binary record of 108 bytes with the device's document as text right
    // behind it. The check must come first, as the reads below index into both.
    ASSERT_GT(payload.size(), 108u);
    EXPECT_EQ(static_cast<uint32_t>(KIND_IPC), Le32(&payload[4]));
    const std::string document(payload.begin() + 108, payload.end());
    EXPECT_NE(std::string::npos, document.find("<CHANNEL_COUNT>3</CHANNEL_COUNT>\r\n"));
    EXPECT_NE(std::string::npos, document.find("<SENSOR_COUNT>2</SENSOR_COUNT>"));
    EXPECT_NE(std::string::npos, document.find("<ALARMOUT_COUNT>1</ALARMOUT_COUNT>"));

    // The device's own view of the login: the fields LoginRequest placed at fixed offsets must
    // come out of its parser unchanged.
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
    // The order matters: the last case expects the refusal of a connection whose logins have
    // failed, so it must come after them. All four run on one connection, which means that a
    // refusal does not close it.
    struct Case {
        const char* name;
        std::vector<unsigned char> payload;
        uint32_t command;
        uint32_t code;
    } cases[] = {
        {"wrong password", LoginRequest("admin", "nope"), 0x101, 0x00CAFE01},
        {"wrong user", LoginRequest("guest", "123456"), 0x101, ERR_UNKNOWN_USER},
        {"short login", std::vector<unsigned char>(100, 0), 0x101, ERR_BAD_REQUEST},
        {"any request after a refused login", {}, 0x903, ERR_UNKNOWN_USER},
    };
    CSimDeviceConfig config;
    // Configured to a value of the test's own, so the reply can only match if the device uses the
    // setting and not a fixed code.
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
        // A refusal's payload is the code alone, four bytes; Le32 reads exactly these.
        ASSERT_EQ(4u, payload.size());
        EXPECT_EQ(c.code, Le32(payload.data()));
        ++sequence;
    }
    // Three login packets were refused on the wire, but two are counted.
    EXPECT_EQ(2, m_device->GetStats().loginsRefused);
}

TEST_F(DevSimTest, SilentVariantsSendNothing)
{
    CSimDeviceConfig config;
    config.sendHead = false;
    config.silentLogin = true;
    Start(config);
    RawClient client(m_device->GetPort());
    // No head is read first, because this device is configured to send none; the client speaks
    // first.
    client.Write(Packet(0x101, 1, LoginRequest("admin", "123456")));
    // A request that wants no reply gets none either.
    client.Write(Packet(0x903, 0xFFFFFFFF, {}));
    // Waiting for the count shows that the login has arrived. Without it the silence below could
    // just mean that the device had not got to it yet.
    ASSERT_TRUE(m_device->WaitUntil([](const CSimStats& s) { return s.logins == 1; }, kLimit));
    // One byte of any kind within 300 ms would fail this, so it covers the head, the login's
    // answer and the answer to the second request at once.
    EXPECT_TRUE(client.Read(1, 300).empty());
    const CSimStats stats = m_device->GetStats();
    // A silent login counts in logins, but neither as accepted nor as refused.
    EXPECT_EQ(0, stats.loginsAccepted + stats.loginsRefused);
}

TEST_F(DevSimTest, ForeignBytesEndTheConnection)
{
    Start(CSimDeviceConfig());
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    // The first four bytes read as a length of 3, less than the 12 bytes of head that must follow
    // a length. Only 7 bytes are sent, so the device must give up on the length alone rather than
    // wait for a whole head.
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
        // The head has been read in full, so nothing is pending and the first thing to come must
        // be the close.
        EXPECT_TRUE(client.SeesClose());
    }
    {
        RawClient again(port);
        EXPECT_EQ(64u, again.Read(64).size());
    }
    m_device->Stop();
    // With the device stopped nothing listens on the port and the kernel refuses the connection.
    EXPECT_FALSE(RawClient(port).Connected());
    // The port is passed in, so that clients which know the old address find the device again
    // after a restart.
    ASSERT_TRUE(m_device->Start(port));
    RawClient back(port);
    EXPECT_EQ(64u, back.Read(64).size());
    // The three are the client that was dropped, the one after it and the one after the restart.
    // The refused attempt does not count, and the counter survives Stop and Start.
    EXPECT_EQ(3, m_device->GetStats().connections);
}

// As a process stopped and continued: nothing is answered, sent or accepted while suspended,
// the connections stay open, and everything goes on afterwards; a suspended device still stops.
TEST_F(DevSimTest, ASuspendedDeviceIsSilentUntilItContinues)
{
    Start(CSimDeviceConfig());
    const uint16_t port = m_device->GetPort();
    RawClient client(port);
    ASSERT_EQ(64u, client.Read(64).size());
    std::vector<unsigned char> payload;
    // A running stream makes the silence below mean something: without it an idle connection would
    // look just like a suspended one.
    ASSERT_TRUE(FirstLiveFrame(client, payload));
    uint32_t command = 0, sequence = 0;
    uint8_t kind = 0;

    m_device->Suspend();
    EXPECT_TRUE(m_device->IsSuspended());
    // What was under way when it stopped may still come; then nothing.
    while (!client.Read(16, 300).empty()) {
    }
    // Sent while suspended, it waits in the socket. Its answer, recognised by sequence 2, must
    // come after Continue.
    client.Write(Packet(0x101, 2, LoginRequest("admin", "123456")));
    EXPECT_TRUE(client.Read(16, 500).empty()) << "no answer, no frame";
    // The kernel completes the handshake for a listening socket by itself, without the device
    // calling accept; the head shows when the device has really taken the connection.
    RawClient late(port);
    EXPECT_TRUE(late.Connected()) << "the kernel still takes the connection";
    EXPECT_TRUE(late.Read(64, 300).empty()) << "but it gets no head";

    m_device->Continue();
    EXPECT_FALSE(m_device->IsSuspended());
    bool answered = false;
    // Stream frames arrive again as well, so packets are passed over until the login's answer. The
    // loop also ends when a read fails, and answered then stays false.
    while (!answered && client.ReadPacket(command, sequence, kind, payload))
        answered = command == 0x101 && sequence == 2;
    EXPECT_TRUE(answered);
    // The connection made during the suspension was not lost: its head comes now.
    EXPECT_EQ(64u, late.Read(64).size());

    // Stop directly after Suspend: the stop must get through although the device is halted, and it
    // also ends the suspended state.
    m_device->Suspend();
    m_device->Stop();
    EXPECT_TRUE(client.SeesCloseAfterPending());
    EXPECT_FALSE(m_device->IsSuspended());
}

TEST_F(DevSimTest, ReportsItselfAndLogsInWithoutCredentials)
{
    // The roles are reversed here: the test listens and the device connects, then the test still
    // sends the login over that connection.
    Listener listener(1);
    ASSERT_NE(0, listener.port);
    CSimDeviceConfig config;
    config.reportID = 2009;
    Start(config);
    ASSERT_TRUE(m_device->ReportTo("127.0.0.1", listener.port));
    int fd = accept(listener.fd, nullptr, nullptr);
    ASSERT_GE(fd, 0);
    unsigned char head[64];
    // MSG_WAITALL makes recv wait for all 64 bytes, where a plain call may return with fewer.
    ASSERT_EQ(64, recv(fd, head, 64, MSG_WAITALL));
    EXPECT_EQ(2009u, Le32(&head[20]));
    // Empty name and password, which are accepted on a connection that the device opened itself.
    std::vector<unsigned char> request = Packet(0x101, 5, LoginRequest("", ""));
    ASSERT_EQ(static_cast<ssize_t>(request.size()), send(fd, request.data(), request.size(), 0));
    unsigned char reply[16];
    ASSERT_EQ(16, recv(fd, reply, 16, MSG_WAITALL));
    EXPECT_EQ(1, reply[12]);
    // The counter may change just after the reply has gone out, so it is waited for and not read
    // once. GetLogins is read after this wait.
    ASSERT_TRUE(m_device->WaitUntil([](const CSimStats& s) { return s.loginsAccepted == 1; }, kLimit));
    EXPECT_TRUE(m_device->GetLogins()[0].outgoing);
    close(fd);
}

std::string ReadFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string and no error. Binary mode keeps line ends
    // as they are, which matters where a reply is compared with a file as a whole.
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
    // An empty element names a section for a query; an element with content serves as a save. The
    // alarm output count, the sensor count and the channel count are left empty.
    return "<device_config_info dev_type=\"\" product_type=\"\" device_alarmout_num=\"\">"
           "<sensor_num></sensor_num><device_channel_num></device_channel_num>"
           + sections + "</device_config_info>";
}

std::string Channel(const std::string& sections)
{
    // The channel index is fixed at 1, so the device must have two channels or more for the
    // section to exist.
    return "<channels><channel index=\"1\">" + sections + "</channel></channels>";
}

// One request on the connection and its reply: kind and payload.
void Exchange(RawClient& client, uint32_t command, uint32_t sequence, const std::string& body,
              uint8_t& kind, std::string& reply)
{
    // Takes the very next packet as the reply. It therefore suits connections that have not logged
    // in and have no stream open; elsewhere notices or frames may come in between, and Next is
    // used.
    client.Write(Packet(command, sequence, std::vector<unsigned char>(body.begin(), body.end())));
    uint32_t gotCommand = 0, gotSequence = 0;
    std::vector<unsigned char> payload;
    kind = 0;
    // As everywhere in these helpers, a fatal failure returns to the caller and does not end the
    // test. Callers then see kind 0, which matches neither success nor refusal.
    ASSERT_TRUE(client.ReadPacket(gotCommand, gotSequence, kind, payload));
    EXPECT_EQ(command, gotCommand);
    EXPECT_EQ(sequence, gotSequence);
    reply.assign(payload.begin(), payload.end());
}

TEST_F(DevSimTest, ConfigurationQueriesGetTheSectionsTheyName)
{
    CSimDeviceConfig config; // no folder configured: the device's own document
    config.channels = 3;
    config.sensors = 2;
    config.alarmOutputs = 2;
    Start(config);
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    // The cases show the forms a query may take: a url in double or single quotes, a document with
    // its terminating zero, or a skeleton naming the wanted sections. Indices count from 0, so
    // with two sensors or outputs index 1 exists and index 2 must be absent.
    const struct {
        const char* name;
        std::string document;
        std::vector<const char*> has;    // in the reply
        std::vector<const char*> hasNot; // not in it
    } cases[] = {
        {"url with channel", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<request version=\"1.0\" "
                "systemType=\"Corvale\" clientType=\"WEB\" url=\"queryChlVideoParam\" "
                "chlno=\"2\"><condition><chlId>1057</chlId></condition></request>",
         {"<brightness default=\"128\" max=\"255\">128</brightness>", "<channel index=\"2\">", "<hue"},
         {"<network>", "<streams"}},
        {"url in single quotes", "<request version='1.0' url='queryTimeCfg' chlno='0'/>",
         {"<time_zone>", "<daylight_saving_time>", "<date_format sel="}, {"<channels"}},
        {"url, text with its terminating zero", std::string("<request url=\"queryUserList\"/>") + '\0',
         {"<users ", "<userlist>", "<password>MTIzNDU2</password>"}, {}},
        {"basic settings", "<request url=\"queryBasicCfg\"/>",
         {"<name max_len=\"32\">", "<video_format sel=\"1\">", "<max_client_num"}, {}},
        {"display skeleton", Fixture("requests/skeleton_display_ch0.xml"),
         {"<name_stamp show=\"on\">", "<time_stamp"}, {"<brightness"}},
        {"encoding skeleton", Fixture("requests/skeleton_encoding_ch1.xml"),
         {"<streams supportcopytoall=\"yes\"", "<stream index=\"1\">", "<video_format"}, {}},
        {"network skeleton", Fixture("requests/skeleton_network.xml"),
         {"<addr_info dhcp=\"no\" ipaddr=\"127.0.0.1\""}, {}},
        {"alarm input skeleton (also names email_info)", Fixture("requests/skeleton_sensors_2.xml"),
         {"<sensor index=\"1\">", "<email_info>", "<ptz_trigger>"}, {"<sensor index=\"2\">"}},
        {"motion", Skeleton(Channel("<motion_alarm></motion_alarm>") + "<email_info></email_info>"),
         {"<motion_alarm>", "<area_info width=\"22\"", "<receivers"}, {}},
        {"exceptions", Skeleton("<disk_full></disk_full><disk_alarm_size></disk_alarm_size>"),
         {"<disk_full buzzer=\"off\"", "<disk_alarm_size sel="}, {"<ip_conflict"}},
        {"alarm outputs", "<request url=\"queryAlarmOutParam\"/>",
         {"<alarmout index=\"1\">", "<buzzer switch="}, {"<alarmout index=\"2\">"}},
        {"PTZ cruises", Skeleton(Channel("<ptz><cruises></cruises></ptz>")),
         {"<cruises ", "<presets ", "<protocol sel="}, {}},
        {"url for parts of a section", "<request url=\"queryChlPresetList\" chlno=\"1\"/>",
         {"<ptz>", "<presets ", "<preset index=\"1\"", "<cruises "}, {"<protocol sel=", "<cruise_dwell_time_list"}},
        {"url for a section with its parts", "<request url=\"queryPtzProtocol\"/>",
         {"<ptz>", "<protocol sel="}, {}},
        {"recording and video loss", Skeleton(Channel("<record></record><video_loss></video_loss>")),
         {"<record>", "<video_loss>", "<pre_time_list_sec sel=\"5\""}, {}},
    };
    // Runs on through both tables, so that Exchange tells the reply to one query from that to
    // another.
    uint32_t sequence = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t kind = 0;
        std::string reply;
        Exchange(client, 0x903, sequence++, c.document, kind, reply);
        EXPECT_EQ(1, kind);
        // Every reply names the device's kind and counts.
        EXPECT_NE(std::string::npos, reply.find("<device_config_info dev_type=\"dvr\""));
        EXPECT_NE(std::string::npos, reply.find("<device_channel_num>3</device_channel_num>"));
        EXPECT_NE(std::string::npos, reply.find("<device_alarmout_num>2</device_alarmout_num>"));
        for (const char* part : c.has)
            EXPECT_NE(std::string::npos, reply.find(part)) << part;
        for (const char* part : c.hasNot)
            EXPECT_EQ(std::string::npos, reply.find(part)) << part;
    }
    // What the device keeps no document of comes from the replies installed with it.
    const struct {
        const char* name;
        std::string document;
        const char* reply;
    } shipped[] = {
        {"disks", Skeleton("<disk_info></disk_info>"), "disks"},
        {"3G", Skeleton("<_3Gnet_info></_3Gnet_info>"), "3gnet"},
        {"vehicle", Skeleton("<car_info></car_info><car_sensors></car_sensors>"), "vehicle"},
        {"access points", Skeleton("<wifi_list></wifi_list>"), "wifi_list"},
    };
    for (const auto& c : shipped) {
        SCOPED_TRACE(c.name);
        uint8_t kind = 0;
        std::string reply;
        Exchange(client, 0x903, sequence++, c.document, kind, reply);
        EXPECT_EQ(1, kind);
        // Compared as a whole: these replies are the installed files byte for byte, not a document
        // the device puts together.
        EXPECT_EQ(Fixture(std::string(c.reply) + ".xml"), reply);
    }
}

// A Corvale recorder's channels say they have sound, but those the configuration lists without;
// a DVR's say nothing of it.
TEST_F(DevSimTest, ARecordersChannelsHaveSoundButThoseListedWithout)
{
    // Each case gives a device kind, the channels configured without sound, and what channels 0, 1
    // and 2 must then say. With kind 3 and channel 1 listed, that is yes, no, yes; with kind 0 no
    // channel says it, also those not listed.
    const struct {
        int kind;
        std::vector<int> without;
        std::vector<bool> sound;
    } cases[] = {{3, {}, {true, true, true}}, {3, {1}, {true, false, true}}, {0, {1}, {false, false, false}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        CSimDeviceConfig config;
        config.headKind = c.kind;
        config.channels = 3;
        config.channelsWithoutAudio = c.without;
        Start(config);
        uint8_t kind = 0;
        std::string reply;
        {
            // The inner block closes the client before the device stops, so each round starts with
            // a fresh connection to a fresh device.
            RawClient client(m_device->GetPort());
            ASSERT_EQ(64u, client.Read(64).size());
            Exchange(client, 0x903, 1, "<request url=\"queryNodeEncodeInfo\"/>", kind, reply);
        }
        EXPECT_EQ(1, kind);
        for (int channel = 0; channel < 3; ++channel) {
            const std::string open = "<channel index=\"" + std::to_string(channel) + "\"";
            const size_t at = reply.find(open);
            ASSERT_NE(std::string::npos, at) << reply;
            // Cuts out the opening tag from its start up to the closing bracket. A search over the
            // whole reply would find the attribute of another channel and pass for the wrong
            // reason.
            const std::string tag = reply.substr(at, reply.find('>', at) - at);
            EXPECT_EQ(c.sound[static_cast<size_t>(channel)], tag.find("supportAudio=\"yes\"") != std::string::npos)
                << tag;
        }
        m_device->Stop();
    }
}

TEST_F(DevSimTest, ConfigurationQueriesWithoutAReplyAreRefused)
{
    Start(CSimDeviceConfig());
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    // All of these are refused alike with ERR_UNSUPPORTED, whether the name could lead out of the
    // folder, names no reply, belongs to a save or does not come from a complete document. The
    // connection stays usable after each.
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
        // Checked before the code is read, since Le32 needs four bytes.
        ASSERT_EQ(4u, reply.size());
        EXPECT_EQ(ERR_UNSUPPORTED, Le32(reinterpret_cast<const unsigned char*>(reply.data())));
    }
}

TEST_F(DevSimTest, ConfiguredFolderReplacesTheShippedReplies)
{
    // A writable array, as mkdtemp replaces the six X in place with the name it chose.
    char folder[] = "/tmp/devsim_replies_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string own = "<device_config_info><time_zone>own</time_zone></device_config_info>";
    // The temporary stream is destroyed at the end of this statement, so the file is complete and
    // closed before the device starts.
    std::ofstream(std::string(folder) + "/queryTimeCfg.xml") << own;
    CSimDeviceConfig config;
    config.configDir = folder;
    Start(config);
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    uint8_t kind = 0;
    std::string reply;
    // The skeleton names time_zone, yet the answer is the file queryTimeCfg.xml: a section named
    // in a skeleton leads to the same file as the url that covers it.
    Exchange(client, 0x903, 1, Skeleton("<time_zone></time_zone>"), kind, reply);
    EXPECT_EQ(1, kind);
    EXPECT_EQ(own, reply);
    // What the folder lacks is not taken from the shipped replies.
    Exchange(client, 0x903, 2, "<request url=\"queryNetCfg\"/>", kind, reply);
    EXPECT_EQ(2, kind);
    // The file goes first, because rmdir removes empty directories only.
    std::remove((std::string(folder) + "/queryTimeCfg.xml").c_str());
    rmdir(folder);
}

TEST_F(DevSimTest, SavesAreRecordedAndAcknowledged)
{
    Start(CSimDeviceConfig());
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    // Three forms of a save: one with its terminating zero, one with the url in single quotes, and
    // one without a url for a section that is otherwise answered from an installed file. All are
    // acknowledged with an empty success.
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
    // Returned in the order of arrival, which the comparison below relies on; the payload is kept
    // whole, including the terminating zero of the first.
    const std::vector<CSimRequest> recorded = m_device->GetRequests(0x904);
    ASSERT_EQ(3u, recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(saves[i], std::string(recorded[i].payload.begin(), recorded[i].payload.end()));
    // The next queries show the saves: the account added, the time zone.
    uint8_t kind = 0;
    std::string reply;
    Exchange(client, 0x903, sequence++, "<request url=\"queryUserList\"/>", kind, reply);
    EXPECT_NE(std::string::npos, reply.find("<name>Z2FzdA==</name>"));
    Exchange(client, 0x903, sequence, "<request url=\"queryTimeCfg\"/>", kind, reply);
    EXPECT_NE(std::string::npos, reply.find("<time_zone>5</time_zone>"));
}

// A test's handler may use the test's locals: the scope that set it ends only once no call of
// it runs, and the device's own handler answers meanwhile.
TEST_F(DevSimTest, AScopedHandlerEndsOnlyOnceNoCallOfItRuns)
{
    Start(CSimDeviceConfig());
    // The lock guards entered and released, and the condition variable announces a change of
    // either. They are declared before scope and so outlive the handler that refers to them.
    std::mutex lock;
    std::condition_variable changed;
    bool entered = false, released = false;
    // Atomic, because the restoring thread sets it while the handler's thread and the test read it
    // without the lock.
    std::atomic<bool> restored{false};
    // Starts with the failing value, so the check at the end also fails when the handler did not
    // get that far.
    bool restoredDuringTheCall = true;
    std::unique_ptr<CSimScopedHandler> scope(
        new CSimScopedHandler(*m_device, 0x903, [&](CSimSession& session, const CSimPacket& packet) {
            std::unique_lock<std::mutex> guard(lock);
            if (!entered) {
                // The first call holds on until the test lets it go.
                entered = true;
                changed.notify_all();
                // The wait gives the lock back while it sleeps. Later calls of the handler on the
                // other connection can thus enter, find entered set, and answer at once.
                changed.wait(guard, [&] { return released; });
                restoredDuringTheCall = restored;
            }
            session.Reply(packet, PACKET_SUCCESS, nullptr, 0);
        }));
    RawClient held(m_device->GetPort());
    RawClient other(m_device->GetPort());
    std::thread restorer;
    // Lets the held call go and waits for the restore, also where an assertion ends the test.
    struct LetGo {
        std::function<void()> run;
        ~LetGo() { run(); }
    } letGo{[&] {
        {
            std::lock_guard<std::mutex> guard(lock);
            released = true;
        }
        changed.notify_all();
        // After the first run the thread is no longer joinable, so the second run from the
        // destructor has no effect.
        if (restorer.joinable())
            restorer.join();
    }};
    ASSERT_EQ(64u, held.Read(64).size());
    ASSERT_EQ(64u, other.Read(64).size());
    held.Write(Packet(0x903, 1, {}));
    {
        std::unique_lock<std::mutex> guard(lock);
        // Restoring may start only when the first call is inside the handler; before that Restore
        // would have nothing to wait for and the test would prove nothing.
        ASSERT_TRUE(changed.wait_for(guard, kLimit, [&] { return entered; }));
    }
    // On a thread of its own, because Restore blocks until the held call returns, and it is this
    // test that lets the call go.
    restorer = std::thread([&] {
        scope->Restore();
        restored = true;
    });
    // Once the device's own handler is back, it answers a query on the other connection.
    std::string reply;
    // While the test's handler is still set, the reply is an empty success. The first reply with a
    // time zone shows that the device's own handler is in place, though the held call has not
    // returned.
    for (uint32_t sequence = 1; reply.find("<time_zone>") == std::string::npos; ++sequence) {
        ASSERT_LT(sequence, 100000u);
        uint8_t kind = 0;
        Exchange(other, 0x903, sequence, "<request url=\"queryTimeCfg\"/>", kind, reply);
        // A fatal failure inside Exchange only leaves Exchange, so the loop has to look for it or
        // it would go on with a broken connection.
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_FALSE(restored) << "Restore returned while a call of the handler ran";
    // Lets the held call finish and joins the thread, so restored and restoredDuringTheCall have
    // their final values from here on.
    letGo.run();
    EXPECT_FALSE(restoredDuringTheCall);
    uint32_t command = 0, sequence = 0;
    uint8_t kind = 0;
    std::vector<unsigned char> payload;
    // The held request is still answered by the handler it started in, although that handler has
    // been replaced meanwhile.
    ASSERT_TRUE(held.ReadPacket(command, sequence, kind, payload));
    EXPECT_EQ(1u, sequence);
    // Once restored, the scope's end changes nothing.
    scope.reset();
    // Sequence 100001 lies above everything the loop may have used.
    Exchange(other, 0x903, 100001, "<request url=\"queryTimeCfg\"/>", kind, reply);
    EXPECT_NE(std::string::npos, reply.find("<time_zone>"));
}

TEST_F(DevSimTest, DiskInformationIsADiskReplyDocument)
{
    Start(CSimDeviceConfig());
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    uint8_t kind = 0;
    std::string reply;
    // The request has no payload at all; the command alone asks for the disks.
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
    // Head, extension and payload: 16 + 28 + 3 = 47 bytes, of which the length field counts 43.
    ASSERT_EQ(16u + 28u + 3u, bytes.size());
    EXPECT_EQ(bytes.size() - 4, Le32(bytes.data()));
    EXPECT_EQ(28, bytes[13]);

    // Take removes a packet from the buffer only when it returns PARSE_OK; with too few or bad
    // bytes the buffer keeps its size. In the third case 48 bytes go in, 47 are taken, and the
    // byte of the next packet stays.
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
             // The extension size 28 becomes 5, with the length unchanged. An extension of that
             // size is refused although all the bytes are there.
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
    // Taken before the stream is opened, so the frame cannot have an earlier time unless it uses
    // another clock.
    const uint64_t before = FileTimeNow();
    std::vector<unsigned char> payload;
    ASSERT_TRUE(FirstLiveFrame(client, payload));
    ASSERT_GE(payload.size(), 24u);
    // A 64-bit time at payload byte 16, low half first. The high half is widened before the shift,
    // since shifting a 32-bit value by 32 is undefined.
    const uint64_t stamped = Le32(&payload[16]) | static_cast<uint64_t>(Le32(&payload[20])) << 32;
    // Stamped with the wall clock, not counted from zero.
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, FileTimeNow());
}

// --- The device's configuration document, its stream notices and its log ------------------

namespace {

// A connection that logged in, so that the device's notices reach it.
void LogIn(RawClient& client)
{
    // For a fresh connection only: it expects the head as the next bytes and the login's reply as
    // the first packet. It uses sequence 1, so the tests continue with higher numbers.
    ASSERT_EQ(64u, client.Read(64).size());
    client.Write(Packet(0x101, 1, LoginRequest("admin", "123456")));
    uint32_t command = 0, sequence = 0;
    uint8_t kind = 0;
    std::vector<unsigned char> payload;
    ASSERT_TRUE(client.ReadPacket(command, sequence, kind, payload));
    ASSERT_EQ(1, kind);
}

// The next packet of that command, skipping others (stream frames); false when none comes.
bool Next(RawClient& client, uint32_t wanted, std::string& text)
{
    uint32_t command = 0, sequence = 0;
    uint8_t kind = 0;
    std::vector<unsigned char> payload;
    do {
        // Whatever is passed over is lost. Callers must therefore ask for packets in the order the
        // device sends them, a reply before the notice that follows it.
        if (!client.ReadPacket(command, sequence, kind, payload))
            return false;
    } while (command != wanted);
    text.assign(payload.begin(), payload.end());
    return true;
}

std::vector<unsigned char> Bytes(const std::string& text)
{
    return std::vector<unsigned char>(text.begin(), text.end());
}

std::vector<unsigned char> LiveOpen(uint32_t node, uint8_t channel)
{
    // The same value as in FirstLiveFrame, but with stream type 2 and the channel's index in byte
    // 5. Naming node and index together teaches the device which node id belongs to which channel.
    std::vector<unsigned char> value(8, 0);
    PutLe32(value, 0, node);
    value[4] = 2;
    value[5] = channel;
    return value;
}

// A request with a task extension whose GUID is sixteen bytes of `task`.
std::vector<unsigned char> TaskPacket(uint32_t command, uint32_t sequence, unsigned char task,
                                      const std::vector<unsigned char>& payload)
{
    // The head takes bytes 0 to 15, the extension 16 to 43 and the payload begins at 44. The GUID
    // fills the first 16 bytes of the extension and the other 12 stay zero. A payload of 8 bytes
    // gives 52 in all and a length of 48.
    std::vector<unsigned char> out(16 + 28 + payload.size(), 0);
    PutLe32(out, 0, static_cast<uint32_t>(12 + 28 + payload.size()));
    PutLe32(out, 4, command);
    PutLe32(out, 8, sequence);
    out[13] = 28;
    std::fill(out.begin() + 16, out.begin() + 32, task);
    std::copy(payload.begin(), payload.end(), out.begin() + 44);
    return out;
}

// Waits for the answer to a keep-alive: every request sent before it has been handled. The
// stream notices (0x915) read on the way go to `notices` where given.
::testing::AssertionResult Handled(RawClient& client, uint32_t sequence,
                                   std::vector<std::string>* notices = nullptr)
{
    // Works as a fence, as the requests of one connection are handled in their order. It replaces
    // waiting for a fixed time where a test must show that something did not happen.
    client.Write(Packet(0x102, sequence, {}));
    uint32_t command = 0, seen = 0;
    uint8_t kind = 0;
    std::vector<unsigned char> payload;
    while (client.ReadPacket(command, seen, kind, payload)) {
        // Both are compared, so that the answer to an earlier keep-alive is not taken for this
        // one.
        if (command == 0x102 && seen == sequence)
            return kind == 1 ? ::testing::AssertionSuccess()
                             : ::testing::AssertionFailure() << "keep-alive refused";
        if (command == 0x915 && notices)
            notices->emplace_back(payload.begin(), payload.end());
    }
    return ::testing::AssertionFailure() << "no answer to the keep-alive";
}

} // namespace

TEST_F(DevSimTest, SavesChangeWhatTheNextQueriesGet)
{
    CSimDeviceConfig config;
    config.channels = 2;
    config.sensors = 2;
    Start(config);
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    // The cases run in order against one document, so what a case saved is still there for the
    // next. Every save here is acknowledged, even that of a section the device does not keep.
    const struct {
        const char* name;
        std::string save;
        std::string query;
        std::vector<const char*> has;
        std::vector<const char*> hasNot;
    } cases[] = {
        {"a device section", "<device_config_info url=\"editNetCfg\"><network><dns1>10.0.0.9</dns1></network></device_config_info>",
         "<request url=\"queryNetCfg\"/>", {"<dns1>10.0.0.9</dns1>"}, {"<http_port"}},
        {"one channel's section, the others as they were",
         "<device_config_info><channels><channel index=\"1\"><brightness max=\"255\">33</brightness></channel>"
         "</channels></device_config_info>",
         "<request url=\"queryChlVideoParam\"/>", {"<brightness max=\"255\">33</brightness>",
         "<brightness default=\"128\" max=\"255\">128</brightness>"}, {}},
        {"an alarm input by its index",
         "<device_config_info><sensors><sensor index=\"1\"><switch>on</switch></sensor></sensors></device_config_info>",
         Skeleton("<sensors><sensor index=\"1\"><switch/></sensor></sensors>"),
         {"<switch>on</switch>", "<sensor index=\"0\">", "<type sel="}, {}},
        {"accounts added, changed and deleted",
         "<device_config_info><users><addusers><user id=\"3\"><name>Z2FzdA==</name></user></addusers>"
         "<modifyusers><user id=\"0\"><name>YWRtaW4=</name><password>bmV3</password></user></modifyusers>"
         "</users></device_config_info>",
         "<request url=\"queryUserList\"/>", {"<item id=\"3\">", "<password>bmV3</password>"},
         {"MTIzNDU2"}},
        {"sections the device does not keep are ignored",
         "<device_config_info><nothing_kept>1</nothing_kept></device_config_info>",
         "<request url=\"queryBasicCfg\"/>", {"<authorization>off</authorization>"}, {"nothing_kept"}},
    };
    uint32_t sequence = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t kind = 0;
        std::string reply;
        Exchange(client, 0x904, sequence++, c.save, kind, reply);
        EXPECT_EQ(1, kind);
        // The query follows the acknowledgement on the same connection, so it must already see the
        // saved state.
        Exchange(client, 0x903, sequence++, c.query, kind, reply);
        for (const char* part : c.has)
            EXPECT_NE(std::string::npos, reply.find(part)) << part << "\n" << reply;
        for (const char* part : c.hasNot)
            EXPECT_EQ(std::string::npos, reply.find(part)) << part;
    }
    // A deleted account goes.
    uint8_t kind = 0;
    std::string reply;
    Exchange(client, 0x904, sequence++,
             "<device_config_info><users><deleteusers><user id=\"3\"/></deleteusers></users></device_config_info>",
             kind, reply);
    Exchange(client, 0x903, sequence++, "<request url=\"queryUserList\"/>", kind, reply);
    EXPECT_EQ(std::string::npos, reply.find("<item id=\"3\">"));
    // What is not a document of the device is refused and changes nothing.
    for (const char* bad : {"<request url=\"editNetCfg\"/>", "<device_config_info>", "junk"}) {
        SCOPED_TRACE(bad);
        Exchange(client, 0x904, sequence++, bad, kind, reply);
        EXPECT_EQ(2, kind);
        ASSERT_EQ(4u, reply.size());
        EXPECT_EQ(ERR_BAD_REQUEST, Le32(reinterpret_cast<const unsigned char*>(reply.data())));
    }
}

namespace {

// A list request of the live view: u32 the channel's node id, its index, 3 zero bytes.
std::string ListRequest(uint32_t node, uint8_t channel)
{
    std::vector<unsigned char> payload(8, 0);
    PutLe32(payload, 0, node);
    // The index is in byte 4 here, whereas LiveOpen puts it in byte 5 behind the stream type.
    payload[4] = channel;
    return std::string(payload.begin(), payload.end());
}

// The records of a list reply as "node index name"; "<cut>" for bytes that make no record and
// "<unterminated>" for a name that fills its field.
std::vector<std::string> ListRecords(const std::string& reply)
{
    std::vector<std::string> rows;
    const auto* p = reinterpret_cast<const unsigned char*>(reply.data());
    // A record has 44 bytes: node id, index and a name field of 36. A reply of 88 bytes gives two
    // rows, one of 50 gives a row and "<cut>", and an empty one gives none.
    for (size_t at = 0; at < reply.size(); at += 44) {
        if (reply.size() - at < 44) {
            rows.push_back("<cut>");
            break;
        }
        const char* name = reply.data() + at + 8;
        // Bounded by the field, so a name without a terminator is reported and does not run on
        // into the next record.
        const size_t length = strnlen(name, 36);
        rows.push_back(std::to_string(Le32(p + at)) + " " + std::to_string(Le32(p + at + 4)) + " " +
                       (length == 36 ? "<unterminated>" : std::string(name, length)));
    }
    return rows;
}

} // namespace

TEST_F(DevSimTest, PresetAndCruiseListsAreRecordsOfTheNamesTheConfigurationKeeps)
{
    CSimDeviceConfig config;
    config.channels = 2;
    Start(config);
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    // Longer than the field: of its 36 bytes one is for the terminator, so 35 of the 40 letters
    // must remain.
    const std::string longName(40, 'n');
    // 34 bytes, then a three-byte character that the field's last byte cannot hold.
    const std::string cutName = std::string(34, 'c') + "\xE9\x97\xA8";
    const std::string presets =
        "<device_config_info><channels><channel index=\"0\"><ptz><presets>"
        "<preset index=\"2\" switch=\"off\">" + CSimConfigDocument::Base64("Renamed") + "</preset>"
        "<preset index=\"7\" switch=\"on\">" + CSimConfigDocument::Base64("门口 Gate") + "</preset>"
        "<preset index=\"8\">" + CSimConfigDocument::Base64(longName) + "</preset>"
        "<preset index=\"9\">" + CSimConfigDocument::Base64(cutName) + "</preset>"
        "<!-- not a preset --><reserved index=\"255\">aGlkZGVu</reserved>"
        "</presets></ptz></channel></channels></device_config_info>";
    // The cases build on one another: what one saves, the later ones see. Saving presets replaces
    // the channel's list, so preset 1 disappears while the new name of 2 stays. The node id of the
    // request comes back in every record as it was sent.
    const struct {
        const char* name;
        std::string save;     // saved first, when not empty
        uint32_t command;
        std::string request;
        std::vector<std::string> records;
    } cases[] = {
        {"the presets the device starts with", "", 0xB03, ListRequest(4242, 0),
         {"4242 1 Preset 1", "4242 2 Preset 2"}},
        {"its cruise", "", 0xB04, ListRequest(4242, 1), {"4242 0 Round"}},
        {"presets saved by the channel page, names cut within the field", presets, 0xB03,
         ListRequest(4242, 0),
         {"4242 2 Renamed", "4242 7 门口 Gate", "4242 8 " + std::string(35, 'n'),
          "4242 9 " + std::string(34, 'c')}},
        {"the other channel keeps its own", "", 0xB03, ListRequest(77, 1),
         {"77 1 Preset 1", "77 2 Preset 2"}},
        {"a cruise created one at a time",
         "<device_config_info url=\"createChlCruise\" chlno=\"0\"><content><name>Walk</name>"
         "<presets><item index=\"1\"><speed>4</speed><holdTime>5</holdTime></item></presets>"
         "</content></device_config_info>",
         0xB04, ListRequest(4242, 0), {"4242 0 Round", "4242 1 Walk"}},
        {"a channel the device does not have", "", 0xB04, ListRequest(4242, 9), {}},
    };
    uint32_t sequence = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t kind = 0;
        std::string reply;
        if (!c.save.empty()) {
            Exchange(client, 0x904, sequence++, c.save, kind, reply);
            ASSERT_EQ(1, kind);
        }
        Exchange(client, c.command, sequence++, c.request, kind, reply);
        EXPECT_EQ(1, kind);
        EXPECT_EQ(c.records, ListRecords(reply));
    }
    // A request too short to name a channel is refused.
    uint8_t kind = 0;
    std::string reply;
    // Four bytes hold the node id but not the index at byte 4, so the device cannot tell which
    // channel is meant.
    Exchange(client, 0xB03, sequence++, std::string(4, '\0'), kind, reply);
    EXPECT_EQ(2, kind);
    ASSERT_EQ(4u, reply.size());
    EXPECT_EQ(ERR_BAD_REQUEST, Le32(reinterpret_cast<const unsigned char*>(reply.data())));

    // With a reply folder, the lists are its preset and cruise files'.
    config.configDir = DEVICEXML_DATA_DIR;
    // Ends the first device, so client and its sequence numbers are done with; a new connection
    // follows.
    Start(config);
    RawClient fromFolder(m_device->GetPort());
    ASSERT_EQ(64u, fromFolder.Read(64).size());
    Exchange(fromFolder, 0xB03, 1, ListRequest(5, 0), kind, reply);
    // The parentheses keep the commas inside the braces from being taken as separate macro
    // arguments. A preset with an empty name still has its record.
    EXPECT_EQ((std::vector<std::string>{"5 1 Preset 1", "5 2 门口", "5 3 "}), ListRecords(reply));
    Exchange(fromFolder, 0xB04, 2, ListRequest(5, 0), kind, reply);
    EXPECT_EQ((std::vector<std::string>{"5 0 Runde A", "5 1 "}), ListRecords(reply));
}

TEST_F(DevSimTest, AChannelsStreamsAreReportedOnceItsNodeIDIsKnown)
{
    // The two rounds differ in PTZEnable and in the functions listed as missing: with PTZ the list
    // is the configured "s:", without it the PTZ entries are appended to that.
    for (bool ptz : {true, false}) {
        SCOPED_TRACE(ptz ? "with PTZ" : "without PTZ");
        CSimDeviceConfig config;
        config.channels = 4;
        config.streams = 2;
        config.ptz = ptz;
        config.noFunctions = "s:";
        // One frame for each stream keeps the frames from crowding the packets this test reads
        // through.
        config.liveFrameLimit = 1;
        Start(config);
        RawClient client(m_device->GetPort());
        LogIn(client);
        // The first live open of a channel names its node id.
        client.Write(Packet(0x501, 2, LiveOpen(7001, 1)));
        std::string notice;
        ASSERT_TRUE(Next(client, 0x915, notice));
        // The picture size of the streams' resolution: that of the clips the device sends.
        const std::string items = "<ITEM RES=\"352x288\" RATE=\"25\"/><ITEM RES=\"352x288\" RATE=\"25\"/>";
        EXPECT_EQ("<ID>7001</ID>" + items + "<AUDIO>1</AUDIO><PTZEnable>" + (ptz ? "1" : "0") +
                      "</PTZEnable><nofunc>s:" + (ptz ? "" : "p:pp:z:c:t:w:") + "</nofunc>",
                  notice);
        EXPECT_EQ(7001u, m_device->ConfigCommands().ChannelNode(1));
        // A Corvale query naming another channel: its notice follows the reply.
        client.Write(Packet(0x903, 3, Bytes("<request url=\"queryChlVideoParam\" chlno=\"2\">"
                                            "<condition><chlId>7002</chlId></condition></request>")));
        std::string reply;
        // The reply is asked for first and the notice second, as they are sent. The other way
        // round, Next would drop the reply on its way to the notice.
        ASSERT_TRUE(Next(client, 0x903, reply));
        ASSERT_TRUE(Next(client, 0x915, notice));
        // A position of 0 means that the notice begins with the id; the rest of its text was
        // checked above.
        EXPECT_EQ(0u, notice.find("<ID>7002</ID>"));
        // A save changing channel 1's streams reports it again, with the new rate (the saved
        // stream names no resolution: the clips' size); a save of something else does not.
        client.Write(Packet(0x904, 4, Bytes("<device_config_info><channels><channel index=\"1\"><streams>"
                                            "<stream index=\"0\"><rate>12</rate></stream></streams>"
                                            "</channel></channels></device_config_info>")));
        ASSERT_TRUE(Next(client, 0x904, reply));
        ASSERT_TRUE(Next(client, 0x915, notice));
        EXPECT_EQ(0u, notice.find("<ID>7001</ID><ITEM RES=\"352x288\" RATE=\"12\"/>"));
        // The same node again, or one beyond the device's channels: no notice. The stream
        // reply shows the open was answered without one.
        client.Write(Packet(0x904, 5, Bytes("<device_config_info><time_zone>1</time_zone></device_config_info>")));
        client.Write(Packet(0x501, 6, LiveOpen(7001, 1)));
        client.Write(Packet(0x501, 7, LiveOpen(7009, 9)));
        client.Write(Packet(0x903, 8, Bytes("<request url=\"queryTimeCfg\"/>")));
        uint32_t command = 0, sequence = 0;
        uint8_t kind = 0;
        std::vector<unsigned char> payload;
        // Reads every packet up to the reply of the last request and fails on a notice among them.
        // That reply marks the end: by then the save and both opens before it have been handled.
        do {
            ASSERT_TRUE(client.ReadPacket(command, sequence, kind, payload));
            EXPECT_NE(0x915u, command);
        } while (!(command == 0x903 && sequence == 8));
        m_device->Stop();
    }
}

namespace {

// The stream notices a connection has been sent by the time its keep-alive is answered, which
// is after every request it sent before has been handled (and, for a save, after the save told
// every connection).
std::vector<std::string> NoticesUntilHandled(RawClient& client, uint32_t sequence)
{
    std::vector<std::string> notices;
    // Collects the notices passed on the way to the keep-alive's answer. An empty result thus
    // means that none was sent, not that the wait was too short.
    Handled(client, sequence, &notices);
    return notices;
}

} // namespace

TEST_F(DevSimTest, EachConnectionIsToldAChannelsStreamsWhateverOthersTaughtTheDevice)
{
    // As clients with fresh databases give them: the device is node 12, its channels 13 to 16.
    CSimDeviceConfig config;
    config.channels = 4;
    config.liveFrameLimit = 1;
    Start(config);
    const std::string tail = "<AUDIO>1</AUDIO><PTZEnable>1</PTZEnable><nofunc></nofunc>";
    const std::string clip = "<ITEM RES=\"352x288\" RATE=\"25\"/>";
    const std::string first = "<ID>13</ID>" + clip + clip + tail;
    const std::string second = "<ID>14</ID>" + clip + clip + tail;
    // The saved streams section replaces the channel's: one stream at the saved rate, with the
    // clips' size (the save names no resolution), and no audio.
    const std::string saved = "<ID>13</ID><ITEM RES=\"352x288\" RATE=\"12\"/><AUDIO>0</AUDIO>"
                              "<PTZEnable>1</PTZEnable><nofunc></nofunc>";
    const std::vector<unsigned char> query = Bytes(
        "<request url=\"queryChlVideoParam\" chlno=\"0\"><condition><chlId>13</chlId></condition>"
        "</request>");
    const std::vector<unsigned char> save = Bytes(
        "<device_config_info><channels><channel index=\"0\"><streams><stream index=\"0\"><rate>12"
        "</rate></stream></streams></channel></channels></device_config_info>");
    typedef std::vector<std::string> Notices;
    // What is checked is that the device remembers for each connection what it was told. A is told
    // once and not again. B uses the same node id later and is told as well, though the device
    // knew it by then. A save of the streams reaches every connection that knows the channel.
    const struct {
        const char* what;
        char on;                              // the connection that sends the request
        uint32_t command;                     // 0: the connection ends
        std::vector<unsigned char> request;
        std::map<char, Notices> told;         // by connection, those still open; none: nothing
    } steps[] = {
        {"a live open names the channel", 'A', 0x501, LiveOpen(13, 0), {{'A', {first}}}},
        {"the same connection opens it again", 'A', 0x501, LiveOpen(13, 0), {}},
        {"the same connection queries it", 'A', 0x903, query, {}},
        {"the first client quits", 'A', 0, {}, {}},
        {"the next client opens it under the same node id", 'B', 0x501, LiveOpen(13, 0),
         {{'B', {first}}}},
        {"a client beside it queries it", 'C', 0x903, query, {{'C', {first}}}},
        {"that client opens another channel", 'C', 0x501, LiveOpen(14, 1), {{'C', {second}}}},
        {"a save changes the channel's streams", 'B', 0x904, save,
         {{'B', {saved}}, {'C', {saved}}}},
    };
    std::map<char, std::unique_ptr<RawClient>> open;
    // Shared by all connections and above the 1 that LogIn uses, so no number occurs twice.
    uint32_t sequence = 10;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Looking up a name that is not there yet adds an empty entry, and the lines below then
        // connect and log in. A step thus brings its connection with it the first time it is
        // named.
        std::unique_ptr<RawClient>& client = open[step.on];
        if (!client) {
            client.reset(new RawClient(m_device->GetPort()));
            LogIn(*client);
        }
        if (step.command == 0) {
            // Erasing the entry destroys the client and closes its socket. The reference taken
            // above is dead from here on, so this branch must leave the round without using it.
            open.erase(step.on);
            const int left = static_cast<int>(open.size());
            // The device notices the close on its own thread. Waiting for the session count
            // ensures that the next step does not meet the old session.
            ASSERT_TRUE(m_device->WaitUntil(
                [left](const CSimStats& s) { return s.openSessions == left; }, kLimit));
            continue;
        }
        client->Write(Packet(step.command, sequence++, step.request));
        // The sender first: its handler has told whom it tells once its keep-alive is answered.
        std::vector<char> order{step.on};
        for (const auto& entry : open)
            if (entry.first != step.on)
                order.push_back(entry.first);
        for (char name : order) {
            SCOPED_TRACE(std::string("connection ") + name);
            const auto expected = step.told.find(name);
            // A connection missing from told must have received nothing. That is checked for each
            // open connection, not just for the one that sent the request.
            EXPECT_EQ(expected == step.told.end() ? Notices() : expected->second,
                      NoticesUntilHandled(*open[name], sequence++));
        }
    }
    EXPECT_EQ(13u, m_device->ConfigCommands().ChannelNode(0));
}

TEST_F(DevSimTest, ASaveTellsEachConnectionTheChannelsStreamsUnderTheNodeIDItNamed)
{
    // Two clients with databases of their own, which added the device's channels in different
    // orders, and a third that knows another channel of the device only.
    CSimDeviceConfig config;
    config.channels = 4;
    config.liveFrameLimit = 1;
    Start(config);
    std::map<char, std::unique_ptr<RawClient>> clients;
    for (char name : {'A', 'B', 'C'}) {
        clients[name].reset(new RawClient(m_device->GetPort()));
        LogIn(*clients[name]);
    }
    uint32_t sequence = 10;
    // Gives each client its own ids: for A channels 0 and 1 are nodes 13 and 14, for B they are 22
    // and 23, and C knows only channel 3, as 16. One of the five uses a query, the others a live
    // open; both teach the device the id.
    const struct {
        char on;
        uint32_t command;
        std::vector<unsigned char> request;
    } naming[] = {
        {'A', 0x501, LiveOpen(13, 0)},
        {'A', 0x501, LiveOpen(14, 1)},
        {'B', 0x903, Bytes("<request url=\"queryNodeEncodeInfo\" chlno=\"0\"><condition><chlId>22</chlId>"
                           "</condition></request>")},
        {'B', 0x501, LiveOpen(23, 1)},
        {'C', 0x501, LiveOpen(16, 3)},
    };
    for (const auto& step : naming) {
        clients[step.on]->Write(Packet(step.command, sequence++, step.request));
        // Every step names a channel that is new to its connection, so exactly one notice is due.
        // Taking it here also leaves the connections empty for the saves.
        ASSERT_EQ(1u, NoticesUntilHandled(*clients[step.on], sequence++).size());
    }
    // A save as the channel's encoding page sends it: a main stream at 720P and 17 frames a second.
    const auto save = [](int channel) {
        return Bytes("<device_config_info><channels><channel index=\"" + std::to_string(channel) +
                     "\"><streams><stream index=\"0\"><resolution sel=\"2\"><item id=\"2\" name=\"720P\"/>"
                     "</resolution><rate>17</rate></stream></streams></channel></channels>"
                     "</device_config_info>");
    };
    // The saved section selects resolution 2, whose item is named 720P, and that becomes 1280x720
    // in the notice. It has one stream and nothing about sound, hence one ITEM and AUDIO 0.
    const std::string saved = "<ITEM RES=\"1280x720\" RATE=\"17\"/><AUDIO>0</AUDIO><PTZEnable>1</PTZEnable>"
                              "<nofunc></nofunc>";
    typedef std::vector<std::string> Notices;
    const struct {
        const char* what;
        char on;
        int channel;
        std::map<char, Notices> told;
    } saves[] = {
        {"the first client saves the first channel", 'A', 0,
         {{'A', {"<ID>13</ID>" + saved}}, {'B', {"<ID>22</ID>" + saved}}, {'C', {}}}},
        {"the second client saves the second channel", 'B', 1,
         {{'A', {"<ID>14</ID>" + saved}}, {'B', {"<ID>23</ID>" + saved}}, {'C', {}}}},
    };
    for (const auto& step : saves) {
        SCOPED_TRACE(step.what);
        clients[step.on]->Write(Packet(0x904, sequence++, save(step.channel)));
        // The saver first: once its keep-alive is answered, the save has told whom it tells.
        std::vector<char> order{step.on};
        for (const auto& entry : clients)
            if (entry.first != step.on)
                order.push_back(entry.first);
        for (char name : order) {
            SCOPED_TRACE(std::string("connection ") + name);
            // at throws for a missing name, so each case must list all three clients, C with an
            // empty list. For the save of channel 0 the notices differ only in the id, 13 for A
            // and 22 for B.
            EXPECT_EQ(step.told.at(name), NoticesUntilHandled(*clients[name], sequence++));
        }
    }
}

TEST_F(DevSimTest, ByDefaultEveryStreamIsDescribedAtTheSizeOfThePicturesSent)
{
    const struct {
        int width;
        int height;
        const char* resolution; // the name the encoding page shows
    } cases[] = {
        {352, 288, "CIF"},
        {1280, 720, "720P"},
        {320, 240, "320x240"}, // a size the device's list lacks is offered by its size
    };
    for (const auto& c : cases) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        CSimDeviceConfig config;
        config.channels = 2;
        config.liveFrameLimit = 1;
        config.clipWidth = c.width;
        config.clipHeight = c.height;
        Start(config);
        RawClient client(m_device->GetPort());
        LogIn(client);
        client.Write(Packet(0x501, 2, LiveOpen(7001, 0)));
        std::string notice;
        ASSERT_TRUE(Next(client, 0x915, notice));
        const std::string item = "<ITEM RES=\"" + size + "\" RATE=\"25\"/>";
        // The same item twice, one for each of the two streams a channel has by default, both at
        // the clip's size.
        EXPECT_EQ(0u, notice.find("<ID>7001</ID>" + item + item + "<AUDIO>")) << notice;
        // What the encoding page reads (the live stream's packets may come first).
        client.Write(Packet(0x903, 3, Bytes("<request url=\"queryNodeEncodeInfo\"/>")));
        std::string reply;
        ASSERT_TRUE(Next(client, 0x903, reply));
        // The first channel's main stream: its selected resolution is the one of that name.
        const std::string selected = "<resolution sel=\"";
        const size_t at = reply.find(selected);
        ASSERT_NE(std::string::npos, at) << reply;
        // The text between the quotes after sel: it starts behind the searched text, and its
        // length is the position of the next quote less that start.
        const std::string sel = reply.substr(at + selected.size(), reply.find('"', at + selected.size()) -
                                                                       at - selected.size());
        // The selection is an item's id, so the item with that id must carry the expected name.
        // With sel 2, for instance, the text looked for is item id 2 with name 720P. The search
        // starts at the selection, to skip anything before it.
        EXPECT_NE(std::string::npos, reply.find("<item id=\"" + sel + "\" name=\"" + c.resolution + "\">", at))
            << reply;
        m_device->Stop();
    }
}

TEST_F(DevSimTest, LogSearchesGetWholeBinaryRecordsOfThePeriod)
{
    Start(CSimDeviceConfig());
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    // The binary search has its start time at byte 4 and its end time at byte 8; the rest stays
    // zero. The query by url below asks for the same period as text.
    std::vector<unsigned char> search(24, 0);
    PutLe32(search, 4, 1700000000);
    PutLe32(search, 8, 1700086400);
    const std::vector<std::vector<unsigned char>> requests = {
        Packet(0x403, 1, search),
        Packet(0x903, 2, Bytes("<request url=\"queryLog\"><condition><logType><item>LOG_TYPE_INFORMATION"
                               "</item></logType><startTime>1700000000</startTime><endTime>1700086400"
                               "</endTime><langId>0x0409</langId></condition></request>")),
    };
    for (const auto& request : requests) {
        client.Write(request);
        uint32_t command = 0, sequence = 0;
        uint8_t kind = 0;
        std::vector<unsigned char> reply;
        ASSERT_TRUE(client.ReadPacket(command, sequence, kind, reply));
        EXPECT_EQ(1, kind);
        // An empty reply would pass the two checks that follow without looking at a single record.
        ASSERT_FALSE(reply.empty());
        ASSERT_EQ(0u, reply.size() % 92);
        // Each record has 92 bytes: a number other than 0 first, the time at 4, the address at 24
        // and the user's name at 28. Both kinds of search return this form.
        for (size_t at = 0; at < reply.size(); at += 92) {
            SCOPED_TRACE(at / 92);
            EXPECT_NE(0u, Le32(&reply[at]));
            const uint32_t time = Le32(&reply[at + 4]);
            EXPECT_GE(time, 1700000000u);
            EXPECT_LE(time, 1700086400u);
            EXPECT_EQ(std::vector<unsigned char>({127, 0, 0, 1}),
                      std::vector<unsigned char>(reply.begin() + at + 24, reply.begin() + at + 28));
            // Compares up to a zero byte, so the name must be terminated inside its field.
            EXPECT_STREQ("admin", reinterpret_cast<const char*>(&reply[at + 28]));
        }
    }
}

TEST_F(DevSimTest, ChosenCommandsAreAnsweredWithTheirErrorCode)
{
    CSimDeviceConfig config;
    // Maps a command to the code it is to be refused with. 0x908 is not in the map and shows that
    // other commands are answered as usual.
    config.errorAnswers = {{0x913, 0x20000016}, {0x914, 0x20000017}, {0x904, 0x20000033}};
    Start(config);
    RawClient client(m_device->GetPort());
    ASSERT_EQ(64u, client.Read(64).size());
    const struct {
        uint32_t command;
        uint8_t kind;
        uint32_t code;
    } cases[] = {{0x913, 2, 0x20000016}, {0x914, 2, 0x20000017}, {0x904, 2, 0x20000033},
                 {0x908, 1, 0}};
    uint32_t sequence = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        uint8_t kind = 0;
        std::string reply;
        Exchange(client, c.command, sequence++, "<device_config_info/>", kind, reply);
        EXPECT_EQ(c.kind, kind);
        // Code 0 in the table stands for an expected success, whose payload is not examined.
        if (c.code != 0) {
            ASSERT_EQ(4u, reply.size());
            EXPECT_EQ(c.code, Le32(reinterpret_cast<const unsigned char*>(reply.data())));
        }
    }
    // A refused save leaves the document as it was.
    EXPECT_EQ(std::string::npos, m_device->ConfigCommands().Document().Text().find("url"));
}

TEST_F(DevSimTest, TheReporterConnectsAgainWhenItsConnectionIsGone)
{
    Listener listener(4);
    ASSERT_NE(0, listener.port);
    CSimDeviceConfig config;
    config.reportID = 77;
    Start(config);
    {
        // The inner block ends the reporter while the device and the listener still exist. The
        // interval of 5 ms keeps the second round from waiting long.
        CSimReporter reporter(*m_device, "127.0.0.1", listener.port, std::chrono::milliseconds(5));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            // Blocks until the device connects. The second round can only get past this if the
            // reporter has noticed the close of the first connection and connected anew.
            int fd = accept(listener.fd, nullptr, nullptr);
            ASSERT_GE(fd, 0);
            unsigned char head[64];
            ASSERT_EQ(64, recv(fd, head, 64, MSG_WAITALL));
            EXPECT_EQ(77u, Le32(&head[20]));
            close(fd); // the client drops it: the device comes again
        }
    }
}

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
    // The opens are handled on the device's side, so the count is only meaningful once both
    // connections have had their keep-alive answered.
    ASSERT_TRUE(Handled(a, 100));
    ASSERT_TRUE(Handled(b, 101));
    // Four opens give three streams: type 1 on a, type 2 on a and type 1 on b. The second open on
    // a has another GUID but the same channel and type, so it joins.
    EXPECT_EQ(3u, m_device->RunningTasks());

    // The stream goes on while one of its openers still watches it, whichever closed first.
    a.Write(TaskPacket(0x502, 5, 1, value(77, 1)));
    ASSERT_TRUE(Handled(a, 102));
    // The close names the GUID that started the stream, but GUID 2 still watches it, so the count
    // stays. When that one closes too, the stream ends and 2 remain.
    EXPECT_EQ(3u, m_device->RunningTasks());
    a.Write(TaskPacket(0x502, 6, 2, value(77, 1)));
    ASSERT_TRUE(Handled(a, 103));
    EXPECT_EQ(2u, m_device->RunningTasks());
    // A new opener starts it again from its first picture.
    a.Write(TaskPacket(0x501, 7, 7, value(77, 1)));
    ASSERT_TRUE(Handled(a, 104));
    // The stream ended with its last opener, so this open starts one instead of joining, and the
    // count goes from 2 back to 3.
    EXPECT_EQ(3u, m_device->RunningTasks());
}
