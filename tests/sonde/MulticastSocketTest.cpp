/*
 * Exercises interface selection, the set-up and tear-down of the socket pair, the group address
 * text and the receiving socket. Selection and set-up are fed hand-made interface lists, and leaks
 * are found by comparing the number of open descriptors before and after. The receive test sends
 * real datagrams over loopback; OnDatagram stores them in g_received under its mutex, and the test
 * waits there until enough have arrived.
 */
#include "CMultiCastPacket.h"
#include "CMulticastReceiveSocket.h"
#include "CMulticastSocketPair.h"
#include "NICInfo.h"
#include "SondeTestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds one list entry. Clearing it first leaves the name terminated after strncpy and, when
// address is null, bIPKnown false, which is how a case describes an interface without an address.
_TNICInfo NIC(const char* name, int state, const char* address)
{
    _TNICInfo info;
    std::memset(&info, 0, sizeof(info));
    std::strncpy(info.szName, name, sizeof(info.szName) - 1);
    info.nState = state;
    if (address) {
        info.dwIP = IPv4(address);
        info.bIPKnown = true;
    }
    return info;
}

// Counts the entries of /proc/self/fd, or returns -1 if it cannot be opened. The descriptor
// opendir uses is itself counted each time, so it cancels out when two counts are compared.
int OpenDescriptorCount()
{
    int count = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            ++count;
    closedir(dir);
    return count;
}

TEST(NICSelection, UsesRunningWiredAndWirelessInterfacesWithAnAddress)
{
    struct Case {
        _TNICInfo nic;
        bool used;
    };
    // The rows separate the reasons for refusal. The first five are running and have an address,
    // so only their names rule them out; eth1 and eth2 fail on state alone, and eno1 on its
    // missing address. EN1 shows that case does not matter.
    const Case cases[] = {
        {NIC("lo", NIC_STATE_RUNNING, "127.0.0.1"), false},
        {NIC("bridge0", NIC_STATE_RUNNING, "10.0.0.1"), false},
        {NIC("br0", NIC_STATE_RUNNING, "10.0.0.2"), false},
        {NIC("docker0", NIC_STATE_RUNNING, "172.17.0.1"), false},
        {NIC("virbr0", NIC_STATE_RUNNING, "192.168.122.1"), false},
        {NIC("eth0", NIC_STATE_RUNNING, "192.168.1.10"), true},
        {NIC("enp3s0", NIC_STATE_RUNNING, "192.168.1.11"), true},
        {NIC("EN1", NIC_STATE_RUNNING, "192.168.1.12"), true},
        {NIC("wlan0", NIC_STATE_RUNNING, "192.168.1.13"), true},
        {NIC("wlp2s0", NIC_STATE_RUNNING, "192.168.1.14"), true},
        {NIC("eth1", NIC_STATE_DOWN, "192.168.1.15"), false},
        {NIC("eth2", NIC_STATE_UNKNOWN, "192.168.1.16"), false},
        {NIC("eno1", NIC_STATE_RUNNING, nullptr), false},
        {NIC("e", NIC_STATE_RUNNING, "192.168.1.17"), false},
    };
    std::list<_TNICInfo> all;
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        all.push_back(c.nic);
        if (c.used)
            expected.push_back(c.nic.szName);
    }
    std::vector<std::string> used;
    for (const _TNICInfo& nic : SelectSearchNICs(all, CMulticastSocketPair::MAX_NIC_COUNT))
        used.push_back(nic.szName);
    // Comparing the names as sequences also requires the selection to keep the order of the list.
    EXPECT_EQ(expected, used);
}

