// Streams against the simulator: stream ids, live frames passed on unchanged (a dump of their
// pictures is a valid H.264 stream), re-runs, closing, talk audio both ways, playback of a time
// range with its controls, backup acknowledgements and the multi-channel start.
#include "ConnectedDevice.h"

#include "CAppStreamCtrl.h"
#include "Courier.h"
#include "Pylon.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <tuple>

using namespace pylontest;

namespace {

// Picture bytes begin at offset 68. The length at offset 12 leaves out the first 32 bytes and the
// one at offset 36 leaves out the whole head, so a frame of 1068 bytes carries 1036 and 1000.
const size_t kFrameHead = 68; // stream header, frame header, codec extension

// The task id as a 16-byte string, so that two requests can be compared with == and !=. The
// explicit length keeps zero bytes inside the id.
std::string GuidOf(const devsim::CSimRequest& request)
{
    return std::string(reinterpret_cast<const char*>(request.task), 16);
}

// Keeps live, playback and talk frames in separate recorders, while the open results of all
// streams share m_results and are told apart by stream id. A capture with empty data marks the end
// of a stream, so tests that count or cut frames have to skip it.
class StreamTest : public CConnectedDeviceTest
{
protected:
    void Configure(devsim::CSimDeviceConfig& config) override
    {
        config.clipH264 = TestClip(false);
        config.clipH265 = TestClip(true);
        // Caps a playback at 30 pictures. The one-second range of 25 stays below the cap and the
        // backup range is cut by it; the dropped-connection test sets it to 0 so that its playback
        // does not end by itself.
        config.playbackFrameLimit = 30;
    }
    void SetUp() override
    {
        CConnectedDeviceTest::SetUp();
        PYLON_AddLiveStreamObserver(&m_live);
        PYLON_AddPlaybackStreamObserver(&m_playback);
        PYLON_AddTalkbackStreamObserver(&m_talk);
    }
    void TearDown() override
    {
        // The observers are members of this fixture and the SDK was given their addresses, so they
        // have to be taken out before the fixture is destroyed.
        PYLON_DelLiveStreamObserver(&m_live);
        PYLON_DelPlaybackStreamObserver(&m_playback);
        PYLON_DelTalkbackStreamObserver(&m_talk);
        CConnectedDeviceTest::TearDown();
    }
    // Opens and runs; true when the device accepted.
    unsigned int Open(unsigned int id)
    {
        // An id of 0 is a refused request: there is nothing to run and no result to wait for.
        if (!id)
            return 0;
        // The request reserves the id and the run sends the open command, which is why running an
        // existing id again sends another one.
        PYLON_Run(id);
        WaitResult result;
        // A refusal and a missing answer both become 0, so callers need one check for a refused
        // request, a refused open and a timeout.
        return m_results.Take(id, result) && result.ok ? id : 0;
    }

