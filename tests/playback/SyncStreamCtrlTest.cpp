// The synchronised playback stream controller against a simulated recorder: one multi-channel
// stream split by channel among its players, frames of streams it did not open, a search's
// day list, refusals, and what each operation does with a record of the other kind.
#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CQlu_FileStream_DevSync.h"
#include "CPlaybackFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

using namespace playback_test;

namespace {

typedef CAppDevSynPlaybackStreamCtrl Ctrl;
const unsigned int kAllTypes = 0xFFFF;
// An invented handle value with no window behind it; Attach is given it as a non-null window.
void* const kWindow = reinterpret_cast<void*>(0x40001);

// A synchronised player that takes every frame its port is offered and counts them.
class CCountingPlayer : public CQlu_FileStream_DevSync
{
public:
    size_t Taken()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_taken;
    }

protected:
    // Accepts whatever is offered and returns true, so the count equals the frames handed to this
    // player and can be compared exactly. The mutex lets the test read Taken while another thread
    // delivers.
    bool InputToPort(const unsigned char*, int) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        ++m_taken;
        return true;
    }

private:
    std::mutex m_mutex;
    size_t m_taken = 0;
};

class CDayLog : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        if (event.dwEvent != 786)
            return;
        std::lock_guard<std::mutex> guard(mutex);
        // Two parameters carry addresses: ullParam2 that of the day's start, ullParam3 that of the
        // record list. Both are copied during the callback, so the test does not depend on how
        // long the sender keeps them.
        day = *reinterpret_cast<const unsigned long long*>(event.ullParam2);
        const auto* list =
            reinterpret_cast<const MV_INTERACTION_DEF::_event_info_list*>(event.ullParam3);
        records.assign(list->begin(), list->end());
    }
    std::mutex mutex;
    unsigned long long day = 0;
    std::vector<MV_INTERACTION_DEF::_event_info> records;
};

class SyncStreamCtrlTest : public CPlaybackFixture
{
protected:
    void SetUp() override
    {
        CPlaybackFixture::SetUp();
        // A fatal failure in the base SetUp merely returns from it, so it has to be asked for here
        // before going on.
        if (!HasFatalFailure())
            m_ctrl = Ctrl::GetInstance();
    }
    Ctrl* m_ctrl = nullptr;
};

} // namespace

TEST_F(SyncStreamCtrlTest, AMultiChannelStreamReachesEachPlayerWithItsOwnChannel)
{
    // The counting players show nothing, so nothing is acknowledged: the device sends all.
    devsim::CSimDeviceConfig config = m_sim->GetConfig();
    // The window of 1000 exceeds the 75 frames the two recordings yield (25 + 50), so the device
    // is not held up by missing acknowledgements. It is set before the stream is opened.
    config.playbackAckWindow = 1000;
    m_sim->SetConfig(config);
    // One second on channel 0 and two on channel 3 give 25 and 50 frames at 25 a second. The
    // unequal lengths make swapped channels show up in the counts.
    Recordings().Set(0, {{kDay + 10, kDay + 11, 1}});
    Recordings().Set(3, {{kDay + 10, kDay + 12, 1}});
    const unsigned int channels[] = {Channel(0), Channel(3)};
    const int windows[] = {0, 1};
    const unsigned int stream =
        m_ctrl->CreateFileStream(2, channels, kDay, kDay + 86399, windows, kAllTypes);
    ASSERT_NE(0u, stream);
    Ctrl::StreamInfo info;
    ASSERT_TRUE(m_ctrl->GetStreamInfo(stream, info));
    EXPECT_EQ((std::vector<int>{0, 1}), info.Windows);
    CCountingPlayer first, second;
    for (auto* player : {&first, &second})
        ASSERT_TRUE(player->Initial(-1));
    // Both players are attached before ExecuteTask starts the stream, so the first frames already
    // have a taker; the exact counts below need all of them.
    ASSERT_TRUE(first.Attach(stream, Channel(0), kWindow, 0));
    ASSERT_TRUE(second.Attach(stream, Channel(3), kWindow, 0));
    ASSERT_TRUE(m_ctrl->ExecuteTask(stream));
    ASSERT_TRUE(m_syncEvents.WaitCount(772, 1));
    EXPECT_EQ(stream, m_syncEvents.Of(772)[0].ullParam1);
    ASSERT_TRUE(PumpUntil([&] { return m_playerEvents.Count(776) == 2; }));
    EXPECT_EQ(25u, first.Taken());
    EXPECT_EQ(50u, second.Taken());
    // Frames of a stream this controller did not open go to nobody.
    const std::vector<char> frame = MakeFrame(Channel(0), kDay + 10);
    // The frame is for Channel(0), which the first player does take, so the foreign stream number
    // alone is what keeps it out.
    m_ctrl->StreamCapture(stream + 1000, frame.data(), frame.size(), 0);
    EXPECT_EQ(25u, first.Taken());
    EXPECT_TRUE(m_ctrl->DestroyStream(stream));
    EXPECT_FALSE(m_ctrl->DestroyStream(stream));
    for (auto* player : {&first, &second})
        player->Quit();
    // Channels of two devices make no stream.
    const unsigned int mixed[] = {Channel(0), 4242};
    EXPECT_EQ(0u, m_ctrl->CreateFileStream(2, mixed, kDay, kDay + 10, windows, kAllTypes));
    EXPECT_EQ(0u, m_ctrl->CreateFileStream(0, channels, kDay, kDay + 10, windows, kAllTypes));
}

