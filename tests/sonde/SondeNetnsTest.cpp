// End to end across two network namespaces joined by a veth pair: a responder in one is found
// by a searcher in the other, and the search datagram and its answer are checked on the wire
// with tcpdump.
#include "NetnsHarness.h"
#include "SondeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using netns::CChild;

const char PROBE[] = QV_TEST_BINARY_DIR "/tests/bin/sonde_probe";

// The payloads of the UDP datagrams of an Ethernet capture, with their IPv4 TTL and
// destination.
struct Captured {
    unsigned ttl;
    std::string destination;
    unsigned port;
    std::vector<char> payload;
};

// Walks a pcap file: a 24-byte file header, then a 16-byte record header before each frame. Frames
// other than UDP over IPv4 are passed over; a wrong file header or a frame cut short gives false,
// with the datagrams found so far left in the list.
bool ParsePcap(const std::string& file, std::vector<Captured>& datagrams)
{
    // Copied out because the offsets need not be aligned. The value is read in host byte order,
    // which fits a capture written on the same machine.
    auto u32 = [&](std::size_t at) {
        tuint32 value;
        std::memcpy(&value, file.data() + at, 4);
        return value;
    };
    // The two magic numbers mark microsecond and nanosecond time stamps; link type 1 is Ethernet.
    if (file.size() < 24 || (u32(0) != 0xA1B2C3D4 && u32(0) != 0xA1B23C4D) || u32(20) != 1)
        return false;
    for (std::size_t at = 24; at + 16 <= file.size();) {
        const std::size_t length = u32(at + 8);
        const std::size_t frame = at + 16;
        if (frame + length > file.size())
            return false;
        // Moved on before the checks below, so that each `continue` goes to the next frame.
        at = frame + length;
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(file.data() + frame);
        // 14 bytes of Ethernet, at least 20 of IPv4 and 8 of UDP. The length is tested first, so
        // the type bytes are read only when they exist.
        if (length < 14 + 20 + 8 || bytes[12] != 0x08 || bytes[13] != 0x00)
            continue;
        const unsigned char* ip = bytes + 14;
        // The low half of the first byte counts 4-byte words: 0x45 gives 5 * 4 = 20 bytes.
        const std::size_t ipHeader = (ip[0] & 0x0F) * 4u;
        if (ip[9] != 17 || length < 14 + ipHeader + 8)
            continue;
        const unsigned char* udp = ip + ipHeader;
        // Includes the 8-byte UDP header, so a 140-byte payload shows as 148. Going by this length
        // instead of the frame's leaves Ethernet padding out of the payload.
        const std::size_t udpLength = (udp[4] << 8) | udp[5];
        if (udpLength < 8 || 14 + ipHeader + udpLength > length)
            continue;
        char destination[16];
        std::snprintf(destination, sizeof(destination), "%u.%u.%u.%u", ip[16], ip[17], ip[18],
                      ip[19]);
        datagrams.push_back({ip[8], destination, static_cast<unsigned>((udp[2] << 8) | udp[3]),
                             std::vector<char>(udp + 8, udp + udpLength)});
    }
    return true;
}

class SondeNetnsTest : public netns::NetnsPairTest
{
protected:
    void SetUp() override
    {
        if (!netns::FindProgram("tcpdump"))
            GTEST_SKIP() << "needs tcpdump";
        netns::NetnsPairTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp returns from that function only, so both
        // have to be looked at here.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(0, access(PROBE, X_OK)) << PROBE;
    }
};