    WaitRecorder m_results;
    CaptureRecorder m_live, m_playback, m_talk;
};

TEST_F(StreamTest, StreamIdsStartAtHundredAndSkipOpenOnes)
{
    AddDevice(m_spec);
    CAppStreamCtrl* streams = CAppStreamCtrl::GetInstance();
    EXPECT_EQ(100u, PYLON_RequestOpenLiveStream(kDevice + 1, 1, 0, nullptr, &m_results));
    EXPECT_EQ(101u, PYLON_RequestOpenTalkStream(kDevice, nullptr, &m_results));
    // Puts the counter at the largest positive 32-bit signed value. The next stream takes it, and
    // the one after that has to wrap instead of going on to 0x80000000.
    streams->SetNextOptID(0x7FFFFFFF);
    EXPECT_EQ(0x7FFFFFFFu,
              PYLON_PlaybackControlPlay(kDevice + 1, 0, 1, 2, 0, nullptr, 1, &m_results));
    // Wraps to 100, which is open, and 101, which is open.
    EXPECT_EQ(102u, PYLON_RequestOpenBroadcastStream(kDevice, nullptr, &m_results));
    // The close may fail with 0x20000017, the error for a device without a connection. The id must
    // be free either way, which the next open checks by getting 100 again while 101 and 102 are
    // still taken.
    EXPECT_TRUE(PYLON_RequestCloseLiveStream(100, 0) || PYLON_GetLastError() == 0x20000017u);
    streams->SetNextOptID(100);
    EXPECT_EQ(100u, PYLON_RequestOpenLiveStream(kDevice + 1, 1, 0, nullptr, &m_results));
    // Node 4242 is not in the device tree, so the request itself is refused with id 0 and no
    // stream exists that could be run.
    EXPECT_EQ(0u, PYLON_RequestOpenLiveStream(4242, 1, 0, nullptr, &m_results));
    EXPECT_EQ(0x2000000Bu, PYLON_GetLastError());
}

TEST_F(StreamTest, LiveFramesArriveUnchangedAndDecode)
{
    ASSERT_FALSE(TestClip(false).empty()) << "ffmpeg could not make the clip";
    ASSERT_TRUE(ConnectDevice());
    // The second channel, 1002 or 0x3EA, has index 1. The open payload checked below therefore
    // starts with EA 03 and carries 1 as its channel index, next to stream type 1.
    const unsigned int channel = kDevice + 2;
    const unsigned int id = Open(PYLON_RequestOpenLiveStream(channel, 1, 0, nullptr, &m_results));
    ASSERT_NE(0u, id);
    ASSERT_TRUE(m_live.WaitFrames(id, 50)); // the whole two-second clip
    const std::vector<devsim::CSimRequest> opens = m_sim->GetRequests(0x501);
    ASSERT_EQ(1u, opens.size());
    // Stream value: node id, stream type, channel index, 0, extra.
    EXPECT_EQ(std::string("\xEA\x03\0\0\x01\x01\0\0", 8),
              std::string(opens[0].payload.begin(), opens[0].payload.end()));

    const std::string dump = std::string(QV_TEST_BINARY_DIR) + "/live_dump.h264";
    std::ofstream out(dump, std::ios::binary | std::ios::trunc);
    size_t pictures = 0;
    for (const Capture& frame : m_live.Of(id)) {
        // Skips the end mark and stops collecting at 50 pictures. Frames may keep arriving after
        // the wait, and one more would make the dump longer than the clip.
        if (frame.data.empty() || pictures == 50)
            continue;
        ASSERT_GE(frame.data.size(), kFrameHead);
        EXPECT_EQ("SHFL", frame.data.substr(0, 4));
        EXPECT_EQ(channel, Word(frame.data, 8));
        EXPECT_EQ(frame.data.size() - 32, Word(frame.data, 12));
        EXPECT_EQ(frame.data.size() - kFrameHead, Word(frame.data, 36));
        out << frame.data.substr(kFrameHead);
        ++pictures;
    }
    // Closing flushes the buffered bytes. Without it the comparison and ffprobe could read a file
    // that is cut short.
    out.close();
    std::ifstream clip(TestClip(false), std::ios::binary);
    std::string clipBytes((std::istreambuf_iterator<char>(clip)), std::istreambuf_iterator<char>());
    std::ifstream dumped(dump, std::ios::binary);
    std::string dumpBytes((std::istreambuf_iterator<char>(dumped)),
                          std::istreambuf_iterator<char>());
    EXPECT_EQ(clipBytes, dumpBytes);

    const std::string probe = "ffprobe -v error -f h264 -count_frames -select_streams v:0 "
                              "-show_entries stream=codec_name,width,height,nb_read_frames "
                              "-of csv=p=0 '"
        + dump + "'";
    FILE* pipe = popen(probe.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    char line[256] = {0};
    ASSERT_NE(nullptr, std::fgets(line, sizeof(line), pipe));
    pclose(pipe);
    // The expected text is exactly 15 characters long, so the cut removes the line end that
    // ffprobe prints. The 50 is the number of frames it really decoded, not a figure from a
    // header.
    EXPECT_EQ("h264,352,288,50", std::string(line).substr(0, 15));

    // With 1 as its second argument the close has reached the device by the time it returns, so
    // the count below is read without waiting. The second close finds no stream: it returns false
    // and sends nothing, and the count stays at 1.
    EXPECT_TRUE(PYLON_RequestCloseLiveStream(id, 1));
    EXPECT_EQ(1u, m_sim->GetRequests(0x502).size());
    EXPECT_FALSE(PYLON_RequestCloseLiveStream(id, 0));
    EXPECT_EQ(1u, m_sim->GetRequests(0x502).size());
}

TEST_F(StreamTest, StreamTypesAndReRunsKeepTheirOwnFrames)
{
    ASSERT_TRUE(ConnectDevice());
    const unsigned int channel = kDevice + 1;
    const unsigned int main = Open(PYLON_RequestOpenLiveStream(channel, 1, 0, nullptr, &m_results));
    const unsigned int sub = Open(PYLON_RequestOpenLiveStream(channel, 2, 0, nullptr, &m_results));
    ASSERT_NE(0u, main);
    ASSERT_NE(0u, sub);
    ASSERT_TRUE(m_live.WaitFrames(sub, 5));
    // The codec tag sits at offset 60, inside the frame head. Neither stream has ended at this
    // point, so there is no empty capture, on which substr(60) would throw.
    for (const Capture& frame : m_live.Of(sub))
        EXPECT_EQ("HEVC", frame.data.substr(60, 4));
    for (const Capture& frame : m_live.Of(main))
        EXPECT_EQ("H264", frame.data.substr(60, 4));

    // The device ends the main stream; a re-run opens it again under a new task.
    const std::string firstTask = GuidOf(m_sim->GetRequests(0x501)[0]);
    // Open waits for the device's answer, so the main stream's request is the first in the list
    // and the sub stream's the second. The reason 0x1234 must reach the observer unchanged.
    ASSERT_TRUE(m_sim->EndTask(m_sim->GetRequests(0x501)[0].task, 0x10002, 0x1234));
    unsigned int reason = 0;
    ASSERT_TRUE(m_live.WaitEnd(main, reason));
    EXPECT_EQ(0x1234u, reason);
    PYLON_Run(main);
    // Two opens came from the start of the test, so the third is the re-run. It must repeat the
    // first payload, with the same channel and stream type, under a different task id.
    ASSERT_TRUE(m_sim->WaitForRequests(0x501, 3, std::chrono::seconds(60)));
    const std::vector<devsim::CSimRequest> opens = m_sim->GetRequests(0x501);
    EXPECT_NE(firstTask, GuidOf(opens[2]));
    EXPECT_EQ(opens[0].payload, opens[2].payload);
    // This count includes the end mark of the first run. At least six captures beyond it are
    // needed, so frames of the first run cannot satisfy the wait.
    const size_t before = m_live.Of(main).size();
    EXPECT_TRUE(WaitFor([&] { return m_live.Of(main).size() > before + 5; }));
}

TEST_F(StreamTest, TalkAudioGoesBothWays)
{
    ASSERT_TRUE(ConnectDevice());
    const unsigned int talk = Open(PYLON_RequestOpenTalkStream(kDevice, nullptr, &m_results));
    ASSERT_NE(0u, talk);
    ASSERT_TRUE(m_talk.WaitFrames(talk, 3));
    const Capture first = m_talk.Of(talk)[0];
    // Byte 6 holds 8, the same value that the talk open sends as its stream type. The word at
    // offset 8 names the device itself, since talk belongs to no channel.
    EXPECT_EQ(8, first.data[6]);
    EXPECT_EQ(kDevice, Word(first.data, 8));
    const std::vector<devsim::CSimRequest> opens = m_sim->GetRequests(0x701);
    ASSERT_EQ(1u, opens.size());
    EXPECT_EQ(std::string("\xE8\x03\0\0\x08\0\0\0", 8),
              std::string(opens[0].payload.begin(), opens[0].payload.end()));

    const std::string block = first.data; // any stream frame: the SDK does not look inside
    EXPECT_TRUE(
        PYLON_SendTalkStreamData(kDevice, block.data(), static_cast<unsigned int>(block.size())));
    // A null block of length 0 is not dropped: it goes out as an audio command with an empty
    // payload, and the wait for two requests below depends on it.
    EXPECT_TRUE(PYLON_SendTalkStreamData(kDevice, nullptr, 0));
    ASSERT_TRUE(m_sim->WaitForRequests(0x30001, 2, std::chrono::seconds(60)));
    const std::vector<devsim::CSimRequest> audio = m_sim->GetRequests(0x30001);
    EXPECT_EQ(block, std::string(audio[0].payload.begin(), audio[0].payload.end()));
    EXPECT_EQ(kDevice, audio[0].target);
    EXPECT_TRUE(audio[1].payload.empty());

    EXPECT_TRUE(PYLON_RequestCloseTalkStream(talk, 1));
    const unsigned int broadcast
        = Open(PYLON_RequestOpenBroadcastStream(kDevice, nullptr, &m_results));
    ASSERT_NE(0u, broadcast);
    EXPECT_TRUE(PYLON_RequestCloseBroadcastStream(broadcast, 1));
    EXPECT_EQ(1u, m_sim->GetRequests(0x702).size());
    EXPECT_EQ(1u, m_sim->GetRequests(0x704).size());
    // A broadcast has its own open and close commands, 0x703 and 0x704, but sends the same stream
    // type 8 as talk.
    EXPECT_EQ(0x08, m_sim->GetRequests(0x703)[0].payload[4]);
}

// The playback control item of the simulator's requests: channel, 7, index, 1, flag.
std::string Item(tuint32 channel, tuint8 index, tuint8 flag)
{
    // Copies the number in the machine's byte order, which is the packet's order on a
    // little-endian host. Channel 1003 with index 2 and flag 1 gives EB 03 00 00 07 02 01 01.
    std::string item(reinterpret_cast<const char*>(&channel), 4);
    item += static_cast<char>(7);
    item += static_cast<char>(index);
    item += static_cast<char>(1);
    item += static_cast<char>(flag);
    return item;
}

std::string Payload(const devsim::CSimRequest& request)
{
    return std::string(request.payload.begin(), request.payload.end());
}

TEST_F(StreamTest, PlaybackOfATimeRangeAndItsControls)
{
    ASSERT_TRUE(ConnectDevice());
    const unsigned int channel = kDevice + 3; // index 2
    // One second: 25 pictures, then the device ends the task.
    const unsigned int id = Open(
        PYLON_PlaybackControlPlay(channel, 0xFFFFFFFF, 1000, 1001, 3, nullptr, 1, &m_results));
    ASSERT_NE(0u, id);
    const devsim::CSimRequest start = m_sim->GetRequests(0x803)[0];
    // 28 bytes are a head of 20 and one channel item of 8. The head has the begin time at 0, the
    // end time at 8, the record type at 16 and the number of channels at 18.
    ASSERT_EQ(28u, start.payload.size());
    EXPECT_EQ(1000u, Word(Payload(start), 0));
    EXPECT_EQ(1001u, Word(Payload(start), 8));
    // The top bit of the 16-bit record type is not sent: 0xFFFFFFFF arrives as 0x7FFF here, and
    // 0x8001 arrives as 1 in the multi-channel test. The 1 behind it is the channel count.
    EXPECT_EQ(std::string("\xFF\x7F\x01\0", 4), Payload(start).substr(16, 4));
    EXPECT_EQ(Item(channel, 2, 1), Payload(start).substr(20));

    // Starts at 1 so that the expected 0 can only come from WaitEnd.
    unsigned int reason = 1;
    ASSERT_TRUE(m_playback.WaitEnd(id, reason));
    EXPECT_EQ(0u, reason);
    size_t frames = 0;
    for (const Capture& c : m_playback.Of(id))
        frames += c.data.empty() ? 0 : 1;
    EXPECT_EQ(25u, frames);
    EXPECT_EQ(0u, m_sim->GetRequests(0x808).size()); // playback streams send no acknowledgement

    struct Control
    {
        const char* name;
        std::function<bool()> call;
        tuint32 command;
        std::string payload;
    };
    _file_time at = 0x0102030405060708ULL;
    // Pause, resume and stop reuse the layout of the start with zero times and record type 0, and
    // their item ends in the 3 that was passed to the start. Stop has to stay last, because it
    // frees the id that the other controls need.
    const Control controls[] = {
        {"pause", [&] { return PYLON_PlaybackControlPause(id, 1); }, 0x804,
         std::string(16, '\0') + std::string("\0\0\x01\0", 4) + Item(channel, 2, 3)},
        {"resume", [&] { return PYLON_PlaybackControlResume(id, 0); }, 0x805,
         std::string(16, '\0') + std::string("\0\0\x01\0", 4) + Item(channel, 2, 3)},
        {"frame index", [&] { return PYLON_PlaybackControlSendFrameIndex(id, 77); }, 0x808,
         std::string("\x4D\0\0\0", 4)},
        {"key frames on", [&] { return PYLON_OpenOnlyKeyFrame(id, at); }, 0x80B,
         std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8)},
        {"key frames off", [&] { return PYLON_CloseOnlyKeyFrame(id, at); }, 0x80C,
         std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8)},
        {"stop", [&] { return PYLON_PlaybackControlStop(id, 1); }, 0x807,
         std::string(16, '\0') + std::string("\0\0\x01\0", 4) + Item(channel, 2, 3)},
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.call());
        // Some of these calls do not wait for the device, so the request may arrive after the call
        // has returned.
        ASSERT_TRUE(m_sim->WaitForRequests(c.command, 1, std::chrono::seconds(60)));
        const devsim::CSimRequest request = m_sim->GetRequests(c.command).back();
        EXPECT_EQ(c.payload, Payload(request));
        // A control has to carry the task id of the start, even though the device has already sent
        // the end of this playback.
        EXPECT_EQ(GuidOf(start), GuidOf(request));
    }
    // Stopped: the id is free and controls find nothing.
    EXPECT_FALSE(PYLON_PlaybackControlSendFrameIndex(id, 1));
    // An unknown stream id is reported by the return value alone; the last error stays 0, unlike
    // after a refused start.
    EXPECT_EQ(0u, PYLON_GetLastError());
}

