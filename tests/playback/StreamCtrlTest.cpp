// The playback stream controller against a simulated recorder: entry ids, a search's events
// (788, then 786 or 787), playback over a search still pending, the relay from segment to
// segment, a device refusal, downloads and deleting a search.
#include "playback/CAppPlaybackStreamCtrl.h"
#include "CPlaybackFixture.h"

#include "CMarkupSTL.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace playback_test;
using devsim::CSimRecording;

namespace {

typedef CAppPlaybackStreamCtrl Ctrl;
const unsigned int kAllTypes = 0xFFFF;

// The day list of the last event 786, copied during the call.
class CRecordLog : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        if (event.dwEvent != 786)
            return;
        std::lock_guard<std::mutex> guard(m_mutex);
        window = static_cast<int>(event.ullParam1);
        day = *reinterpret_cast<const unsigned long long*>(event.ullParam2);
        const auto* list = reinterpret_cast<const MV_INTERACTION_DEF::_event_info_list*>(event.ullParam3);
        records.assign(list->begin(), list->end());
        channel = static_cast<unsigned int>(event.ullParam4);
        ++count;
    }
    std::mutex m_mutex;
    int window = -2;
    unsigned long long day = 0;
    std::vector<MV_INTERACTION_DEF::_event_info> records;
    unsigned int channel = 0;
    int count = 0;
};

class StreamCtrlTest : public CPlaybackFixture
{
protected:
    void SetUp() override
    {
        CPlaybackFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_ctrl = Ctrl::GetInstance();
        m_ctrl->AddObserver(&m_records);
    }
    void TearDown() override
    {
        if (m_ctrl)
            m_ctrl->DeleteObserver(&m_records);
        CPlaybackFixture::TearDown();
    }
    // A search of channel 0's day answered and handled.
    unsigned int Search(int window = 0, unsigned int mask = kAllTypes)
    {
        const unsigned int search =
            m_ctrl->CreateFindRecEventInfo(Channel(0), kDay, kDay + 86399, window, mask, 0xC05);
        EXPECT_NE(0u, search);
        Ctrl::MainStreamInfo* info = m_ctrl->GetMainStreamInfo(search);
        EXPECT_TRUE(info && PumpUntil([&] { return !m_ctrl->GetMainStreamInfo(search)->bPending; }));
        return search;
    }
    unsigned int SourceOf(unsigned int id)
    {
        Ctrl::MainStreamInfo* info = m_ctrl->GetMainStreamInfo(id);
        return info ? info->dwSourceStream : 0;
    }
    // A playback over the search whose opens the device refuses: it sends nothing, the test
    // hands the frames to the relay. Its first open has reached the device.
    unsigned int RefusedStream(unsigned int search, unsigned long long start)
    {
        devsim::CSimDeviceConfig config = m_sim->GetConfig();
        config.playbackRefuseCode = 0x20000021;
        m_sim->SetConfig(config);
        const unsigned int stream =
            m_ctrl->CreateFileStream(Channel(0), start, kDay + 86399, 0, kAllTypes, search);
        EXPECT_NE(0u, stream);
        EXPECT_TRUE(m_ctrl->ExecuteTask(stream));
        EXPECT_TRUE(m_events.WaitCount(773, 1));
        return stream;
    }
    // A frame of channel 0 handed to the relay as the SDK would.
    void Deliver(unsigned int id, unsigned long long seconds)
    {
        const std::vector<char> frame = MakeFrame(Channel(0), seconds);
        m_ctrl->StreamCapture(SourceOf(id), frame.data(), frame.size(), 0);
    }

    Ctrl* m_ctrl = nullptr;
    CRecordLog m_records;
};

} // namespace

