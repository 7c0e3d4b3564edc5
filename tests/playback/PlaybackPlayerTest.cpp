// The playback players without a device: frame intake (a full port holds frames back in
// arrival order, frames of other channels and unreadable ones go nowhere), the end of a stream
// reported as 776 on the user-interface thread, a player without port, and the play controls.
#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CAppPlaybackStreamCtrl.h"
#include "CPlayerManager.h"
#include "playback/CQlu_FileStream_DevSync.h"
#include "playback/CQlu_FileStream_Intelligent.h"
#include "LiveTestSupport.h"
#include "PlaybackTestSupport.h"

#include "Vesko.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using namespace playback_test;

namespace {

const unsigned int kStream = 650;
const unsigned int kCamera = 1001;
// Only a non-null value in place of a real window; Attach refuses a null one, as the test of the
// play controls checks.
void* const kWindow = reinterpret_cast<void*>(0x40001);

// A playback player whose port takes frames only while it is open; it keeps what it took.
template <class Player>
class CGatedPlayer : public Player
{
public:
    // A plain flag: while it is false InputToPort refuses, which plays a full port. Setting it
    // back to true tells the player nothing, so held frames move only when something makes the
    // player try again.
    bool open = true;
    std::vector<unsigned long long> taken; // frame times, Unix seconds

protected:
    // Takes the place of the real port. The return value is what the player acts on: after false,
    // a player that has a port keeps the frame and offers it again later.
    bool InputToPort(const unsigned char* data, int length) override
    {
        // The length check also keeps the copy below, bytes 40 to 47, inside the data.
        if (!open || length < 56)
            return false;
        unsigned long long time = 0;
        std::memcpy(&time, data + 32 + 8, 8);
        // The header counts 100 ns ticks from 1601, and 11644473600 is the number of seconds from
        // then to 1970. Unix second 1 arrives as 116444736010000000 ticks, which gives 11644473601
        // and then 1.
        taken.push_back(time / 10000000ULL - 11644473600ULL);
        return true;
    }
};

class PlaybackPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        live_test::Application();
        VESKO_Initial();
        CPlayerManager::GetInstance()->AddObserver(&m_events);
    }
    void TearDown() override
    {
        // Events still queued for this thread are delivered first, while the observer and the
        // singletons they may reach exist.
        Pump();
        // m_events dies with the fixture, so it has to leave the manager's list before that.
        CPlayerManager::GetInstance()->DeleteObserver(&m_events);
        CPlayerManager::ReleaseInstance();
        CAppPlaybackStreamCtrl::ReleaseInstance();
        CAppDevSynPlaybackStreamCtrl::ReleaseInstance();
        VESKO_Quit();
    }
    // Feeds one frame straight into StreamCapture. The buffer is gone when this returns, so a
    // frame that is held back cannot live on in it.
    template <class Player>
    void Deliver(Player& player, unsigned long long seconds, unsigned int channel = kCamera,
                 unsigned int stream = kStream)
    {
        const std::vector<char> frame = MakeFrame(channel, seconds);
        player.StreamCapture(stream, frame.data(), frame.size(), 0);
    }
    live_test::CEventLog m_events;
};

} // namespace

// Frame 1 goes straight through, 2 and 3 are held while the port is closed, and the arrival of 4
// drives all of them out in order.
TEST_F(PlaybackPlayerTest, AFullPortHoldsFramesBackInArrivalOrder)
{
    CGatedPlayer<CQlu_FileStream_Intelligent> player;
    ASSERT_TRUE(player.Initial(-1));
    // Initial is what enters the player among the stream control's receivers; Quit at the end
    // takes it out again.
    EXPECT_TRUE(CAppPlaybackStreamCtrl::GetInstance()->HasOutStreamObsever(&player));
    ASSERT_TRUE(player.Attach(kStream, kCamera, kWindow, 0));
    Deliver(player, 1);
    player.open = false;
    Deliver(player, 2);
    Deliver(player, 3);
    EXPECT_EQ(2u, player.PendingFrames());
    // Not this player's: another channel of the stream, another stream, unreadable bytes.
    Deliver(player, 90, kCamera + 1);
    // The port is still closed here, so a frame accepted by mistake would show up as a third
    // pending one.
    Deliver(player, 91, kCamera, kStream + 1);
    std::vector<char> frame = MakeFrame(kCamera, 92);
    // Unreadable in two ways: first cut to 55 bytes, then at full length but with its second byte
    // changed.
    player.StreamCapture(kStream, frame.data(), 55, 0);
    frame[1] = 'Q';
    player.StreamCapture(kStream, frame.data(), frame.size(), 0);
    EXPECT_EQ(2u, player.PendingFrames());
    player.open = true;
    // Reopening alone sends nothing; this arrival does. Frames 2 and 3 must go in ahead of 4, or
    // the times in taken would be out of order.
    Deliver(player, 4);
    EXPECT_EQ((std::vector<unsigned long long>{1, 2, 3, 4}), player.taken);
    EXPECT_EQ(0u, player.PendingFrames());
    player.Quit();
    EXPECT_FALSE(CAppPlaybackStreamCtrl::GetInstance()->HasOutStreamObsever(&player));
}