TEST_F(StreamTest, BackupAcknowledgesEveryTenthFrame)
{
    ASSERT_TRUE(ConnectDevice());
    // Thirty pictures (the simulator's limit for this range).
    const unsigned int id
        = Open(PYLON_RecDataBackupStart(kDevice + 1, 1, 100, 200, 0, nullptr, 1, &m_results));
    ASSERT_NE(0u, id);
    unsigned int reason = 1;
    ASSERT_TRUE(m_playback.WaitEnd(id, reason));
    ASSERT_TRUE(m_sim->WaitForRequests(0x808, 3, std::chrono::seconds(60)));
    std::vector<tuint32> acknowledged;
    for (const devsim::CSimRequest& r : m_sim->GetRequests(0x808))
        acknowledged.push_back(Word(Payload(r), 0));
    // The frame numbers count from 0, so 30 pictures are numbers 0 to 29 and number 30, the next
    // to be acknowledged, does not occur. The acknowledgement is the same command 0x808 that a
    // frame index call sends.
    EXPECT_EQ((std::vector<tuint32>{0, 10, 20}), acknowledged);

    EXPECT_TRUE(PYLONRecDataBackupStop(id, 1));
    EXPECT_EQ(1u, m_sim->GetRequests(0x80A).size());
    // A backup stop keeps the stream: a frame index still reaches the device.
    EXPECT_TRUE(PYLON_PlaybackControlSendFrameIndex(id, 5));
    EXPECT_TRUE(PYLON_PlaybackControlStop(id, 0));
}