TEST_F(StreamCtrlTest, EntriesOfEveryKindShareOneCounterFrom600)
{
    Recordings().Set(0, {{kDay + 100, kDay + 200, 1}});
    const unsigned int search = Search();
    EXPECT_EQ(600u, search);
    EXPECT_EQ(601u, m_ctrl->CreateFileStream(Channel(0), kDay, kDay + 86399, 0, kAllTypes, search));
    EXPECT_EQ(602u, m_ctrl->BackupStreamStart(Channel(0), kDay, kDay + 150, 1, kAllTypes, search));
    EXPECT_EQ(603u, Search(1));
    EXPECT_EQ(Ctrl::EVENT_STREAM, m_ctrl->GetStreamType(600));
    EXPECT_EQ(Ctrl::FILE_STREAM, m_ctrl->GetStreamType(601));
    EXPECT_EQ(Ctrl::BACKUP_STREAM, m_ctrl->GetStreamType(602));
    // Unknown ids change nothing.
    EXPECT_EQ(0u, m_ctrl->GetStreamType(599));
    EXPECT_EQ(static_cast<unsigned int>(Ctrl::DATA_SOURCE_NONE), m_ctrl->GetStreamDataSource(599));
    EXPECT_FALSE(m_ctrl->ExecuteTask(599));
    EXPECT_FALSE(m_ctrl->DeleteStreamTask(599));
    // Only the device serves searches.
    EXPECT_EQ(0u, m_ctrl->CreateFindRecEventInfo(Channel(0), kDay, kDay + 1, 0, kAllTypes, 0xC03));
    for (unsigned int id : {601u, 602u})
        m_ctrl->DestroyStream(id);
}

TEST_F(StreamCtrlTest, ASearchAnswersWith788ThenItsRecordsWith786)
{
    Recordings().Set(0, {{kDay - 600, kDay + 60, 1},
                         {kDay + 3600, kDay + 7200, 4},
                         {kDay + 86000, kDay + 90000, 2}});
    const unsigned int search = Search(2);
    const auto answers = m_events.Of(788);
    ASSERT_EQ(1u, answers.size());
    EXPECT_EQ(Channel(0), answers[0].ullParam2);
    EXPECT_TRUE(m_ctrl->IsSuccessStream(search));
    std::lock_guard<std::mutex> guard(m_records.m_mutex);
    ASSERT_EQ(1, m_records.count);
    EXPECT_EQ(2, m_records.window);
    EXPECT_EQ(kDay, m_records.day);
    EXPECT_EQ(Channel(0), m_records.channel);
    ASSERT_EQ(3u, m_records.records.size());
    EXPECT_EQ(0, m_records.records[0].nStartTime);
    EXPECT_EQ(60, m_records.records[0].nEndTime);
    EXPECT_EQ(1u, m_records.records[0].dwRecordType);
    EXPECT_EQ(3600, m_records.records[1].nStartTime);
    EXPECT_EQ(4u, m_records.records[1].dwRecordType);
    EXPECT_EQ(86399, m_records.records[2].nEndTime);
    // The document the record list reads.
    CMarkupSTL document;
    EXPECT_TRUE(m_ctrl->GetEventInfo(search, document, 0xC02));
    EXPECT_NE(std::string::npos, document.m_strDocText.find("<ItemCount>3</ItemCount>"));
    EXPECT_FALSE(m_ctrl->GetEventInfo(search, document, 0xC05));
}

TEST_F(StreamCtrlTest, TheRecordsOfADayWhoseClocksChangeFollowTheLocalClock)
{
    CZone berlin("Europe/Berlin");
    // 2021-03-28, 23 hours long in Berlin: 03:30 CEST (01:30 UTC) to 04:00 CEST.
    const unsigned long long dayStart = 1616886000ULL;
    const unsigned long long dayEnd = 1616968799ULL;
    Recordings().Set(0, {{1616895000ULL, 1616896800ULL, 2}, {dayEnd - 100, dayEnd + 3600, 1}});
    const unsigned int search =
        m_ctrl->CreateFindRecEventInfo(Channel(0), dayStart + 600, dayEnd, 0, kAllTypes, 0xC05);
    ASSERT_TRUE(PumpUntil([&] { return !m_ctrl->GetMainStreamInfo(search)->bPending; }));
    std::lock_guard<std::mutex> guard(m_records.m_mutex);
    EXPECT_EQ(dayStart, m_records.day);
    ASSERT_EQ(2u, m_records.records.size());
    EXPECT_EQ(3 * 3600 + 1800, m_records.records[0].nStartTime);
    EXPECT_EQ(4 * 3600, m_records.records[0].nEndTime);
    EXPECT_EQ(86399 - 100, m_records.records[1].nStartTime);
    EXPECT_EQ(86399, m_records.records[1].nEndTime);
}