TEST(NICSelection, KeepsRepeatedEntriesAndStopsAtTheLimit)
{
    struct Case {
        int entries;
        int slots;
    };
    const Case cases[] = {{1, 1}, {3, 3}, {10, 10}, {11, 10}, {16, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        // All entries are identical, so a selection that merged duplicates would return one
        // instead of c.slots.
        std::list<_TNICInfo> all(c.entries, NIC("en0", NIC_STATE_RUNNING, "192.168.1.2"));
        // The unusable entry in front must not take up a slot: with 10 usable entries the list
        // holds 11 and the result is still 10.
        all.push_front(NIC("lo", NIC_STATE_RUNNING, "127.0.0.1"));
        EXPECT_EQ(c.slots, static_cast<int>(SelectSearchNICs(all, 10).size()));
    }
}

TEST(NICSelection, SystemListHoldsOnlySearchNames)
{
    // The content depends on the machine, so only properties that hold for any list are checked;
    // an empty list passes. With false as the second argument, gateway and MAC must stay unknown.
    std::list<_TNICInfo> all;
    ASSERT_TRUE(Get_AllMacNIC_InfoEx(all, false));
    for (const _TNICInfo& nic : all) {
        SCOPED_TRACE(nic.szName);
        EXPECT_TRUE(IsSearchNICName(nic.szName));
        EXPECT_FALSE(nic.bGatewayKnown);
        EXPECT_FALSE(nic.bMACKnown);
    }
}

// Interface lists handed to the socket set-up instead of the system's.
CMulticastSocketPair::NIC_ENUMERATOR Listing(const std::list<_TNICInfo>& nics)
{
    // The list is captured by value because callers pass a temporary that is gone by the time the
    // enumerator runs.
    return [nics](std::list<_TNICInfo>& out, bool) {
        out.insert(out.end(), nics.begin(), nics.end());
        return true;
    };
}

TEST(MulticastSocketPair, SetsUpOneSlotPerUsableEntryAndCloseAllOnLeave)
{
    // Taken before the pair exists, so whatever its constructor might open is counted as well.
    const int before = OpenDescriptorCount();
    auto pair = std::make_unique<CMulticastSocketPair>();
    // Loopback addresses let the sockets be bound without real network hardware. Of the five
    // entries, lo drops out by name and wlan0 by state, and each of the three equal eth0 entries
    // gets its own slot.
    pair->SetNICEnumerator(Listing({NIC("lo", NIC_STATE_RUNNING, "127.0.0.1"),
                                    NIC("eth0", NIC_STATE_RUNNING, "127.0.0.1"),
                                    NIC("eth0", NIC_STATE_RUNNING, "127.0.0.1"),
                                    NIC("wlan0", NIC_STATE_DOWN, "127.0.0.1"),
                                    NIC("eth0", NIC_STATE_RUNNING, "127.0.0.1")}));
    EXPECT_TRUE(pair->JoinGroup("234.55.55.55", "234.55.55.56", 23456, nullptr));
    EXPECT_EQ(3, pair->GetNICCount());
    // Every slot holds four descriptors, so three slots add 12.
    EXPECT_EQ(before + 3 * 4, OpenDescriptorCount());

    EXPECT_TRUE(pair->LeaveGroup());
    EXPECT_EQ(0, pair->GetNICCount());
    EXPECT_EQ(before, OpenDescriptorCount());

    // Set up again after leaving, then let the destructor do the leaving.
    EXPECT_TRUE(pair->JoinGroup("234.55.55.55", "234.55.55.56", 23456, nullptr));
    EXPECT_EQ(3, pair->GetNICCount());
    pair.reset();
    EXPECT_EQ(before, OpenDescriptorCount());
}

TEST(MulticastSocketPair, FailedSetUpUsesNoInterfaceAndLeavesNothingOpen)
{
    const int before = OpenDescriptorCount();
    auto pair = std::make_unique<CMulticastSocketPair>();
    // 203.0.113.7 belongs to no interface here: its senders cannot be bound to it.
    pair->SetNICEnumerator(Listing({NIC("eth0", NIC_STATE_RUNNING, "127.0.0.1"),
                                    NIC("eth1", NIC_STATE_RUNNING, "127.0.0.1"),
                                    NIC("eth2", NIC_STATE_RUNNING, "203.0.113.7")}));
    // The entry that fails comes last, so slots already opened for the first two have to be closed
    // again before -1 is returned.
    EXPECT_EQ(-1, pair->InitSocks("234.55.55.55", "234.55.55.56", 23456));
    EXPECT_EQ(0, pair->GetNICCount());
    EXPECT_EQ(before, OpenDescriptorCount());

    // JoinGroup reports true although no interface could be set up. A caller learns of that only
    // from GetNICCount, and sending and leaving with zero slots also report true.
    EXPECT_TRUE(pair->JoinGroup("234.55.55.55", "234.55.55.56", 23456, nullptr));
    EXPECT_EQ(0, pair->GetNICCount());
    EXPECT_EQ(before, OpenDescriptorCount());
    EXPECT_TRUE(pair->SendTo_WhenSearch("x", 1));
    EXPECT_TRUE(pair->LeaveGroup());
}

TEST(DGSocket, GroupAddressTextIsAtMostFifteenCharacters)
{
    struct Case {
        const char* text;
        bool stored;
    };
    const Case cases[] = {
        {"234.55.55.55", true},
        {"255.255.255.255", true},   // 15
        {"255.255.255.2550", false}, // 16
        {nullptr, false},
        {"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        CMulticastSendSocket socket;
        // A known address is stored first, so that a refused text can be seen to leave the earlier
        // one in place.
        ASSERT_TRUE(socket.SetMulticastAddr("234.55.55.56"));
        EXPECT_EQ(c.stored, socket.SetMulticastAddr(c.text));
        EXPECT_STREQ(c.stored ? c.text : "234.55.55.56", socket.GetMulticastAddr());
    }
}

// Shared between the receiver's callback and the waiting test: lock guards datagrams, and arrived
// is signalled after each addition.
struct Received {
    std::mutex lock;
    std::condition_variable arrived;
    std::vector<std::vector<char>> datagrams;
};
Received g_received;

int OnDatagram(void*, char* data, int length)
{
    std::lock_guard<std::mutex> guard(g_received.lock);
    // The bytes are copied before returning, so the test does not rely on how long the receiver
    // keeps its buffer.
    g_received.datagrams.emplace_back(data, data + length);
    g_received.arrived.notify_all();
    return 0;
}

// Binds to port 0 on loopback, lets the kernel choose a port and reads it back with getsockname.
// The probe is closed before returning so that the receiver can bind the same port.
tuint16 FreeUDPPort()
{
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
}

// Keeps the low descriptor numbers taken, so the next socket gets a number above 1024.
class CHighDescriptors
{
public:
    // Raises the soft descriptor limit to 1200 if it is lower, then opens /dev/null until the
    // numbers are used up to 1030. Returns false if the limits do not allow this; the destructor
    // still closes whatever was opened.
    bool Take()
    {
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_max < 1200)
            return false;
        m_saved = limit;
        if (limit.rlim_cur < 1200) {
            limit.rlim_cur = 1200;
            if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
                return false;
            m_restore = true;
        }
        for (;;) {
            // open returns the lowest free number, so once it yields 1030 or more, all lower ones
            // are taken. The socket made next then lies beyond 1024, the usual FD_SETSIZE, which a
            // select-based wait cannot handle.
            const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return false;
            m_fillers.push_back(fd);
            if (fd >= 1030)
                return true;
        }
    }
    ~CHighDescriptors()
    {
        for (int fd : m_fillers)
            close(fd);
        if (m_restore)
            setrlimit(RLIMIT_NOFILE, &m_saved);
    }

private:
    std::vector<int> m_fillers;
    rlimit m_saved{};
    // Set only after the limit was really changed, so the destructor leaves an untouched limit
    // alone.
    bool m_restore = false;
};

TEST(MulticastReceiveSocket, HandsOnWholeRecordsOnlyAtAnyDescriptorNumber)
{
    for (bool high : {false, true}) {
        SCOPED_TRACE(high ? "descriptor above 1024" : "low descriptor");
        CHighDescriptors descriptors;
        // The low pass has already run by now, so a skip gives up only the high one.
        if (high && !descriptors.Take())
            GTEST_SKIP() << "cannot raise the descriptor limit above 1200 here";
        {
            std::lock_guard<std::mutex> guard(g_received.lock);
            // Without this the second pass would find the datagrams of the first and stop waiting
            // too early.
            g_received.datagrams.clear();
        }
        const tuint16 port = FreeUDPPort();
        auto receiver = std::make_unique<CMulticastReceiveSocket>();
        receiver->SetMulticastAddr("234.55.55.55");
        receiver->SetMulticastPort(port);
        ASSERT_EQ(0, receiver->Create(IPv4("127.0.0.1"), "lo", 1));
        // The callback is set before receiving starts, so no datagram can arrive without a taker.
        receiver->SetCallBackAndParams(&OnDatagram, nullptr);
        receiver->StartReceive();

        const int sender = socket(AF_INET, SOCK_DGRAM, 0);
        ASSERT_GE(sender, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Short datagrams of 139, 1 and 139 bytes are mixed with valid ones, and a valid one comes
        // last. If short ones were handed on, the first three stored would be 139, 140 and 1 bytes
        // long instead of 140, 200 and 150.
        const std::size_t sizes[] = {139, 140, 1, 200, 139, 150};
        std::vector<std::vector<char>> expected;
        for (std::size_t size : sizes) {
            std::vector<char> datagram(size);
            for (std::size_t i = 0; i < size; ++i)
                datagram[i] = static_cast<char>(size + i);
            ASSERT_EQ(static_cast<ssize_t>(size),
                      sendto(sender, datagram.data(), size, 0,
                             reinterpret_cast<sockaddr*>(&to), sizeof(to)));
            if (size >= 140)
                expected.push_back(datagram);
        }
        close(sender);

        {
            std::unique_lock<std::mutex> guard(g_received.lock);
            // The predicate covers datagrams that arrived before the wait began; the 20 seconds
            // only bound a failing run.
            ASSERT_TRUE(g_received.arrived.wait_for(guard, std::chrono::seconds(20), [&] {
                return g_received.datagrams.size() >= expected.size();
            }));
            // Datagrams longer than 140 bytes must come through uncut and in the order sent.
            EXPECT_EQ(expected, g_received.datagrams);
        }
        // The block above has released the lock, so a callback still waiting for it can finish
        // while the receiver is destroyed.
        receiver.reset();
    }
}

}  // namespace
