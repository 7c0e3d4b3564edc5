// The stream data fan-out: who is held how often, and the playback end notice.
#include "CAppNetDataCtrl.h"

#include "StreamHeader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// One object implements all five observer interfaces and copies whatever it receives, so a test
// can count deliveries and read the bytes after the call has returned. The tests hand it to
// CAppNetDataCtrl, push data or an end through the controller, and then look at these vectors.
struct Recorder : CStreamObserver, CTalkbackStreamObserver, CTaskStreamObserver,
                  CLiveTaskCompleteObserver, CTalkbackCompleteObserver {
    void LiveStreamCapture(const char* data, unsigned long length) override
    {
        live.emplace_back(data, data + length);
    }
    void TalkbackStreamCapture(const char* data, unsigned long length) override
    {
        talk.emplace_back(data, data + length);
    }
    void PlayStreamCapture(const GUID& task, const char* data, unsigned long length) override
    {
        playTasks.push_back(task);
        play.emplace_back(data, data + length);
    }
    void LiveTaskComplete(GUID&, unsigned int reason) override { liveEnds.push_back(reason); }
    void TalkbackComplete(GUID&, unsigned int reason) override { talkEnds.push_back(reason); }

    std::vector<std::vector<char>> live, talk, play;
    std::vector<GUID> playTasks;
    std::vector<unsigned int> liveEnds, talkEnds;
};

TEST(NetDataCtrl, LiveListsHoldOnceTalkListsAsOftenAsAdded)
{
    CAppNetDataCtrl data;
    Recorder r;
    for (int i = 0; i < 2; ++i) {
        // The cast selects the AddObserver overload: a plain &r converts equally well to each of
        // the five bases and would be ambiguous.
        data.AddObserver(static_cast<CStreamObserver*>(&r));
        data.AddObserver(static_cast<CTaskStreamObserver*>(&r));
        data.AddObserver(static_cast<CLiveTaskCompleteObserver*>(&r));
        data.AddObserver(static_cast<CTalkbackStreamObserver*>(&r));
        data.AddObserver(static_cast<CTalkbackCompleteObserver*>(&r));
    }
    GUID task = {7, 0, 0, {0}};
    EXPECT_EQ(0, data.RecvLiveStream("ab", 2));
    EXPECT_EQ(0, data.RecvTalkbackStrem("cd", 2));
    EXPECT_EQ(0, data.RecvPlayStream(task, "ef", 2));
    data.LiveTaskEnd(task, 1);
    data.TalkbackEnd(task, 2);
    // After two rounds of adding, one push arrives once through the live, play and live end lists,
    // but twice through the two talk lists.
    EXPECT_EQ(1u, r.live.size());
    EXPECT_EQ(1u, r.play.size());
    EXPECT_EQ(1u, r.liveEnds.size());
    EXPECT_EQ(2u, r.talk.size());
    EXPECT_EQ(2u, r.talkEnds.size());

    // One removal takes one entry; removing an absent observer changes nothing.
    data.DeleteObserver(static_cast<CTalkbackStreamObserver*>(&r));
    data.DeleteObserver(static_cast<CStreamObserver*>(&r));
    data.DeleteObserver(static_cast<CStreamObserver*>(&r));
    data.RecvTalkbackStrem("gh", 2);
    data.RecvLiveStream("ij", 2);
    // Two entries gave 2 calls and the single removal left one entry, so the second push adds one
    // more: 2 + 1 = 3. The live count stays at 1, because the first removal already took its only
    // entry.
    EXPECT_EQ(3u, r.talk.size());
    EXPECT_EQ(1u, r.live.size());
}

TEST(NetDataCtrl, PlaybackEndIsAFortyByteNotice)
{
    CAppNetDataCtrl data;
    Recorder r;
    data.AddObserver(static_cast<CTaskStreamObserver*>(&r));
    GUID task = {0x11111111, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    data.PlayTaskEnd(task, 5);
    ASSERT_EQ(1u, r.play.size());
    const std::vector<char>& notice = r.play[0];
    // The end arrives through the ordinary play callback as 32 header bytes plus two 4-byte words.
    // The word at offset 12 therefore holds 8, the length of what follows the header.
    ASSERT_EQ(40u, notice.size());
    EXPECT_TRUE(r.playTasks[0] == task);
    tuint32 word = 0;
    std::memcpy(&word, notice.data(), 4);
    EXPECT_EQ(ZORM_DEFINE::STREAM_HEADER_FLAG, word);
    EXPECT_EQ(9, notice[6]);
    std::memcpy(&word, notice.data() + 12, 4);
    EXPECT_EQ(8u, word);
    std::memcpy(&word, notice.data() + 32, 4);
    EXPECT_EQ(0x20002u, word);
    std::memcpy(&word, notice.data() + 36, 4);
    EXPECT_EQ(5u, word);
    // Blanking the fields checked above (bytes 0-3, 6, 12-15 and 32-39) and comparing with zeros
    // makes a stray value in any other byte fail too.
    std::vector<char> zeros(40, 0);
    std::vector<char> rest = notice;
    std::memset(rest.data(), 0, 4);
    rest[6] = 0;
    std::memset(rest.data() + 12, 0, 4);
    std::memset(rest.data() + 32, 0, 8);
    EXPECT_EQ(zeros, rest);
}

TEST(NetDataCtrl, DataWithoutObserversIsDropped)
{
    CAppNetDataCtrl data;
    GUID task = GUID_NULL;
    // The result is 0 with empty lists as well, so a caller cannot tell from it whether anybody
    // received the data.
    EXPECT_EQ(0, data.RecvLiveStream("x", 1));
    EXPECT_EQ(0, data.RecvPlayStream(task, "x", 1));
    data.PlayTaskEnd(task, 3);
}

} // namespace