TEST_F(StreamCtrlTest, ASearchWithoutRecordsSends787WithWhoAsked)
{
    Recordings().Set(0, {});
    const unsigned int playback = Search(3);
    EXPECT_FALSE(m_ctrl->IsSuccessStream(playback));
    const unsigned int backup =
        m_ctrl->CreateFindBackupEventInfo(Channel(0), kDay, kDay + 86399, 5, kAllTypes, 0xC02);
    ASSERT_TRUE(PumpUntil([&] { return m_events.Count(787) == 2; }));
    const auto empty = m_events.Of(787);
    EXPECT_EQ(3u, empty[0].ullParam1);
    EXPECT_EQ(Channel(0), empty[0].ullParam2);
    EXPECT_EQ(1u, empty[0].ullParam3);
    EXPECT_EQ(5u, empty[1].ullParam1);
    EXPECT_EQ(0u, empty[1].ullParam3);
    EXPECT_EQ(0, m_records.count);
    // Later opens on that search fail.
    EXPECT_EQ(0u, m_ctrl->CreateFileStream(Channel(0), kDay, kDay + 100, 3, kAllTypes, playback));
    EXPECT_TRUE(m_ctrl->DeleteEventStream(backup));
}

TEST_F(StreamCtrlTest, APlaybackOverAPendingSearchOpensWhenTheAnswerIsHandled)
{
    Recordings().Set(0, {{kDay + 100, kDay + 101, 1}});
    const unsigned int search =
        m_ctrl->CreateFindRecEventInfo(Channel(0), kDay, kDay + 86399, 0, kAllTypes, 0xC05);
    const unsigned int stream =
        m_ctrl->CreateFileStream(Channel(0), kDay, kDay + 86399, 0, kAllTypes, search);
    ASSERT_NE(0u, stream);
    // Nothing runs before the answer.
    EXPECT_FALSE(m_ctrl->ExecuteTask(stream));
    EXPECT_TRUE(m_ctrl->GetMainStreamInfo(stream)->bPending);
    ASSERT_TRUE(PumpUntil([&] { return m_frames.Ended(stream); }));
    // Opened at the recording's start, over to the last segment's end (the day is past).
    ASSERT_EQ(1u, PlaybackStarts().size());
    EXPECT_EQ(kDay + 100, PlaybackStarts()[0].first);
    EXPECT_EQ(kDay + 101, PlaybackStarts()[0].second);
    EXPECT_EQ(25u, m_frames.Count(stream));
    m_ctrl->DestroyStream(stream);
}

TEST_F(StreamCtrlTest, TheRelayMovesFromSegmentToSegment)
{
    Recordings().Set(0, {{kDay + 100, kDay + 200, 1}, {kDay + 300, kDay + 400, 1},
                         {kDay + 500, kDay + 600, 1}});
    const unsigned int search = Search();
    const unsigned int stream = RefusedStream(search, kDay + 150);
    struct Step {
        const char* name;
        long long seconds; // -1: the device ends the source stream
        bool relayed;
        size_t opens;      // playback opens at the device so far
        unsigned long long reopenedAt;
        int segment;
    };
    const Step steps[] = {
        {"inside the first", kDay + 199, true, 1, kDay + 150, 0},
        {"the next segment's start plays on", kDay + 300, true, 1, kDay + 150, 1},
        {"a frame in the gap reopens at the next start, unrelayed", kDay + 450, false, 2,
         kDay + 500, 2},
        {"after the last segment it plays on", kDay + 700, true, 2, kDay + 500, 3},
        {"the device's end after the last is relayed", -1, true, 2, kDay + 500, 3},
    };
    size_t relayed = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.seconds < 0)
            m_ctrl->StreamCapture(SourceOf(stream), nullptr, 0, 0x55);
        else
            Deliver(stream, static_cast<unsigned long long>(s.seconds));
        relayed += s.relayed ? 1 : 0;
        EXPECT_EQ(relayed, m_frames.Of(stream).size());
        ASSERT_TRUE(live_test::WaitFor([&] { return PlaybackStarts().size() >= s.opens; }));
        EXPECT_EQ(s.opens, PlaybackStarts().size());
        EXPECT_EQ(s.reopenedAt, PlaybackStarts().back().first);
        int segment = -2;
        EXPECT_TRUE(m_ctrl->GetSegmentIndex(stream, segment));
        EXPECT_EQ(s.segment, segment);
    }
    EXPECT_TRUE(m_frames.Ended(stream));
    EXPECT_EQ(0x55u, m_frames.Of(stream).back().flag);
    m_ctrl->DestroyStream(stream);
}