TEST_F(SondeNetnsTest, ResponderIsFoundAcrossTheLinkAndGoesWhenItStops)
{
    CChild capture, responder, searcher;

    // On the responder's side: the first search datagram and the answer to it.
    ASSERT_TRUE(capture.Start(
        InNamespace(m_responderNs,
                    {"tcpdump", "-i", "eth0", "-n", "-U", "-c", "2", "--immediate-mode", "-w",
                     "-",
                     "udp and dst port 23456 and (dst host 234.55.55.55 or dst host "
                     "234.55.55.56)"}),
        true));
    // The responder starts only after tcpdump is listening, or the first datagrams could slip past
    // the capture. This text comes on standard error, as standard output carries the capture
    // itself.
    ASSERT_TRUE(capture.WaitForLine(true, "listening on")) << "tcpdump did not start";

    ASSERT_TRUE(responder.Start(
        InNamespace(m_responderNs, {PROBE, "respond", "02:00:5e:10:00:2a", "10.77.0.2",
                                    "255.255.255.0", "10.77.0.254", "10.77.0.53", "10.77.0.54",
                                    "2", "9008", "01020305", "eth0"}),
        false));
    ASSERT_TRUE(responder.WaitForLine(false, "ready"));

    ASSERT_TRUE(searcher.Start(InNamespace(m_searcherNs, {PROBE, "search"}), false));
    ASSERT_TRUE(searcher.WaitForLine(false, "ready"));

    std::string found;
    ASSERT_TRUE(searcher.WaitForLine(false, "notice ", &found)) << "no device found";
    EXPECT_EQ("notice 1 02:00:5e:10:00:2a 10.77.0.2 255.255.255.0 10.77.0.254 10.77.0.53 "
              "10.77.0.54 259 9008 1.2.3.beta5 eth0",
              found);

    std::string pcap;
    // Ends on its own, because "-c 2" makes tcpdump quit after the second datagram.
    EXPECT_TRUE(capture.ReadToEnd(pcap));
    EXPECT_EQ(0, capture.Wait());
    std::vector<Captured> datagrams;
    ASSERT_TRUE(ParsePcap(pcap, datagrams));
    ASSERT_EQ(2u, datagrams.size());
    for (const Captured& datagram : datagrams) {
        EXPECT_EQ(23456u, datagram.port);
        EXPECT_EQ(5u, datagram.ttl);
    }
    MultiCastInfo request{};
    CMultiCastPacket::MakeSearchRequest(request);
    std::vector<char> expected(140, 0);
    // The length is given because the literal holds zero bytes. After the magic come 0x00010004
    // and command 1, both low byte first; the remaining 128 bytes must be zero.
    std::memcpy(expected.data(), "MHED\x04\x00\x01\x00\x01\x00\x00\x00", 12);
    EXPECT_EQ("234.55.55.55", datagrams[0].destination);
    EXPECT_EQ(expected, datagrams[0].payload);
    EXPECT_EQ(Bytes(request), datagrams[0].payload);

    // The answer, byte by byte at its offsets.
    auto put = [&expected](std::size_t at, const char* bytes, std::size_t size) {
        std::memcpy(expected.data() + at, bytes, size);
    };
    // Cleared again, so every byte not put below is checked to be zero in the answer.
    std::fill(expected.begin(), expected.end(), 0);
    put(0, "MHED\x04\x00\x01\x00\x02\x00\x00\x00", 12);
    put(12, "eth0", 4);
    put(32, "\x02\x00\x5e\x10\x00\x2a", 6);
    put(38, "\x30\x23", 2);                               // port 9008
    put(40, "\x0a\x4d\x00\x02\xff\xff\xff\x00\x0a\x4d\x00\xfe", 12);
    put(52, "\x05\x03\x02\x01", 4);                       // 1.2.3.beta5
    put(64, "\x02", 1);                                   // IP camera
    put(112, "\x0a\x4d\x00\x35\x0a\x4d\x00\x36", 8);
    EXPECT_EQ("234.55.55.56", datagrams[1].destination);
    EXPECT_EQ(expected, datagrams[1].payload);

    // The responder stops answering: gone within three cycles, and nothing else was said.
    responder.CloseInput();
    EXPECT_EQ(0, responder.Wait());
    std::string gone;
    // Lines are taken in order, so the next notice being the one with status 2 also shows that no
    // other notice came in between.
    ASSERT_TRUE(searcher.WaitForLine(false, "notice ", &gone)) << "device never went";
    EXPECT_EQ("notice 2 02:00:5e:10:00:2a 10.77.0.2 255.255.255.0 10.77.0.254 10.77.0.53 "
              "10.77.0.54 259 9008 1.2.3.beta5 eth0",
              gone);

    searcher.CloseInput();
    EXPECT_EQ(0, searcher.Wait());
}

}  // namespace
