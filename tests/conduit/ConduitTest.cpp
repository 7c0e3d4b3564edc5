// The socket library against real loopback sockets: connects, accepts, immediate transfers,
// addresses, handles and listeners.
#include "BlackHoleListener.h"
#include "Conduit.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Upper bound for the waits below. They return as soon as the awaited event arrives, so a passing
// run does not spend these seconds; a lost event becomes a failed check instead of a hang.
const std::chrono::seconds kLimit(60);

// A port nobody listens on: bound once to find it, then released.
unsigned short FreePort()
{
    // The zeroed address leaves port 0, which makes the system choose an unused port. getsockname
    // reads the choice back in network byte order, hence the ntohs at the end.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

// Keeps what the accept callback reports and lets a test block until it has come. The lock and the
// condition let the callback run on a different thread from the test. The handles pile up in order
// of arrival, while port and address hold the values of the latest accept.
class AcceptRecorder : public CListenSocketObserver
{
public:
    void OnAcceptCreateSocket(int socket, unsigned short port, unsigned int address) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_handles.push_back(socket);
        m_port = port;
        m_address = address;
        m_changed.notify_all();
    }

    size_t Count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_handles.size();
    }

    // Waits for the accept at a given position rather than for the next wake-up, so a handle
    // recorded before the call is returned at once. Gives 0 when the limit passes, which Connect
    // treats as a failure.
    int WaitForHandle(size_t index)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait_for(guard, kLimit, [&] { return m_handles.size() > index; });
        return m_handles.size() > index ? m_handles[index] : 0;
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<int> m_handles;
    unsigned short m_port = 0;
    unsigned int m_address = 0;
};

// Polls every 2 ms until the connect reports a result or the limit passes. The result starts at 0,
// so a connect that never reports one fails the checks that expect a negative value.
int WaitConnect(int handle)
{
    int result = 0;
    const auto deadline = std::chrono::steady_clock::now() + kLimit;
    while (!CONDUIT_PopConnectResult(handle, result) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return result;
}

class ConduitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CONDUIT_Initial("", 0);
        m_port = FreePort();
        ASSERT_TRUE(CONDUIT_StartListen(m_port, &m_accepts, 0, 1));
    }
    void TearDown() override
    {
        // The listener was given a pointer to m_accepts, so it is stopped while the recorder still
        // exists. The limits are put back because some tests shorten them and the setting would
        // carry over into the next test.
        CONDUIT_StopListen(m_port);
        CONDUIT_Quit();
        CONDUIT_SetWaitLimits(3000, 10000);
    }

    // A connected pair: the client handle and the handle the listener accepted.
    void Connect(int& client, int& server)
    {
        // Counted before connecting, so the index names the accept this connect will cause: 0 for
        // the first pair, 1 for the second. Counting afterwards could already include that accept
        // and wait for one more.
        const size_t index = m_accepts.Count();
        client = CONDUIT_AddConnect(0, "127.0.0.1", m_port);
        ASSERT_NE(0, client);
        ASSERT_EQ(CONDUIT_CONNECTED, WaitConnect(client));
        server = m_accepts.WaitForHandle(index);
        ASSERT_NE(0, server);
    }

    unsigned short m_port = 0;
    AcceptRecorder m_accepts;
};

TEST_F(ConduitTest, ConnectedPairMovesBytesBothWays)
{
    int client = 0, server = 0;
    Connect(client, server);
    char out[] = "0123456789";
    EXPECT_EQ(10, CONDUIT_Send_Immediate(client, out, 10));
    char in[16] = {};
    // The last argument 1 makes the receive wait for the requested bytes, so the check does not
    // depend on how quickly loopback delivers them.
    EXPECT_EQ(10, CONDUIT_Recv_Immediate(server, in, 10, 1));
    EXPECT_EQ(0, std::memcmp(in, out, 10));
    EXPECT_EQ(3, CONDUIT_Send_Immediate(server, out, 3));
    EXPECT_EQ(3, CONDUIT_Recv_Immediate(client, in, 3, 1));
    EXPECT_EQ(m_port, m_accepts.m_port);
    // The callback gives the address in network byte order but the port in host order, which is
    // why only the address is converted here.
    EXPECT_EQ(htonl(INADDR_LOOPBACK), m_accepts.m_address);
    CONDUIT_DestroyHNetCommunication(client);
    CONDUIT_DestroyHNetCommunication(server);
}