// A frame receiver busy with a frame (a media port taking it) holds up no other thread: the
// user-interface thread may close the stream meanwhile, and no later frame reaches anyone.
TEST_F(StreamCtrlTest, AReceiverInARelayHoldsUpNoOtherThread)
{
    Recordings().Set(0, {{kDay + 100, kDay + 200, 1}});
    const unsigned int search = Search();
    const unsigned int stream = RefusedStream(search, kDay + 100);
    const unsigned int source = SourceOf(stream);

    class CClosingReceiver : public CStreamCaptureObserver
    {
    public:
        void StreamCapture(unsigned int id, const char* data, unsigned long, unsigned int) override
        {
            if (!data || id != stream)
                return;
            ++frames;
            std::thread other([this] {
                type = ctrl->GetStreamType(stream);
                ctrl->DestroyStream(stream);
            });
            other.join();
        }
        Ctrl* ctrl = nullptr;
        unsigned int stream = 0;
        unsigned int type = 0;
        int frames = 0;
    } receiver;
    receiver.ctrl = m_ctrl;
    receiver.stream = stream;
    m_ctrl->AddOutStreamObsever(&receiver);
    const std::vector<char> frame = MakeFrame(Channel(0), kDay + 120);
    m_ctrl->StreamCapture(source, frame.data(), frame.size(), 0);
    EXPECT_EQ(1, receiver.frames);
    EXPECT_EQ(static_cast<unsigned int>(Ctrl::FILE_STREAM), receiver.type);
    EXPECT_EQ(nullptr, m_ctrl->GetMainStreamInfo(stream));
    // The source stream's later frames belong to no entry.
    m_ctrl->StreamCapture(source, frame.data(), frame.size(), 0);
    EXPECT_EQ(1, receiver.frames);
    m_ctrl->DelOutStreamObsever(&receiver);
}

TEST_F(StreamCtrlTest, TheDevicesEndOpensTheNextSegmentAndUnreadableFramesGoNowhere)
{
    Recordings().Set(0, {{kDay + 100, kDay + 200, 1}, {kDay + 300, kDay + 400, 1}});
    const unsigned int search = Search();
    const unsigned int stream = RefusedStream(search, kDay);
    std::vector<char> frame = MakeFrame(Channel(0), kDay + 120);
    m_ctrl->StreamCapture(SourceOf(stream), frame.data(), 55, 0);
    frame[0] = 'X';
    m_ctrl->StreamCapture(SourceOf(stream), frame.data(), frame.size(), 0);
    EXPECT_EQ(0u, m_frames.Of(stream).size());
    // The device ends the first segment's stream: the second opens, nothing is relayed.
    m_ctrl->StreamCapture(SourceOf(stream), nullptr, 0, 0);
    EXPECT_FALSE(m_frames.Ended(stream));
    ASSERT_TRUE(live_test::WaitFor([&] { return PlaybackStarts().size() == 2; }));
    EXPECT_EQ(kDay + 300, PlaybackStarts()[1].first);
    m_ctrl->DestroyStream(stream);
}