TEST_F(SyncStreamCtrlTest, ASearchBecomesTheDaysRecordListOr787)
{
    CDayLog days;
    m_ctrl->AddObserver(&days);
    // Both records overlap the edges of the day. The first starts 100 s before midnight and comes
    // back as 0 to 30; the second ends at 87000 and is cut to the search end, 86399. Times in the
    // list are seconds from the day's start.
    Recordings().Set(0, {{kDay - 100, kDay + 30, 1}, {kDay + 86000, kDay + 87000, 8}});
    Recordings().Set(1, {});
    const unsigned int found =
        m_ctrl->CreateFindRecEventInfo(Channel(0), kDay, kDay + 86399, 6, kAllTypes);
    const unsigned int none =
        m_ctrl->CreateFindRecEventInfo(Channel(1), kDay, kDay + 86399, 7, kAllTypes);
    ASSERT_TRUE(m_ctrl->ExecuteTask(found));
    ASSERT_TRUE(m_ctrl->ExecuteTask(none));
    // The two answers may arrive in either order, so the sum is awaited: one 786 for the channel
    // with records and one 787 for the empty one.
    ASSERT_TRUE(PumpUntil([&] { return m_syncEvents.Count(786) + m_syncEvents.Count(787) == 2; }));
    const auto records = m_syncEvents.Of(786);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(6u, records[0].ullParam1);
    EXPECT_EQ(Channel(0), records[0].ullParam4);
    {
        std::lock_guard<std::mutex> guard(days.mutex);
        EXPECT_EQ(kDay, days.day);
        ASSERT_EQ(2u, days.records.size());
        EXPECT_EQ(0, days.records[0].nStartTime);
        EXPECT_EQ(30, days.records[0].nEndTime);
        EXPECT_EQ(86000, days.records[1].nStartTime);
        EXPECT_EQ(86399, days.records[1].nEndTime);
        EXPECT_EQ(8u, days.records[1].dwRecordType);
    }
    EXPECT_TRUE(m_ctrl->IsSuccessStream(found));
    const auto empty = m_syncEvents.Of(787);
    ASSERT_EQ(1u, empty.size());
    EXPECT_EQ(7u, empty[0].ullParam1);
    EXPECT_EQ(Channel(1), empty[0].ullParam2);
    EXPECT_FALSE(m_ctrl->IsSuccessStream(none));
    CMarkupSTL document;
    EXPECT_TRUE(m_ctrl->GetEventInfo(found, document));
    EXPECT_FALSE(m_ctrl->GetEventInfo(none, document));
    // A search is no stream: it is only deleted as a search.
    EXPECT_FALSE(m_ctrl->DestroyStream(found));
    EXPECT_TRUE(m_ctrl->DeleteEventStream(found));
    ASSERT_EQ(1u, m_syncEvents.Count(777));
    EXPECT_EQ(6u, m_syncEvents.Of(777)[0].ullParam2);
    EXPECT_FALSE(m_ctrl->GetEventInfo(found, document));
    // The controller is a singleton that outlives this test, so it must let go of the local
    // observer before that is destroyed.
    m_ctrl->DeleteObserver(&days);
}

TEST_F(SyncStreamCtrlTest, RefusalsAndOperationsOnTheWrongKind)
{
    devsim::CSimDeviceConfig config = m_sim->GetConfig();
    config.playbackRefuseCode = 0x20000030;
    m_sim->SetConfig(config);
    const unsigned int stream = m_ctrl->CreateFileStream(Channel(2), kDay, kDay + 100, 3, kAllTypes);
    ASSERT_NE(0u, stream);
    // Starting succeeds even though the device will refuse: the refusal comes later as event 773,
    // with the device's code unchanged in ullParam3.
    ASSERT_TRUE(m_ctrl->ExecuteTask(stream));
    ASSERT_TRUE(m_syncEvents.WaitCount(773, 1));
    const auto refused = m_syncEvents.Of(773)[0];
    EXPECT_EQ(stream, refused.ullParam1);
    EXPECT_EQ(0x20000030u, refused.ullParam3);

    _file_time from = 0;
    // There is nothing to reset until StartupKeyframeStream has marked the stream.
    EXPECT_FALSE(m_ctrl->ResetKeyframeStream(stream, from));
    m_ctrl->StartupKeyframeStream(stream, from);
    EXPECT_TRUE(m_ctrl->IsKeyFrameStream(stream));
    m_ctrl->ResetKeyframeStream(stream, from);
    EXPECT_FALSE(m_ctrl->IsKeyFrameStream(stream));
    EXPECT_FALSE(m_ctrl->DeleteEventStream(stream));
    EXPECT_TRUE(m_ctrl->SetStreamNormalEnd(stream));
    EXPECT_TRUE(m_ctrl->IsStreamNormalEnd(stream));
    EXPECT_TRUE(m_ctrl->DeleteStreamTask(stream));
    // The stream's record was deleted just above, so its old number must now be refused exactly
    // like 0, which was never a stream.
    for (unsigned int unknown : {stream, 0u}) {
        EXPECT_FALSE(m_ctrl->ExecuteTask(unknown));
        EXPECT_FALSE(m_ctrl->SetStreamSuccess(unknown, true));
        EXPECT_FALSE(m_ctrl->IsSuccessStream(unknown));
        EXPECT_FALSE(m_ctrl->DeleteStreamTask(unknown));
    }
    // An observer added twice is told once.
    m_ctrl->AddObserver(&m_syncEvents);
    // The fixture's observer is already registered, so a second registration would raise the count
    // by two here. The search was never executed, yet deleting it still sends 777.
    const size_t before = m_syncEvents.Count(777);
    const unsigned int search =
        m_ctrl->CreateFindRecEventInfo(Channel(2), kDay, kDay + 86399, 9, kAllTypes);
    EXPECT_TRUE(m_ctrl->DeleteEventStream(search));
    EXPECT_EQ(before + 1, m_syncEvents.Count(777));
}
