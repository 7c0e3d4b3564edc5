// The simulator's recordings seen from a raw socket: the search reply's 24-byte records, the
// pictures a playback or backup sends (only recorded ones, gaps jumped, every asked channel),
// the pacing by acknowledged send indexes, the end notice and refusals.
#include "CSimDevice.h"
#include "CSimPlaybackCommands.h"
#include "CSimPlaybackSchedule.h"
#include "SimFileTime.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace devsim;

namespace {

// 2021-03-04 00:00:00 UTC.
const uint64_t kDay = 1614816000;

// The top byte is widened to unsigned before the shift, since shifting a byte of 0x80 or more by
// 24 as an int would run into the sign bit.
uint32_t Le32(const unsigned char* p)
{
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// The low half comes first, like the bytes within each half.
uint64_t Le64(const unsigned char* p)
{
    return Le32(p) | static_cast<uint64_t>(Le32(p + 4)) << 32;
}

// Low byte first, whatever the host's byte order: 0x1234 becomes 34 12 00 00.
void Add32(std::vector<unsigned char>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void Add64(std::vector<unsigned char>& out, uint64_t v)
{
    Add32(out, static_cast<uint32_t>(v));
    Add32(out, static_cast<uint32_t>(v >> 32));
}

// `index` picks the channel whose recordings are meant, while `node` is the number the device
// repeats in its answers. The tests keep the two different, such as node 7002 for index 1, so that
// a mix-up shows.
struct Item {
    uint32_t node;
    uint8_t index;
};

// A search, playback or backup request: range, mask, items (a search item carries the index
// at byte 4, a playback item at byte 5).
std::vector<unsigned char> RangeRequest(uint64_t start, uint64_t end, uint16_t mask,
                                        const std::vector<Item>& items, bool search = false)
{
    // The head is 8 + 8 + 2 + 1 + 1 = 20 bytes and an item takes 8 in both forms, so a request for
    // one channel is 28 bytes long. The item count has one byte, which limits a request to 255
    // items.
    std::vector<unsigned char> out;
    Add64(out, start);
    Add64(out, end);
    out.push_back(static_cast<unsigned char>(mask));
    out.push_back(static_cast<unsigned char>(mask >> 8));
    out.push_back(static_cast<unsigned char>(items.size()));
    out.push_back(0);
    for (const Item& item : items) {
        Add32(out, item.node);
        if (search) {
            Add32(out, item.index);
            continue;
        }
        // Byte 4 is deliberately unlike the indexes 0 and 3 used in the playback tests: taking it
        // for the index would select another channel.
        out.push_back(7);
        out.push_back(item.index);
        out.push_back(1);
        out.push_back(0);
    }
    return out;
}

// The payload is what remains after the fixed header and the extension have been taken off.
struct Packet {
    uint32_t command = 0;
    uint32_t sequence = 0;
    uint8_t kind = 0;
    std::vector<unsigned char> payload;
};

// One picture block as it arrived.
struct Block {
    uint32_t channel;
    uint64_t time;
    uint32_t sendIndex;
};

// A blocking client for one connection that builds requests and takes packets apart by hand, so
// the tests check the bytes on the wire. Packets must be read in the order they arrive; a test
// that stops early leaves the rest for the next call.
class Client
{
public:
    explicit Client(uint16_t port)
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = {};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
        std::vector<unsigned char> head;
        // The device opens with 64 bytes of its own. They have to be consumed here, or Next would
        // take them for a packet header. After a failed connect nothing is read.
        m_connected = m_connected && Read(64, head);
    }
    ~Client() { close(m_fd); }
    bool Connected() const { return m_connected; }

    // A request with a task extension (task GUID filled with the task byte).
    void Send(uint32_t command, uint32_t sequence, unsigned char task,
              const std::vector<unsigned char>& payload)
    {
        std::vector<unsigned char> out;
        // The length counts everything behind itself: 12 bytes for command, sequence and four
        // single bytes, 28 for the extension, then the payload. A playback request for one channel
        // has length 12 + 28 + 28 = 68 and takes 72 bytes on the wire.
        Add32(out, static_cast<uint32_t>(12 + 28 + payload.size()));
        Add32(out, command);
        Add32(out, sequence);
        out.push_back(0);
        // The size of the extension: 16 task bytes and the 12 zeros appended below. Next uses the
        // byte at the same place to find the payload of a reply.
        out.push_back(28);
        out.push_back(0);
        out.push_back(0);
        for (int i = 0; i < 16; ++i)
            out.push_back(task);
        out.resize(out.size() + 12, 0);
        out.insert(out.end(), payload.begin(), payload.end());
        // MSG_NOSIGNAL turns a closed connection into a failed assertion instead of a SIGPIPE that
        // would end the whole test program.
        ASSERT_EQ(static_cast<ssize_t>(out.size()), send(m_fd, out.data(), out.size(), MSG_NOSIGNAL));
    }

    // The next packet; false when none comes within the limit.
    bool Next(Packet& packet, int limitMs = 60000)
    {
        std::vector<unsigned char> head;
        // The caller's limit applies to the header alone. Once a packet has begun, its body gets
        // the default minute, so a short limit cannot cut a packet in two.
        if (!Read(16, head, limitMs))
            return false;
        packet.command = Le32(&head[4]);
        packet.sequence = Le32(&head[8]);
        packet.kind = head[12];
        std::vector<unsigned char> body;
        // Of the counted bytes 12 were already read with the header, which is 16 bytes including
        // the 4 of the length field.
        if (!Read(Le32(&head[0]) - 12, body))
            return false;
        // head[13] is the size of the extension in front of the payload, and may be 0.
        packet.payload.assign(body.begin() + head[13], body.end());
        return true;
    }

    // Blocks until `count` pictures or the end notice came; the end code when it came.
    std::vector<Block> Pictures(size_t count, bool& ended, uint32_t& code)
    {
        std::vector<Block> blocks;
        ended = false;
        Packet p;
        // With `count` blocks collected the loop stops at once and an end notice right behind them
        // stays unread. To see the end, a caller must ask for more blocks than it expects. A
        // timeout returns fewer blocks with `ended` false.
        while (blocks.size() < count && Next(p)) {
            if (p.command == CMD_PLAYBACK_END) {
                ended = true;
                // 0xFFFFFFFF marks an end notice too short to hold a code, so it cannot pass for
                // the normal code 0. Without a notice `code` is not touched.
                code = p.payload.size() >= 4 ? Le32(p.payload.data()) : 0xFFFFFFFF;
                break;
            }
            // Replies and other packets in between are skipped without being counted. The size
            // check covers the fields read below, the last of which ends at byte 48.
            if (p.command != CMD_PLAYBACK_DATA || p.payload.size() < 56)
                continue;
            blocks.push_back({Le32(&p.payload[8]), Le64(&p.payload[32 + 8]), Le32(&p.payload[24])});
        }
        return blocks;
    }

private:
    bool Read(size_t n, std::vector<unsigned char>& out, int limitMs = 60000)
    {
        out.clear();
        while (out.size() < n) {
            // The limit holds for each wait, not for the whole read, so data that trickles in can
            // take longer in total.
            pollfd p = {m_fd, POLLIN, 0};
            if (poll(&p, 1, limitMs) <= 0)
                return false;
            unsigned char buffer[65536];
            // Never asks for more than is still missing, which keeps the start of the next packet
            // in the socket.
            const ssize_t got = recv(m_fd, buffer, std::min(sizeof(buffer), n - out.size()), 0);
            if (got <= 0)
                return false;
            out.insert(out.end(), buffer, buffer + got);
        }
        return true;
    }

    int m_fd;
    bool m_connected;
};

uint64_t FileTime(uint64_t seconds, int picture = 0)
{
    // File times count units of 100 ns: 10000000 are one second and 400000 are 40 ms, the spacing
    // of 25 pictures per second. Picture 25 therefore has the time of picture 0 of the next
    // second.
    return kFileTimeUnixEpoch + seconds * 10000000ULL + static_cast<uint64_t>(picture) * 400000ULL;
}

class DevSimRecordingsTest : public ::testing::Test
{
protected:
    // Called by the test itself instead of from SetUp, because most settings under test must be in
    // the configuration before the device starts.
    void Start(const CSimDeviceConfig& config = CSimDeviceConfig())
    {
        m_device.reset(new CSimDevice(config));
        ASSERT_TRUE(m_device->Start());
        m_client.reset(new Client(m_device->GetPort()));
        ASSERT_TRUE(m_client->Connected());
    }
    // The device is declared first and so destroyed last, after the client has closed its
    // connection.
    std::unique_ptr<CSimDevice> m_device;
    std::unique_ptr<Client> m_client;
};

// Checks the recordings without a device or socket: the built-in day, the search by range and
// type, own recordings in place of the day, and Next, which cuts a recording to the range asked
// for.
TEST(DevSimRecordings, DefaultDayAndOwnRecordings)
{
    CSimRecordings recordings;
    // The default day: every type, gaps, the same on every UTC day.
    const std::vector<CSimRecording> day = CSimRecordings::DefaultDay(kDay);
    std::set<uint16_t> types;
    for (size_t i = 0; i < day.size(); ++i) {
        types.insert(day[i].type);
        EXPECT_LT(day[i].start, day[i].end);
        // Recordings are never empty and do not overlap, but one may begin in the second where the
        // one before ends.
        if (i > 0) {
            EXPECT_LE(day[i - 1].end, day[i].start);
        }
    }
    // The types are single bits, so a request can combine them in one mask.
    EXPECT_EQ((std::set<uint16_t>{1, 2, 4, 8}), types);
    EXPECT_EQ(kDay, day.front().start);
    // The day is filled up to the next midnight. This is why the range across midnight finds two
    // recordings: the last one of this day and the first of the next, which starts at kDay +
    // 86400.
    EXPECT_EQ(kDay + 86400, day.back().end);

    struct Case {
        const char* name;
        uint64_t start, end;
        uint16_t mask;
        size_t found;
    };
    const Case cases[] = {
        {"a whole day", kDay, kDay + 86399, 0xFFFF, day.size()},
        {"the manual ones", kDay, kDay + 86399, RECORD_MANUAL, 2},
        {"across midnight", kDay + 86399, kDay + 86400 + 10, 0xFFFF, 2},
        {"inside a gap", kDay + 7300, kDay + 7400, 0xFFFF, 0},
        {"no type asked", kDay, kDay + 86399, 0, 0},
        {"inverted range", kDay + 100, kDay, 0xFFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.found, recordings.Find(0, c.start, c.end, c.mask, 1000).size());
    }

    // Own recordings replace the default day; Next cuts them to the range.
    recordings.Set(2, {{kDay + 50, kDay + 60, RECORD_MOTION}, {kDay + 10, kDay + 20, RECORD_MANUAL}});
    EXPECT_EQ(2u, recordings.Find(2, kDay, kDay + 86399, 0xFFFF, 1000).size());
    CSimRecording piece;
    // Set got the later recording first, yet Next delivers the earlier one: 10 to 20, cut at the
    // front to 15 to 20.
    ASSERT_TRUE(recordings.Next(2, kDay + 15, kDay + 55, 0xFFFF, piece));
    EXPECT_EQ(kDay + 15, piece.start);
    EXPECT_EQ(kDay + 20, piece.end);
    // The end of a recording does not belong to it. Asking from second 20, where the first one
    // ends, already leads to the second, 50 to 60, cut at the back to 55.
    ASSERT_TRUE(recordings.Next(2, kDay + 20, kDay + 55, 0xFFFF, piece));
    EXPECT_EQ(kDay + 50, piece.start);
    EXPECT_EQ(kDay + 55, piece.end);
    // The manual recording is over at second 20, and the one that follows has a type outside the
    // mask.
    EXPECT_FALSE(recordings.Next(2, kDay + 20, kDay + 55, RECORD_MANUAL, piece));
    recordings.Reset(2);
    EXPECT_EQ(day.size(), recordings.Find(2, kDay, kDay + 86399, 0xFFFF, 1000).size());
}

// The recording lasts 4 seconds and changes after 2, so at 25 pictures per second a playback from
// the start has 50 pictures before the change and 50 after it. A playback from second 13 gets
// resized pictures alone.
TEST(DevSimRecordings, ARecordingThatChangesSizeSendsTheResizedPicturesFromTheChange)
{
    CSimRecordings recordings;
    CSimRecording recording{kDay + 10, kDay + 14, RECORD_MANUAL};
    recording.resizeAt = kDay + 12;
    recordings.Set(0, {recording});
    struct Case {
        const char* name;
        uint64_t from; // where the playback starts
        size_t before; // pictures before the change
    } cases[] = {{"from the recording's start", kDay, 50}, {"from after the change", kDay + 13, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSimPlaybackSchedule schedule(recordings, {{1001, 0}}, c.from, kDay + 60, 0xFFFF);
        std::vector<CSimPlaybackSchedule::Block> blocks;
        CSimPlaybackSchedule::Block block;
        // Next returns false once the range has no more recorded pictures, which ends the loop.
        while (schedule.Next(block))
            blocks.push_back(block);
        size_t before = 0;
        while (before < blocks.size() && !blocks[before].resized)
            ++before;
        EXPECT_EQ(c.before, before);
        ASSERT_LT(before, blocks.size());
        // The resized pictures start at the resized clip's first picture and stay resized.
        EXPECT_EQ(0, blocks[before].unit);
        for (size_t i = before; i < blocks.size(); ++i) {
            EXPECT_TRUE(blocks[i].resized);
            EXPECT_EQ(static_cast<long>(i - before), blocks[i].unit);
        }
        // The last picture lies 40 ms before the end at kDay + 14, as the end itself is excluded.
        EXPECT_EQ(kFileTimeUnixEpoch + (kDay + 14) * 10000000ULL - 400000, blocks.back().time);
    }
}

// Channel 1 has four recordings and two matches: the sensor one has the wrong type and the one at
// 90000 lies after the range. The one that starts at kDay - 50 counts because it reaches into the
// range.
TEST_F(DevSimRecordingsTest, SearchAnswersPacked24ByteRecords)
{
    Start();
    m_device->Recordings().Set(1, {{kDay + 100, kDay + 200, RECORD_MOTION},
                                   {kDay - 50, kDay + 10, RECORD_MANUAL},
                                   {kDay + 300, kDay + 400, RECORD_SENSOR},
                                   {kDay + 90000, kDay + 90100, RECORD_MANUAL}});
    // An empty list of its own means a channel without recordings; it does not bring back the
    // default day.
    m_device->Recordings().Set(2, {});
    m_client->Send(CMD_EVENT_SEARCH, 5, 1,
                   RangeRequest(kDay, kDay + 86399, RECORD_MANUAL | RECORD_MOTION,
                                {{7002, 1}, {7003, 2}, {7001, 0}}, true));
    Packet reply;
    ASSERT_TRUE(m_client->Next(reply));
    EXPECT_EQ(CMD_EVENT_SEARCH, reply.command);
    EXPECT_EQ(5u, reply.sequence);
    EXPECT_EQ(PACKET_SUCCESS, reply.kind);
    // Channel 1: two matching records, by start and whole; channel 2: none; channel 0: the
    // manual and motion stretches of its default day.
    ASSERT_EQ(0u, reply.payload.size() % 24);
    struct Record {
        uint32_t node;
        uint16_t type;
        uint64_t start, end;
    };
    std::vector<Record> records;
    for (size_t at = 0; at < reply.payload.size(); at += 24) {
        const unsigned char* r = &reply.payload[at];
        EXPECT_EQ(0, r[6]);
        EXPECT_EQ(0, r[7]);
        // A record has the node at 0, the type at 4, two zero bytes at 6, the start at 8 and the
        // end at 16, which makes 24 bytes.
        records.push_back({Le32(r), static_cast<uint16_t>(r[4] | r[5] << 8), Le64(r + 8), Le64(r + 16)});
    }
    // The records are grouped in the order of the requested items, 7002 before 7001, not by
    // channel number.
    ASSERT_EQ(2u + 4u, records.size());
    EXPECT_EQ(7002u, records[0].node);
    EXPECT_EQ(RECORD_MANUAL, records[0].type);
    // A search reports the full recording, even the 50 seconds before the requested range; Next
    // would cut them off.
    EXPECT_EQ(kDay - 50, records[0].start);
    EXPECT_EQ(kDay + 10, records[0].end);
    EXPECT_EQ(7002u, records[1].node);
    EXPECT_EQ(RECORD_MOTION, records[1].type);
    EXPECT_EQ(kDay + 200, records[1].end);
    for (size_t i = 2; i < records.size(); ++i) {
        EXPECT_EQ(7001u, records[i].node);
        EXPECT_NE(0, records[i].type & (RECORD_MANUAL | RECORD_MOTION));
    }

    // A request shorter than its items is refused.
    std::vector<unsigned char> cut = RangeRequest(kDay, kDay + 10, 0xFFFF, {{7001, 0}}, true);
    // The count still announces one item of 8 bytes, but just 7 follow.
    cut.resize(cut.size() - 1);
    m_client->Send(CMD_EVENT_SEARCH, 6, 1, cut);
    ASSERT_TRUE(m_client->Next(reply));
    EXPECT_EQ(PACKET_FAILURE, reply.kind);
    ASSERT_EQ(4u, reply.payload.size());
    EXPECT_EQ(ERR_BAD_REQUEST, Le32(reply.payload.data()));
}

// Two of the three recordings match the mask, with one second or 25 pictures each, so 50 blocks
// are expected. The channel field must carry the requested node 5001, and the end notice the
// configured code.
TEST_F(DevSimRecordingsTest, PlaybackSendsRecordedPicturesOnlyAndEnds)
{
    CSimDeviceConfig config;
    config.playbackEndCode = 0x77;
    Start(config);
    m_device->Recordings().Set(0, {{kDay + 10, kDay + 11, RECORD_MANUAL},
                                   {kDay + 13, kDay + 14, RECORD_SCHEDULE},
                                   {kDay + 12, kDay + 13, RECORD_MOTION}});
    // From inside the first recording; the motion one is not asked for.
    const uint64_t from = kDay + 10;
    m_client->Send(CMD_PLAYBACK_START, 1, 9,
                   RangeRequest(from, kDay + 20, RECORD_MANUAL | RECORD_SCHEDULE, {{5001, 0}}));
    Packet reply;
    ASSERT_TRUE(m_client->Next(reply));
    EXPECT_EQ(PACKET_SUCCESS, reply.kind);
    // Acknowledge as a client does, so that the whole range comes.
    std::vector<Block> blocks;
    bool ended = false;
    uint32_t code = 0;
    while (!ended) {
        std::vector<Block> more = m_client->Pictures(10, ended, code);
        // Without this check a playback that stalls with no end notice would keep the loop running
        // for ever.
        ASSERT_TRUE(ended || !more.empty());
        blocks.insert(blocks.end(), more.begin(), more.end());
        if (!more.empty()) {
            std::vector<unsigned char> index;
            // The index of the last block received acknowledges all blocks up to it, so one
            // message per batch of ten is enough. It must carry the task byte of the start
            // request, 9.
            Add32(index, more.back().sendIndex);
            m_client->Send(CMD_FRAME_INDEX, 0xFFFFFFFF, 9, index);
        }
    }
    EXPECT_EQ(0x77u, code);
    ASSERT_EQ(50u, blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(5001u, blocks[i].channel);
        // The send index runs on across the gap, as it counts blocks and not time.
        EXPECT_EQ(i, blocks[i].sendIndex);
        // 25 pictures of the first second, then the gap is jumped.
        EXPECT_EQ(i < 25 ? FileTime(kDay + 10, static_cast<int>(i))
                         : FileTime(kDay + 13, static_cast<int>(i - 25)),
                  blocks[i].time);
    }
    EXPECT_EQ(1u, m_device->GetRequests(CMD_PLAYBACK_START).size());
}

// With a window of 10 the device may be at most ten blocks ahead of the last acknowledged index.
// Blocks 0 to 9 go out unasked; an acknowledgement of 4 allows everything up to 14.
TEST_F(DevSimRecordingsTest, PlaybackWaitsForAcknowledgements)
{
    CSimDeviceConfig config;
    config.playbackAckWindow = 10;
    Start(config);
    m_client->Send(CMD_PLAYBACK_START, 1, 3, RangeRequest(kDay, kDay + 60, 0xFFFF, {{5001, 0}}));
    Packet reply;
    ASSERT_TRUE(m_client->Next(reply));
    bool ended = false;
    uint32_t code = 0;
    ASSERT_EQ(10u, m_client->Pictures(10, ended, code).size());
    // Nothing beyond the window without an acknowledgement.
    Packet more;
    // Silence can only be shown by waiting: 300 ms without a packet is taken as the device holding
    // back. The counter then confirms that nothing more was sent.
    EXPECT_FALSE(m_client->Next(more, 300));
    EXPECT_EQ(10u, m_device->BlocksSent());
    std::vector<unsigned char> index;
    Add32(index, 4);
    m_client->Send(CMD_FRAME_INDEX, 0xFFFFFFFF, 3, index);
    // Blocks 5 to 14 may now be unacknowledged.
    std::vector<Block> next = m_client->Pictures(5, ended, code);
    ASSERT_EQ(5u, next.size());
    EXPECT_EQ(10u, next.front().sendIndex);
    EXPECT_EQ(14u, next.back().sendIndex);
    // An acknowledgement of an older index changes nothing; one for another task neither.
    index.clear();
    Add32(index, 2);
    m_client->Send(CMD_FRAME_INDEX, 0xFFFFFFFF, 3, index);
    index.clear();
    // 50 would open the window far beyond 14 if it were applied to the running playback, but it
    // names task 4 while the playback is task 3.
    Add32(index, 50);
    m_client->Send(CMD_FRAME_INDEX, 0xFFFFFFFF, 4, index);
    EXPECT_FALSE(m_client->Next(more, 300));
}

// 75 blocks arrive without a single acknowledgement, far more than the window of 5 would let
// through. The two channels are merged by time into one stream.
TEST_F(DevSimRecordingsTest, MultiChannelBackupServesEveryChannelUnpaced)
{
    CSimDeviceConfig config;
    config.playbackAckWindow = 5;
    Start(config);
    m_device->Recordings().Set(0, {{kDay + 1, kDay + 2, RECORD_MANUAL}});
    m_device->Recordings().Set(3, {{kDay + 1, kDay + 3, RECORD_MANUAL}});
    m_client->Send(CMD_BACKUP_START, 1, 6,
                   RangeRequest(kDay, kDay + 10, RECORD_MANUAL, {{5001, 0}, {5004, 3}}));
    Packet reply;
    ASSERT_TRUE(m_client->Next(reply));
    EXPECT_EQ(PACKET_SUCCESS, reply.kind);
    // No acknowledgement: a backup is not held back by the window.
    bool ended = false;
    // Starts at 1 so that the 0 checked below must have come from the end notice.
    uint32_t code = 1;
    const std::vector<Block> blocks = m_client->Pictures(1000, ended, code);
    EXPECT_TRUE(ended);
    EXPECT_EQ(0u, code);
    // One second on the first channel and two on the second, at 25 pictures per second. Asking for
    // 1000 makes Pictures read on to the end notice.
    ASSERT_EQ(25u + 50u, blocks.size());
    size_t first = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Equal times are allowed, since both channels record during the same first second.
        if (i > 0) {
            EXPECT_LE(blocks[i - 1].time, blocks[i].time);
        }
        first += blocks[i].channel == 5001 ? 1 : 0;
    }
    EXPECT_EQ(25u, first);
    // Both channels at the same time: in the order asked.
    EXPECT_EQ(5001u, blocks[0].channel);
    EXPECT_EQ(5004u, blocks[1].channel);
}

// A backup's packets go out gathered in batches: a short one (less than a batch) and a long one
// (several batches and a rest) each arrive whole, in send order, with the end after the last.
TEST_F(DevSimRecordingsTest, BackupBatchesArriveWholeInOrderBeforeTheEnd)
{
    Start();
    const struct {
        uint64_t seconds;
        unsigned char task;
    } cases[] = {{1, 7}, {120, 8}};
    uint32_t sequence = 1;
    uint64_t sentBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        m_device->Recordings().Set(0, {{kDay, kDay + c.seconds, RECORD_MANUAL}});
        m_client->Send(CMD_BACKUP_START, sequence++, c.task,
                       RangeRequest(kDay, kDay + c.seconds, RECORD_MANUAL, {{5001, 0}}));
        Packet reply;
        ASSERT_TRUE(m_client->Next(reply));
        EXPECT_EQ(PACKET_SUCCESS, reply.kind);
        bool ended = false;
        uint32_t code = 1;
        const size_t expected = static_cast<size_t>(c.seconds) * 25;
        // One more than expected, so that the call goes on to the end notice; a surplus block
        // would be collected and fail the count below.
        const std::vector<Block> blocks = m_client->Pictures(expected + 1, ended, code);
        EXPECT_TRUE(ended);
        EXPECT_EQ(0u, code);
        ASSERT_EQ(expected, blocks.size());
        for (size_t i = 0; i < blocks.size(); ++i)
            ASSERT_EQ(i, blocks[i].sendIndex);
        // Every block written counts as sent, none twice.
        EXPECT_EQ(sentBefore + expected, m_device->BlocksSent());
        sentBefore = m_device->BlocksSent();
    }
}

// The delay holds back the pictures but not the reply, which arrives at once. The backup then runs
// on the same connection while the playback is still waiting.
TEST_F(DevSimRecordingsTest, AHeldPlaybackSendsNothingWhileABackupGoesAtOnce)
{
    CSimDeviceConfig config;
    config.playbackStartDelayMs = 600000; // longer than the test
    Start(config);
    m_device->Recordings().Set(0, {{kDay + 1, kDay + 2, RECORD_MANUAL}});
    m_client->Send(CMD_PLAYBACK_START, 1, 3, RangeRequest(kDay, kDay + 10, 0xFFFF, {{5001, 0}}));
    Packet reply;
    ASSERT_TRUE(m_client->Next(reply));
    EXPECT_EQ(PACKET_SUCCESS, reply.kind);
    Packet more;
    EXPECT_FALSE(m_client->Next(more, 300));
    EXPECT_EQ(0u, m_device->BlocksSent());

    m_client->Send(CMD_BACKUP_START, 2, 4, RangeRequest(kDay, kDay + 10, 0xFFFF, {{5001, 0}}));
    ASSERT_TRUE(m_client->Next(reply));
    bool ended = false;
    uint32_t code = 1;
    // Pictures does not tell tasks apart, so exactly 25 blocks also means that the held playback
    // has added none.
    EXPECT_EQ(25u, m_client->Pictures(1000, ended, code).size());
    EXPECT_TRUE(ended);
}

// Playback and backup are refused in the same way: a failure packet that repeats the command and
// has the configured code as its 4-byte payload.
TEST_F(DevSimRecordingsTest, RefusedOpensCarryTheConfiguredCode)
{
    CSimDeviceConfig config;
    config.playbackRefuseCode = 0x1234;
    Start(config);
    for (uint32_t command : {CMD_PLAYBACK_START, CMD_BACKUP_START}) {
        SCOPED_TRACE(command);
        m_client->Send(command, 2, 1, RangeRequest(kDay, kDay + 10, 0xFFFF, {{5001, 0}}));
        Packet reply;
        ASSERT_TRUE(m_client->Next(reply));
        EXPECT_EQ(command, reply.command);
        EXPECT_EQ(PACKET_FAILURE, reply.kind);
        ASSERT_EQ(4u, reply.payload.size());
        EXPECT_EQ(0x1234u, Le32(reply.payload.data()));
    }
    // A refused request must not leave a task behind in the device.
    EXPECT_EQ(0u, m_device->RunningTasks());
}

} // namespace