TEST_F(StreamCtrlTest, AFrameInAGapSwitchesTheDeviceStreamToTheNextRecording)
{
    Recordings().Set(0, {{kDay + 10, kDay + 11, 1}, {kDay + 14, kDay + 15, 1}});
    const unsigned int search = Search();
    // The device has recorded the gap since: it would send it.
    Recordings().Set(0, {{kDay + 10, kDay + 15, 1}});
    const unsigned int stream =
        m_ctrl->CreateFileStream(Channel(0), kDay + 10, kDay + 86399, 0, kAllTypes, search);
    ASSERT_TRUE(m_ctrl->ExecuteTask(stream));
    ASSERT_TRUE(PumpUntil([&] { return m_frames.Ended(stream); }));
    std::vector<unsigned long long> seconds;
    for (const CFrameLog::Frame& f : m_frames.Of(stream))
        if (!f.end)
            seconds.push_back(f.seconds);
    // The first segment up to its end second, then the second one from its start: the first
    // picture beyond the end reopened the stream there, and the gap's pictures were not shown.
    ASSERT_EQ(75u, seconds.size());
    EXPECT_EQ(25, std::count(seconds.begin(), seconds.end(), kDay + 10));
    EXPECT_EQ(25, std::count(seconds.begin(), seconds.end(), kDay + 11));
    EXPECT_EQ(25, std::count(seconds.begin(), seconds.end(), kDay + 14));
    ASSERT_EQ(2u, PlaybackStarts().size());
    EXPECT_EQ(kDay + 14, PlaybackStarts()[1].first);
    // The first stream's stop goes out without waiting, and may reach the recorder after the
    // second stream's start.
    EXPECT_TRUE(live_test::WaitFor([&] { return !m_sim->GetRequests(devsim::CMD_PLAYBACK_STOP).empty(); }))
        << "the first segment's stream was not stopped";
    EXPECT_EQ(1u, m_sim->GetRequests(devsim::CMD_PLAYBACK_STOP).size());
    m_ctrl->DestroyStream(stream);
}

TEST_F(StreamCtrlTest, ARefusedOpenReportsTheDevicesCode)
{
    devsim::CSimDeviceConfig config = m_sim->GetConfig();
    config.playbackRefuseCode = 0x20000021;
    m_sim->SetConfig(config);
    Recordings().Set(0, {{kDay + 100, kDay + 200, 1}});
    const unsigned int search = Search();
    const unsigned int stream =
        m_ctrl->CreateFileStream(Channel(0), kDay, kDay + 86399, 0, kAllTypes, search);
    ASSERT_TRUE(m_ctrl->ExecuteTask(stream));
    ASSERT_TRUE(m_events.WaitCount(773, 1));
    const auto refused = m_events.Of(773)[0];
    EXPECT_EQ(stream, m_ctrl->GetMainStream(static_cast<unsigned int>(refused.ullParam1),
                                            static_cast<unsigned int>(refused.ullParam3)));
    EXPECT_EQ(Channel(0), refused.ullParam2);
    EXPECT_EQ(0xC02u, refused.ullParam3);
    EXPECT_EQ(0x20000021u, refused.ullParam4);
    // Every segment is the device's: there is no other source to switch to.
    EXPECT_FALSE(m_ctrl->RequestSwitchStream(stream));
    m_ctrl->DestroyStream(stream);
}

TEST_F(StreamCtrlTest, ADownloadRunsToItsEndAndStopsWithItsSearch)
{
    Recordings().Set(0, {{kDay + 100, kDay + 102, 1}});
    const unsigned int search =
        m_ctrl->CreateFindBackupEventInfo(Channel(0), kDay, kDay + 86399, 0, kAllTypes, 0xC02);
    ASSERT_TRUE(PumpUntil([&] { return !m_ctrl->GetMainStreamInfo(search)->bPending; }));
    EXPECT_EQ(0, m_records.count); // a download's search draws nothing
    // Not a channel: refused.
    EXPECT_EQ(0u, m_ctrl->BackupStreamStart(kRecorder, kDay, kDay + 200, 0, kAllTypes, search));
    const unsigned int backup =
        m_ctrl->BackupStreamStart(Channel(0), kDay, kDay + 200, 0, kAllTypes, search);
    ASSERT_NE(0u, backup);
    ASSERT_TRUE(m_ctrl->ExecuteTask(backup));
    ASSERT_TRUE(m_events.WaitCount(778, 1));
    ASSERT_TRUE(PumpUntil([&] { return m_frames.Ended(backup); }));
    EXPECT_EQ(50u, m_frames.Count(backup));
    EXPECT_EQ(1u, m_sim->GetRequests(devsim::CMD_BACKUP_START).size());
    EXPECT_TRUE(m_ctrl->BackupStreamStop(backup, false));
    EXPECT_EQ(nullptr, m_ctrl->GetMainStreamInfo(backup));
    EXPECT_EQ(nullptr, m_ctrl->GetMainStreamInfo(search));
    EXPECT_FALSE(m_ctrl->BackupStreamStop(backup, false));
}