TEST_F(StreamTest, MultiChannelPlaybackOfOneDevice)
{
    ASSERT_TRUE(ConnectDevice());
    DeviceSpec other;
    other.id = 2000;
    // This device is in the tree but cannot be connected. Channel 2001 is therefore a known one,
    // and the mixed list below is refused because it spans two devices.
    other.port = RefusingPort();
    AddDevice(other);
    unsigned int both[] = {kDevice + 1, kDevice + 4};
    const unsigned int id
        = Open(PYLON_PlaybackControlPlayMultiCh(2, both, 0x8001, 5, 6, 9, nullptr, &m_results));
    ASSERT_NE(0u, id);
    const devsim::CSimRequest start = m_sim->GetRequests(0x803)[0];
    EXPECT_EQ(std::string("\x01\0\x02\0", 4), Payload(start).substr(16, 4));
    // The items follow the order of the caller's list, and the index is the channel number less
    // the device number less 1: 1001 gives 0 and 1004 gives 3.
    EXPECT_EQ(Item(kDevice + 1, 0, 1) + Item(kDevice + 4, 3, 1), Payload(start).substr(20));
    ASSERT_TRUE(m_playback.WaitFrames(id, 10));
    std::set<tuint32> channels;
    for (const Capture& c : m_playback.Of(id))
        if (!c.data.empty())
            channels.insert(Word(c.data, 8));
    EXPECT_EQ((std::set<tuint32>{kDevice + 1, kDevice + 4}), channels);
    EXPECT_TRUE(PYLON_PlaybackControlPause(id, 1));
    // The pause of a multi-channel playback names no channel: it sends one item with channel 0 and
    // index 0, and the 9 passed to the start as its flag.
    EXPECT_EQ(Item(0, 0, 9), Payload(m_sim->GetRequests(0x804)[0]).substr(20));

    unsigned int mixed[] = {kDevice + 1, 2001};
    EXPECT_EQ(0u, PYLON_PlaybackControlPlayMultiCh(2, mixed, 0, 1, 2, 0, nullptr, &m_results));
    EXPECT_EQ(0x2000000Bu, PYLON_GetLastError());
    // 256 channels are refused and 255 are accepted. The list repeats one channel, so duplicates
    // are no reason for a refusal.
    std::vector<unsigned int> many(256, kDevice + 1);
    EXPECT_EQ(0u,
              PYLON_PlaybackControlPlayMultiCh(256, many.data(), 0, 1, 2, 0, nullptr, &m_results));
    EXPECT_EQ(0x2000000Bu, PYLON_GetLastError());
    EXPECT_NE(0u,
              PYLON_PlaybackControlPlayMultiCh(255, many.data(), 0, 1, 2, 0, nullptr, &m_results));
}