TEST_F(ConduitTest, AddressesOfBothEndsMatch)
{
    int client = 0, server = 0;
    Connect(client, server);
    sockaddr_in clientLocal = {}, clientPeer = {}, serverLocal = {}, serverPeer = {};
    ASSERT_TRUE(CONDUIT_GetLocalIP(client, clientLocal));
    ASSERT_TRUE(CONDUIT_GetRemoteIP(client, clientPeer));
    ASSERT_TRUE(CONDUIT_GetLocalIP(server, serverLocal));
    ASSERT_TRUE(CONDUIT_GetRemoteIP(server, serverPeer));
    // Each end must name the other: the local port of one side is the peer port of the other. Both
    // values are in network byte order and compare directly, while m_port needs htons.
    EXPECT_EQ(clientLocal.sin_port, serverPeer.sin_port);
    EXPECT_EQ(serverLocal.sin_port, clientPeer.sin_port);
    EXPECT_EQ(htons(m_port), clientPeer.sin_port);
    CONDUIT_DestroyHNetCommunication(client);
    CONDUIT_DestroyHNetCommunication(server);
}

TEST_F(ConduitTest, WaitingReceiveFromSilentPeerEndsWithWhatCame)
{
    // The first limit bounds a waiting receive and the second a connect. A small first value lets
    // the silent case below finish quickly.
    CONDUIT_SetWaitLimits(100, 0);
    int client = 0, server = 0;
    Connect(client, server);
    char buffer[64];
    EXPECT_EQ(0, CONDUIT_Recv_Immediate(client, buffer, 64, 1));
    char part[] = "abcd";
    CONDUIT_Send_Immediate(server, part, 4);
    // 4 of the 64 wanted bytes arrive. The receive waits for the rest until the limit and then
    // returns the 4 it has, not an error.
    EXPECT_EQ(4, CONDUIT_Recv_Immediate(client, buffer, 64, 1));
    CONDUIT_DestroyHNetCommunication(server);
    // The peer has gone: the receive returns at once with nothing.
    EXPECT_EQ(0, CONDUIT_Recv_Immediate(client, buffer, 64, 1));
    CONDUIT_DestroyHNetCommunication(client);
}

TEST_F(ConduitTest, ConnectsThatCannotSucceedFailCleanly)
{
    struct Case {
        const char* address;
        unsigned short port;
    } cases[] = {
        {"127.0.0.1", FreePort()},          // refused
        // Refused by the system inside connect() (no TCP to a group address): a connect that
        // failed at once used to report no result at all, and its login waited for ever.
        {"224.0.0.1", m_port},
        {"", m_port},
        {nullptr, m_port},
    };
    // Two outcomes are accepted: no handle at all, or a handle whose connect reports a negative
    // result. Destroy is called either way, so it has to take handle 0 as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address ? c.address : "(null)");
        int handle = CONDUIT_AddConnect(0, c.address, c.port);
        if (handle != 0) {
            EXPECT_GT(0, WaitConnect(handle));
        }
        CONDUIT_DestroyHNetCommunication(handle);
    }
    EXPECT_EQ(0, CONDUIT_AddConnectByP2P(0, "DEVICE123", 80));
}

TEST_F(ConduitTest, ConnectNobodyAnswersEndsAtTheConnectLimit)
{
    BlackHoleListener hole;
    ASSERT_TRUE(hole.Ready());
    CONDUIT_SetWaitLimits(0, 200);
    int handle = CONDUIT_AddConnect(0, "127.0.0.1", hole.Port());
    // Unlike the refused connects, this one must yield a handle, because the time-out is reported
    // through it and has a result code of its own.
    ASSERT_NE(0, handle);
    EXPECT_EQ(CONDUIT_CONNECT_TIMED_OUT, WaitConnect(handle));
    CONDUIT_DestroyHNetCommunication(handle);
}