TEST_F(StreamCtrlTest, DeletingASearchSends777AndOnlySearchesAreDeletedSo)
{
    const unsigned int search = Search(4);
    const unsigned int stream =
        m_ctrl->CreateFileStream(Channel(0), kDay, kDay + 86399, 4, kAllTypes, search);
    EXPECT_FALSE(m_ctrl->DeleteEventStream(stream));
    EXPECT_TRUE(m_ctrl->DeleteEventStream(search));
    const auto deleted = m_events.Of(777);
    ASSERT_EQ(1u, deleted.size());
    EXPECT_EQ(search, deleted[0].ullParam1);
    EXPECT_EQ(4u, deleted[0].ullParam2);
    EXPECT_FALSE(m_ctrl->DeleteEventStream(search));
    // An observer added twice is told once.
    m_ctrl->AddObserver(&m_events);
    m_ctrl->NotifyObserver(999, 1, 2);
    EXPECT_EQ(1u, m_events.Count(999));
    m_ctrl->DestroyStream(stream);
}

// The connection to the device lost mid-recording (the SDK ends the stream with 0x20000013):
// no next segment is asked of a device that is gone; the receivers learn of the end and why.
TEST_F(StreamCtrlTest, AnEndWithAReasonIsRelayedAndAsksForNoFurtherSegment)
{
    Recordings().Set(0, {{kDay + 100, kDay + 200, 1}, {kDay + 300, kDay + 400, 1}});
    const unsigned int search = Search();
    const unsigned int stream = RefusedStream(search, kDay + 100);
    Deliver(stream, kDay + 120);
    m_ctrl->StreamCapture(SourceOf(stream), nullptr, 0, 0x20000013);
    ASSERT_TRUE(m_frames.Ended(stream));
    EXPECT_EQ(0x20000013u, m_frames.Of(stream).back().flag);
    Pump(100);
    EXPECT_EQ(1u, PlaybackStarts().size()) << "no second segment was opened";
    int segment = -2;
    EXPECT_TRUE(m_ctrl->GetSegmentIndex(stream, segment));
    EXPECT_EQ(0, segment);
    m_ctrl->DestroyStream(stream);
}

// A playback over a pending search whose answer leaves nothing to open says so (789), instead of
// leaving its window with a player and no stream.
TEST_F(StreamCtrlTest, APlaybackThatCannotOpenWithItsSearchsAnswerSays789)
{
    Recordings().Set(0, {{kDay + 100, kDay + 200, 1}});
    const struct {
        const char* what;
        unsigned long long start;
        bool channelGone; // the channel left the node tree before the answer was handled
        unsigned int reason;
    } cases[] = {
        {"the start lies after every recording", kDay + 300, false, 0},
        {"the SDK refuses the open at once", kDay + 100, true, 0x2000000B},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_events.Clear();
        const unsigned int search =
            m_ctrl->CreateFindRecEventInfo(Channel(0), kDay, kDay + 86399, 2, kAllTypes, 0xC05);
        const unsigned int stream =
            m_ctrl->CreateFileStream(Channel(0), c.start, kDay + 86399, 2, kAllTypes, search);
        ASSERT_NE(0u, stream);
        // The answer is in; the stand-in handles it once the event loop runs.
        ASSERT_TRUE(m_events.WaitCount(788, 1));
        if (c.channelGone) {
            live_test::Recorder recorder;
            recorder.nodeID = kRecorder;
            recorder.channels = kChannels;
            m_rig.DeleteChannel(recorder, 0);
        }
        ASSERT_TRUE(PumpUntil([&] { return m_events.Count(789) > 0; }));
        const auto failed = m_events.Of(789);
        ASSERT_EQ(1u, failed.size());
        EXPECT_EQ(stream, failed[0].ullParam1);
        EXPECT_EQ(2u, failed[0].ullParam2);
        EXPECT_EQ(Channel(0), failed[0].ullParam3);
        EXPECT_EQ(c.reason, failed[0].ullParam4);
        EXPECT_EQ(0u, SourceOf(stream));
        EXPECT_TRUE(PlaybackStarts().empty());
        m_ctrl->DestroyStream(stream);
        m_ctrl->DeleteEventStream(search);
    }
    EXPECT_EQ(0u, m_ctrl->EntryCount());
    EXPECT_EQ(0u, m_ctrl->SourceTaskCount());
}