// Both kinds of player report the end with the same event number, so the code in the first
// parameter is what tells them apart.
TEST_F(PlaybackPlayerTest, TheEndOfAStreamIs776OnTheUserInterfaceThread)
{
    struct Case {
        const char* name;
        std::function<CQlu_FileStreamPlay*()> make;
        unsigned int code;
    };
    const Case cases[] = {
        {"playback", [] { return new CQlu_FileStream_Intelligent; }, 0xD01},
        {"synchronised playback", [] { return new CQlu_FileStream_DevSync; }, 0xD02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the two cases; a 776 left from the first would spoil the count of
        // zero in the second.
        m_events.Clear();
        std::unique_ptr<CQlu_FileStreamPlay> player(c.make());
        ASSERT_TRUE(player->Initial(-1));
        ASSERT_TRUE(player->Attach(kStream, kCamera, kWindow, 0));
        // The item data comes back as the event's second parameter, so a receiver can tell which
        // player ended.
        player->SetItemData(3);
        // Null data of length 0 is the mark for the end of a stream, not an unreadable frame.
        player->StreamCapture(kStream, nullptr, 0, 0);
        // Handed over, not sent from the relay's thread.
        EXPECT_EQ(0u, m_events.Count(776));
        Pump();
        const auto ends = m_events.Of(776);
        // Fatal on purpose: ends[0] below must not be read from an empty list.
        ASSERT_EQ(1u, ends.size());
        EXPECT_EQ(c.code, ends[0].ullParam1);
        EXPECT_EQ(3u, ends[0].ullParam2);
        player->Quit();
    }
}

TEST_F(PlaybackPlayerTest, APlayerWithoutPortReceivesAndKeepsNothing)
{
    // No Initial: no port, so a refused frame is not kept.
    CGatedPlayer<CQlu_FileStream_Intelligent> unready;
    // Attaching works without a port, so it is no sign that the player can show anything.
    ASSERT_TRUE(unready.Attach(kStream, kCamera, kWindow, 0));
    // With a port, this refusal would leave one pending frame, as in the first test.
    unready.open = false;
    Deliver(unready, 1);
    EXPECT_EQ(0u, unready.PendingFrames());
    EXPECT_TRUE(unready.taken.empty());

    // Every port taken: Initial fails and the player is no frame receiver.
    std::vector<int> ports;
    // The call writes the new port's number into its argument, so port goes back to -1 before each
    // round. The loop ends at the first refusal, when no port is left.
    for (int port = -1; VESKO_CreatePort(port); port = -1)
        ports.push_back(port);
    CQlu_FileStream_Intelligent player;
    EXPECT_FALSE(player.Initial(-1));
    EXPECT_FALSE(CAppPlaybackStreamCtrl::GetInstance()->HasOutStreamObsever(&player));
    // The ports belong to the whole library, so they are given back here. The checks above are
    // non-fatal, so this runs even when one of them fails.
    for (int port : ports)
        VESKO_DestroyPort(port);
    // Shows that the loop really used up the ports and did not stop at an early failure.
    EXPECT_GT(ports.size(), 400u);
}

TEST_F(PlaybackPlayerTest, PlayControlsStepTheRateAndTogglePause)
{
    CQlu_FileStream_Intelligent player;
    ASSERT_TRUE(player.Initial(-1));
    // Stream 0 and a null window are refused, and neither refusal hinders the good Attach that
    // follows.
    EXPECT_FALSE(player.Attach(0, kCamera, kWindow, 0));
    EXPECT_FALSE(player.Attach(kStream, kCamera, nullptr, 0));
    ASSERT_TRUE(player.Attach(kStream, kCamera, kWindow, 0));
    // One command does both: the first call pauses, the same call again resumes.
    player.PlaybackControl(0, CSinglePlay::PLAY_CTRL_PAUSE, 0, nullptr);
    EXPECT_EQ(static_cast<unsigned int>(CSinglePlay::PLAY_STATE_PAUSED), player.GetPlayState());
    player.PlaybackControl(0, CSinglePlay::PLAY_CTRL_PAUSE, 0, nullptr);
    EXPECT_EQ(static_cast<unsigned int>(CSinglePlay::PLAY_STATE_PLAYING), player.GetPlayState());
    // The rate starts at 1, so the first step already gives 2.
    const int faster[] = {2, 4, 8, 16, 32};
    for (int rate : faster) {
        EXPECT_TRUE(player.PlaybackControl(0, CSinglePlay::PLAY_CTRL_FAST, 0, nullptr));
        EXPECT_EQ(rate, player.GetPlayRate());
    }
    // Starts from the 32 reached above. Below 1 the rate goes straight to -2, which stands for
    // half speed; 0 and -1 do not occur.
    const int slower[] = {16, 8, 4, 2, 1, -2, -4, -8, -16, -32};
    for (int rate : slower) {
        player.PlaybackControl(0, CSinglePlay::PLAY_CTRL_SLOW, 0, nullptr);
        EXPECT_EQ(rate, player.GetPlayRate());
    }
    // The result says whether the text changed: setting the same text again gives false, clearing
    // it gives true.
    EXPECT_TRUE(player.SetStateText(QStringLiteral("waiting")));
    EXPECT_FALSE(player.SetStateText(QStringLiteral("waiting")));
    EXPECT_TRUE(player.SetStateText(QString()));
    // Detach hands back the stream the player was attached to, and the item data then reads
    // 0xFFFFFFFF, the value for none.
    EXPECT_EQ(kStream, player.Detach());
    EXPECT_EQ(0xFFFFFFFFu, player.GetItemData());
    player.PlaybackControl(0, CSinglePlay::PLAY_CTRL_STOP, 0, nullptr);
    EXPECT_EQ(static_cast<unsigned int>(CSinglePlay::PLAY_STATE_STOPPED), player.GetPlayState());
    EXPECT_EQ(-1, player.GetPort());
}