TEST_F(ConduitTest, UnknownAndReleasedHandlesAreHarmless)
{
    int result = 0;
    // An unknown handle reports a finished, failed connect. Answering "no result yet" would keep a
    // polling caller such as WaitConnect busy until its own limit.
    EXPECT_TRUE(CONDUIT_PopConnectResult(987654, result));
    EXPECT_EQ(CONDUIT_CONNECT_FAILED, result);
    char buffer[4] = {};
    EXPECT_EQ(0, CONDUIT_Recv_Immediate(987654, buffer, 4, 1));
    EXPECT_EQ(0, CONDUIT_Send_Immediate(987654, buffer, 4));
    CONDUIT_DestroyHNetCommunication(987654);
    CONDUIT_UnRegisterNode(987654);

    int client = 0, server = 0;
    Connect(client, server);
    const int fd = CONDUIT_DetachSocket(client);
    ASSERT_GE(fd, 0);
    // The first detach took the descriptor out of the handle, so a second one has nothing to give
    // and returns -1.
    EXPECT_EQ(-1, CONDUIT_DetachSocket(client));
    // The descriptor now belongs to the caller and still works.
    EXPECT_EQ(2, send(fd, "hi", 2, MSG_NOSIGNAL));
    EXPECT_EQ(2, CONDUIT_Recv_Immediate(server, buffer, 2, 1));
    close(fd);
    // Unregistering releases the handle just as destroying does: the send that follows finds
    // nothing and returns 0.
    CONDUIT_UnRegisterNode(server);
    EXPECT_EQ(0, CONDUIT_Send_Immediate(server, buffer, 2));
}

TEST_F(ConduitTest, ListenerRepeatsAndStops)
{
    AcceptRecorder other;
    // A second start on the same port reports success but does not replace the observer. Connect
    // would time out in m_accepts if the new one had taken over, and the count of 0 shows it was
    // not called in addition.
    EXPECT_TRUE(CONDUIT_StartListen(m_port, &other, 0, 1)); // the first listener stays
    int client = 0, server = 0;
    Connect(client, server);
    EXPECT_EQ(0u, other.Count());
    CONDUIT_DestroyHNetCommunication(client);
    CONDUIT_DestroyHNetCommunication(server);

    // TearDown stops the same port again, so stopping a port that is no longer listened on must be
    // accepted.
    CONDUIT_StopListen(m_port);
    int refused = CONDUIT_AddConnect(0, "127.0.0.1", m_port);
    if (refused != 0) {
        EXPECT_GT(0, WaitConnect(refused));
    }
    CONDUIT_DestroyHNetCommunication(refused);
}

TEST(ConduitHostMAC, LoopbackOwnsNoHardwareAddress)
{
    // Filled with non-zero bytes so that the zeros expected below prove the call wrote the array.
    // Loopback counts as success with an all-zero address, whereas an address no interface owns, a
    // length of 5 or a null buffer gives false.
    unsigned char mac[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(CONDUIT_GetHostMAC(htonl(INADDR_LOOPBACK), mac, 6));
    EXPECT_EQ(std::vector<unsigned char>(6, 0), std::vector<unsigned char>(mac, mac + 6));
    in_addr unowned;
    inet_pton(AF_INET, "203.0.113.77", &unowned);
    EXPECT_FALSE(CONDUIT_GetHostMAC(unowned.s_addr, mac, 6));
    EXPECT_FALSE(CONDUIT_GetHostMAC(htonl(INADDR_LOOPBACK), mac, 5));
    EXPECT_FALSE(CONDUIT_GetHostMAC(htonl(INADDR_LOOPBACK), nullptr, 6));
}

} // namespace