// Notices can arrive while the test thread is counting, so both sides take the lock. The fields of
// the index are stored by value.
class AlarmRecorder : public CAlarmStateObserver
{
public:
    void UpdateState(signed char, unsigned int value, ALARM_INDEX index, signed char on) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        calls.emplace_back(value, index.dwNodeID, index.byAlarmType, on);
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return calls.size();
    }
    std::mutex m_lock;
    std::vector<std::tuple<unsigned int, unsigned int, unsigned char, signed char>> calls;
};

class NameRecorder : public CDevChannelNameUpdateObserver
{
public:
    void ChannelNameUpdateObserver(unsigned int channel, const char* name) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The pair stores the name as a std::string, so the record does not depend on the pointer
        // after the call.
        names.emplace_back(channel, name);
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return names.size();
    }
    std::mutex m_lock;
    std::vector<std::pair<unsigned int, std::string>> names;
};

TEST_F(StreamTest, DeviceNoticesReachTheirObservers)
{
    m_spec.channelCount = 4;
    ASSERT_TRUE(ConnectDevice());
    AlarmRecorder alarms;
    NameRecorder names;
    COURIER_AddAlarmStateObserver(&alarms);
    PYLON_AddChannelNameChangeObserver(&names);

    // The 1 behind the list is the index of the first channel to be named, so "gate" goes to
    // channel 1002 and "yard" to 1003.
    ASSERT_EQ(1, m_sim->NotifyChannelNames({{kDevice, "gate"}, {kDevice, "yard"}}, 1, kDevice));
    ASSERT_TRUE(WaitFor([&] { return names.Count() == 2; }));
    EXPECT_EQ(std::make_pair(kDevice + 2, std::string("gate")), names.names[0]);
    EXPECT_EQ(std::make_pair(kDevice + 3, std::string("yard")), names.names[1]);

    // Kind 1 (motion) and 3 go to the channel of that index, kind 2 to sensors (none here),
    // other kinds nowhere.
    const struct
    {
        tuint8 kind;
        tuint8 index;
        size_t calls;
    } cases[] = {{1, 2, 1}, {3, 0, 1}, {2, 0, 0}, {4, 1, 0}, {0, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const size_t before = alarms.Count();
        ASSERT_EQ(1, m_sim->NotifyAlarm(0x55, c.kind, c.index, 1));
        // A record state notice must not show up as an alarm; if it did, the exact count below
        // would be too high.
        m_sim->NotifyRecordState(kDevice + 1, 1);
        // A name notice behind them: once it is heard, the alarm has been handled.
        const size_t marks = names.Count();
        ASSERT_EQ(1, m_sim->NotifyChannelNames({{kDevice, "mark"}}, 0, kDevice));
        ASSERT_TRUE(WaitFor([&] { return names.Count() > marks; }));
        EXPECT_EQ(before + c.calls, alarms.Count());
        if (c.calls) {
            std::lock_guard<std::mutex> guard(alarms.m_lock);
            // The channel follows from the index in the notice: kind 1 with index 2 is reported
            // for 1000 + 1 + 2 = 1003, with the value 0x55 passed on as it was sent.
            EXPECT_EQ(std::make_tuple(0x55u, kDevice + 1 + c.index, c.kind, (signed char)1),
                      alarms.calls.back());
        }
    }
    // Both recorders are local to this test, so the SDK must let go of them before they go out of
    // scope.
    COURIER_DelAlarmStateObserver(&alarms);
    PYLON_DelChannelNameChangeObserver(&names);
}

TEST_F(StreamTest, DroppedConnectionEndsRunningStreams)
{
    ASSERT_TRUE(ConnectDevice());
    const unsigned int live
        = Open(PYLON_RequestOpenLiveStream(kDevice + 1, 1, 0, nullptr, &m_results));
    // An hour of manual recording without a picture limit: the device waits for
    // acknowledgements that never come, so the playback is still running when the line drops.
    devsim::CSimDeviceConfig config = m_sim->GetConfig();
    // Set after the live stream has started and before the playback starts, so that it applies to
    // the playback.
    config.playbackFrameLimit = 0;
    m_sim->SetConfig(config);
    const unsigned int play
        = Open(PYLON_PlaybackControlPlay(kDevice + 1, 1, 0, 3600, 0, nullptr, 1, &m_results));
    ASSERT_NE(0u, live);
    ASSERT_NE(0u, play);
    ASSERT_TRUE(m_live.WaitFrames(live, 2));
    PYLON_PlaybackControlPause(play, 1);
    m_sim->DropConnections();
    unsigned int reason = 0;
    ASSERT_TRUE(m_live.WaitEnd(live, reason));
    // A lost connection ends live and playback streams with the same reason, 0x20000013, which
    // differs from the 0 of a playback that reached its end.
    EXPECT_EQ(0x20000013u, reason);
    ASSERT_TRUE(m_playback.WaitEnd(play, reason));
    EXPECT_EQ(0x20000013u, reason);
}

// The synchronous starts wait for the device's answer and take no stream id.
TEST_F(StreamTest, SynchronousStartsReachTheDevice)
{
    ASSERT_TRUE(ConnectDevice());
    unsigned int both[] = {kDevice + 1, kDevice + 2};
    EXPECT_TRUE(PYLON_PlaybackControlPlay(kDevice + 1, 0x8003, 1, 2, 0, 1));
    EXPECT_TRUE(PYLON_RecDataBackupStart(kDevice + 2, 0, 3, 4, 0, 1));
    EXPECT_TRUE(PYLON_PlaybackControlPlayMultiCh(2, both, 0, 5, 6, 0));
    // The starts have returned, so their requests are already recorded. The single and the
    // multi-channel play share command 0x803, and the backup uses 0x809.
    const std::vector<devsim::CSimRequest> plays = m_sim->GetRequests(0x803);
    ASSERT_EQ(2u, plays.size());
    EXPECT_EQ(std::string("\x03\0\x01\0", 4), Payload(plays[0]).substr(16, 4));
    EXPECT_EQ(Item(kDevice + 1, 0, 1), Payload(plays[0]).substr(20));
    EXPECT_EQ(Item(kDevice + 1, 0, 0) + Item(kDevice + 2, 1, 0), Payload(plays[1]).substr(20));
    ASSERT_EQ(1u, m_sim->GetRequests(0x809).size());
    EXPECT_EQ(Item(kDevice + 2, 1, 0), Payload(m_sim->GetRequests(0x809)[0]).substr(20));
    // Without a connection the synchronous start fails at once.
    DeviceSpec other;
    other.id = 2000;
    other.port = RefusingPort();
    AddDevice(other);
    EXPECT_FALSE(PYLON_PlaybackControlPlay(2001, 0, 1, 2, 0, 1));
    // A known device without a connection gives 0x20000017, while an unknown node gives
    // 0x2000000B.
    EXPECT_EQ(0x20000017u, PYLON_GetLastError());
}

} // namespace
