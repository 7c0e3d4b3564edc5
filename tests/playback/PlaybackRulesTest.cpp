// The rules of playback that need no device: search replies and their documents, stretches cut
// to the searched day and merged, one day's record list (also on the days the clocks change),
// refusal codes, the segment a stream starts in and its end, speed steps and their pictures,
// which displayed frames are acknowledged, and the players the factory makes.
#include "playback/CAppPlaybackStreamCtrl.h"
#include "playback/CPB_StreamCtrlBase.h"
#include "playback/CPlaybackDay.h"
#include "playback/CQlu_BackupStream.h"
#include "playback/CQlu_FileStreamPlay.h"
#include "playback/CQlu_FileStream_DevSync.h"
#include "playback/CQlu_FileStream_Intelligent.h"
#include "CQlu_RealStreamPlay.h"
#include "playback/CRecordSearchReply.h"
#include "playback/CStreamCtrlConcreteFactory.h"
#include "PlaybackTestSupport.h"

#include "CBufferData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>

using namespace playback_test;

namespace {

typedef CAppPlaybackStreamCtrl::DataSegment Segment;

// Packs records the way a search reply carries them, 24 bytes each: node at 0, type at 4, start at
// 8, end at 16, in the byte order of the machine.
std::vector<unsigned char> Records(
    const std::vector<std::tuple<unsigned int, unsigned short, unsigned long long, unsigned long long>>& records)
{
    std::vector<unsigned char> bytes;
    for (const auto& r : records) {
        // Zeroed because bytes 6 and 7, between type and start, are not written below.
        unsigned char record[24] = {};
        const unsigned int node = std::get<0>(r);
        const unsigned short type = std::get<1>(r);
        const unsigned long long start = std::get<2>(r);
        const unsigned long long end = std::get<3>(r);
        std::memcpy(record, &node, 4);
        std::memcpy(record + 4, &type, 2);
        std::memcpy(record + 8, &start, 8);
        std::memcpy(record + 16, &end, 8);
        bytes.insert(bytes.end(), record, record + 24);
    }
    return bytes;
}

} // namespace

// ClipSections gets raw stretches in any order and has to return them sorted, without overlap and
// inside the two bounds.
TEST(PlaybackRules, StretchesAreCutToTheSearchedDaySortedAndMerged)
{
    typedef std::vector<PlaybackTimeSection> Sections;
    // The search begins 100 seconds into the day, so that a cut at midnight instead of at the
    // search's start would be noticed: -50 to 150 must become 100 to 150.
    const unsigned long long start = kDay + 100;
    const unsigned long long dayEnd = kDay + 86399;
    struct Case {
        const char* name;
        Sections in;
        Sections out;
    };
    // In the overlapping case 300 to 350 lies wholly inside 200 to 400, so merging must not pull
    // the end back to 350; 390 to 500 then extends it to 500. Stretches that share only one
    // second, 300, are joined as well. A stretch of no length is dropped.
    const Case cases[] = {
        {"apart, out of order", {{kDay + 500, kDay + 600}, {kDay + 200, kDay + 300}},
         {{kDay + 200, kDay + 300}, {kDay + 500, kDay + 600}}},
        {"overlapping", {{kDay + 200, kDay + 400}, {kDay + 300, kDay + 350}, {kDay + 390, kDay + 500}},
         {{kDay + 200, kDay + 500}}},
        {"touching", {{kDay + 200, kDay + 300}, {kDay + 300, kDay + 400}}, {{kDay + 200, kDay + 400}}},
        {"begun before the search", {{kDay - 50, kDay + 150}}, {{start, kDay + 150}}},
        {"running past midnight", {{kDay + 86000, kDay + 90000}}, {{kDay + 86000, dayEnd}}},
        {"cut away entirely", {{kDay - 50, kDay + 50}, {kDay + 200, kDay + 300}},
         {{kDay + 200, kDay + 300}}},
        // Found by merging an inverted stretch into its neighbour: it must go, not widen one.
        {"inverted", {{kDay + 900, kDay + 800}, {kDay + 200, kDay + 300}},
         {{kDay + 200, kDay + 300}}},
        {"empty", {{kDay + 200, kDay + 200}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sections got = CPB_StreamCtrlBase::ClipSections(c.in, start, dayEnd);
        // Fatal, because the loop below indexes both lists by the size of one.
        ASSERT_EQ(c.out.size(), got.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(c.out[i].start, got[i].start) << i;
            EXPECT_EQ(c.out[i].end, got[i].end) << i;
        }
    }
}

// Follows the same two records along both ways: reply to document to day list, and reply to plain
// entries to day list. The two lists must agree, so a change to one way has to be made in the
// other too.
TEST(PlaybackRules, ASearchReplyBecomesDocumentStretchesAndDayList)
{
    // The first record begins 100 seconds before the day and the second ends 50 seconds after it,
    // so each end of the day has something to clamp.
    std::vector<unsigned char> reply = Records({{1001, 4, kDay - 100, kDay + 60},
                                                {1001, 2, kDay + 3600, kDay + 86400 + 50}});
    // A reply of 50 bytes holds two records; the 2 bytes after them are ignored.
    reply.push_back(0xAB);
    reply.push_back(0xCD);
    ASSERT_EQ(50u, reply.size());
    CMarkupSTL document;
    std::vector<PlaybackTimeSection> sections;
    ASSERT_TRUE(CRecordSearchReply::Build(reply.data(), static_cast<int>(reply.size()), document,
                                          sections));
    ASSERT_EQ(2u, sections.size());
    // Build passes the times on uncut; clamping is left to ReadDay.
    EXPECT_EQ(kDay - 100, sections[0].start);
    EXPECT_EQ(kDay + 86400 + 50, sections[1].end);
    // The walk uses a reader of its own, since the document is needed again for ReadDay and
    // ReadEntries.
    CMarkupSTL reader(document);
    ASSERT_TRUE(reader.FindElem("EventItem"));
    reader.IntoElem();
    ASSERT_TRUE(reader.FindElem("ItemCount"));
    EXPECT_EQ("2", reader.x_GetData(reader.m_iMainElem));
    ASSERT_TRUE(reader.FindElem("Element"));
    reader.IntoElem();
    const char* names[] = {"NodeID", "Type", "StartTime", "EndTime"};
    const std::string values[] = {"1001", "4", std::to_string(kDay - 100), std::to_string(kDay + 60)};
    // FindElem searches onwards from the current element, so this loop also fixes the order of the
    // four fields, not just their values.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(reader.FindElem(names[i])) << names[i];
        EXPECT_EQ(values[i], reader.x_GetData(reader.m_iMainElem));
    }

    // Clamped into the day: the one begun the day before starts at 0, the one running past
    // midnight ends at 86399.
    CZone utc("UTC");
    // Seconds of the day are taken from the local clock, hence the fixed zone above: kDay + 60
    // reads as 60 only where kDay is midnight.
    MV_INTERACTION_DEF::_event_info_list day;
    CRecordSearchReply::ReadDay(document, kDay, kDay + 86399, day);
    ASSERT_EQ(2u, day.size());
    EXPECT_EQ(0, day.front().nStartTime);
    EXPECT_EQ(60, day.front().nEndTime);
    EXPECT_EQ(4u, day.front().dwRecordType);
    EXPECT_EQ(3600, day.back().nStartTime);
    EXPECT_EQ(86399, day.back().nEndTime);

    // The records kept in place of the document read the same as it, and make the same day.
    std::vector<CRecordSearchReply::Entry> records;
    ASSERT_TRUE(CRecordSearchReply::ReadRecords(reply.data(), static_cast<int>(reply.size()),
                                                records));
    const std::vector<CRecordSearchReply::Entry> read = CRecordSearchReply::ReadEntries(document);
    ASSERT_EQ(read.size(), records.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].node, records[i].node) << i;
        EXPECT_EQ(read[i].type, records[i].type) << i;
        EXPECT_EQ(read[i].start, records[i].start) << i;
        EXPECT_EQ(read[i].end, records[i].end) << i;
    }
    MV_INTERACTION_DEF::_event_info_list fromRecords;
    CRecordSearchReply::ReadDay(records, kDay, kDay + 86399, fromRecords);
    // The loop tests only the first iterator for its end, so the sizes must be equal before it
    // runs.
    ASSERT_EQ(day.size(), fromRecords.size());
    for (auto a = day.begin(), b = fromRecords.begin(); a != day.end(); ++a, ++b) {
        EXPECT_EQ(a->nStartTime, b->nStartTime);
        EXPECT_EQ(a->nEndTime, b->nEndTime);
        EXPECT_EQ(a->dwRecordType, b->dwRecordType);
    }

    // Fewer than 24 bytes hold no record.
    EXPECT_FALSE(CRecordSearchReply::Build(reply.data(), 23, document, sections));
    // Both outputs held two items from the calls above; a refused reply must empty them, not leave
    // the old result standing.
    EXPECT_TRUE(sections.empty());
    EXPECT_FALSE(CRecordSearchReply::ReadRecords(reply.data(), 23, records));
    EXPECT_TRUE(records.empty());
}

// A day is bounded by clock times, not by a fixed count of seconds. Adding 86399 to the start
// would overshoot the spring day's end by an hour and fall an hour short in autumn.
TEST(PlaybackRules, DayBoundsFollowTheLocalClockOnDaysTheClocksChange)
{
    CZone berlin("Europe/Berlin");
    struct Case {
        const char* name;
        unsigned long long time;     // a moment of the day, UTC seconds
        unsigned long long start;    // 00:00:00 local
        unsigned long long end;      // 23:59:59 local
        unsigned long long probe;    // a moment after the change
        int probeSecond;             // its clock time as seconds of the day
    };
    // The spring day spans 82800 seconds and the autumn one 90000. The spring probe lies 9000
    // seconds after midnight, yet its clock shows 03:30, second 12600; the autumn probe lies 18000
    // seconds after midnight and shows 04:00, second 14400.
    const Case cases[] = {
        // 2021-03-28: 23 hours, 02:00 becomes 03:00; 03:30 CEST is 01:30 UTC.
        {"spring", 1616922000ULL, 1616886000ULL, 1616968799ULL, 1616895000ULL, 3 * 3600 + 1800},
        // 2021-10-31: 25 hours, 03:00 becomes 02:00; 04:00 CET is 03:00 UTC.
        {"autumn", 1635660000ULL, 1635631200ULL, 1635721199ULL, 1635649200ULL, 4 * 3600},
        {"an ordinary day", 1614855600ULL, 1614812400ULL, 1614898799ULL, 1614855600ULL, 12 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.start, CPlaybackDay::DayStart(c.time));
        EXPECT_EQ(c.end, CPlaybackDay::DayEnd(c.time));
        EXPECT_EQ(c.probeSecond, CPlaybackDay::SecondOfDay(c.probe));
        // Moments outside the day clamp to 0 and 86399 whatever its real length, because the scale
        // is clock time.
        EXPECT_EQ(0, CPlaybackDay::ClampedSecondOfDay(c.start - 5000, c.start, c.end));
        EXPECT_EQ(86399, CPlaybackDay::ClampedSecondOfDay(c.end + 5000, c.start, c.end));
    }
}

// A missing reply and one too short to hold a code are treated alike.
TEST(PlaybackRules, RefusalsWithoutACodeGetTheGenericOne)
{
    EXPECT_EQ(CRecordSearchReply::GENERIC_REFUSAL, CRecordSearchReply::RefusalCode(nullptr));
    // The code is the first four bytes, lowest first: 21 00 00 20 reads as 0x20000021. The 0x99
    // after them must not get into it.
    const unsigned char bytes[256] = {0x21, 0x00, 0x00, 0x20, 0x99};
    struct Case {
        int length;
        unsigned int code;
    };
    // Length 3 is one byte short of a code, 4 is just enough, and 256 shows that further bytes
    // change nothing.
    for (const Case& c : {Case{3, CRecordSearchReply::GENERIC_REFUSAL}, Case{4, 0x20000021u},
                          Case{256, 0x20000021u}}) {
        SCOPED_TRACE(c.length);
        CBufferData reply(bytes, c.length, 0);
        EXPECT_EQ(c.code, CRecordSearchReply::RefusalCode(&reply));
    }
}

// ChooseSegment may move the start forward to where a recording begins, but never back.
TEST(PlaybackRules, AStreamStartsInTheSegmentThatHoldsOrFollowsItsStart)
{
    const std::vector<Segment> segments = {{kDay + 100, kDay + 200, 0xC02},
                                           {kDay + 300, kDay + 400, 0xC02}};
    struct Case {
        const char* name;
        unsigned long long start;
        bool ok;
        unsigned long long chosen;
        int index;
    };
    // The end of a segment still belongs to it, so 200 stays in segment 0 while 250 moves on to
    // 300 in segment 1. Past the last segment the call fails and leaves the start as it was.
    const Case cases[] = {
        {"before the first", kDay + 10, true, kDay + 100, 0},
        {"inside", kDay + 150, true, kDay + 150, 0},
        {"on an end", kDay + 200, true, kDay + 200, 0},
        {"in a gap", kDay + 250, true, kDay + 300, 1},
        {"after the last", kDay + 401, false, kDay + 401, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both an input and a result: the call overwrites it when the wanted start lies in no
        // segment but one follows.
        tuint64 start = c.start;
        int index = -1;
        EXPECT_EQ(c.ok, CAppPlaybackStreamCtrl::ChooseSegment(segments, start, index));
        EXPECT_EQ(c.chosen, start);
        EXPECT_EQ(c.index, index);
    }
    // With no segments at all there is nothing to choose, whatever the start.
    EXPECT_FALSE([] {
        tuint64 start = kDay;
        int index = -1;
        return CAppPlaybackStreamCtrl::ChooseSegment({}, start, index);
    }());

    // An end before today becomes the last segment's end; today's and later ones stay.
    const unsigned long long now = static_cast<unsigned long long>(std::time(nullptr));
    // Taken from the same moment that is passed to AdjustEnd, so the clock passing midnight during
    // the test cannot make the two disagree.
    const unsigned long long today = CPlaybackDay::DayStart(now);
    // kDay lies in the past, so its 86399 shrinks to 400, the end of the second segment.
    EXPECT_EQ(kDay + 400, CAppPlaybackStreamCtrl::AdjustEnd(segments, kDay + 86399, now));
    EXPECT_EQ(today + 10, CAppPlaybackStreamCtrl::AdjustEnd(segments, today + 10, now));
    EXPECT_EQ(today + 86400 * 3, CAppPlaybackStreamCtrl::AdjustEnd(segments, today + 86400 * 3, now));
}

// Positive rates are multiples and negative ones fractions, -2 being half speed. A step doubles or
// halves, and between 1 and -2 it jumps, since 0 and -1 are no speeds.
TEST(PlaybackRules, SpeedStepsAndTheirPictures)
{
    struct Step {
        int from;
        int faster;
        int slower;
        unsigned int picture; // of `from`
    };
    // The pictures run without a gap from 768 for -32 up to 777 for 32, except that normal speed
    // has 0. The step functions themselves do not stop at 32: they go on to 64 and -64.
    const Step steps[] = {
        {1, 2, -2, 0},       {2, 4, 1, 773},      {4, 8, 2, 774},      {8, 16, 4, 775},
        {16, 32, 8, 776},    {32, 64, 16, 777},   {-2, 1, -4, 772},    {-4, -2, -8, 771},
        {-8, -4, -16, 770},  {-16, -8, -32, 769}, {-32, -16, -64, 768},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.from);
        EXPECT_EQ(s.faster, CQlu_FileStreamPlay::FasterRate(s.from));
        EXPECT_EQ(s.slower, CQlu_FileStreamPlay::SlowerRate(s.from));
        EXPECT_EQ(s.picture, CQlu_FileStreamPlay::SpeedPicture(s.from));
    }
    // Zero is not on the ladder and stays where it is instead of turning into a rate.
    EXPECT_EQ(0, CQlu_FileStreamPlay::SlowerRate(0));
}

// Below four times a frame is acknowledged when it is at least eight on from the last one
// acknowledged, or not ahead of it at all; from four times on, each one is.
TEST(PlaybackRules, DisplayedFramesAreAcknowledgedEveryEighthBelowFourTimes)
{
    struct Case {
        const char* name;
        unsigned int index;
        unsigned int last;
        int rate;
        bool ack;
    };
    // The distance has to be taken in unsigned arithmetic. Across the wrap, 3 minus 0xFFFFFFFE is
    // 5, too few to acknowledge, where a plain comparison would see an index that went back. For
    // 30 after 40 the same subtraction gives a huge number, so that frame is acknowledged.
    const Case cases[] = {
        {"the first frame", 0, 0, 1, true},
        {"seven on", 7, 0, 1, false},
        {"eight on", 8, 0, 1, true},
        {"the same again", 40, 40, 2, true},
        {"half speed", 45, 40, -2, false},
        {"an index that went back", 30, 40, 1, true},
        {"across the wrap", 3, 0xFFFFFFFEu, 1, false},
        {"four times: every frame", 41, 40, 4, true},
        {"thirty-two times", 41, 40, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ack, CQlu_FileStreamPlay::ShouldAcknowledge(c.index, c.last, c.rate));
    }
}

// The device type decides whether there is a player at all, the kind decides which: 1 live, 2
// playback, 3 synchronised playback.
TEST(PlaybackRules, TheFactoryMakesOnePlayerPerKindForTheServedDevices)
{
    CStreamCtrlConcreteFactory factory;
    struct Case {
        int device;
        unsigned int kind;
        const std::type_info* player; // null: none
    };
    // The unserved devices are asked for kinds that work elsewhere, so a null result can come only
    // from the device.
    const Case cases[] = {
        {0x102, 1, &typeid(CQlu_RealStreamPlay)},
        {0x102, 2, &typeid(CQlu_FileStream_Intelligent)},
        {0x103, 2, &typeid(CQlu_FileStream_Intelligent)},
        {0x109, 3, &typeid(CQlu_FileStream_DevSync)},
        {0x105, 2, nullptr},
        {0x104, 3, nullptr},
        {-1, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.device) + "/" + std::to_string(c.kind));
        std::unique_ptr<CSinglePlay> player(factory.CreateStreamPlay(c.device, c.kind));
        // Leaves before the dereference below, which needs a player.
        if (!c.player) {
            EXPECT_EQ(nullptr, player);
            continue;
        }
        ASSERT_NE(nullptr, player);
        // Compares the exact class of the object made; a class derived from the expected one would
        // not pass.
        EXPECT_EQ(*c.player, typeid(*player));
    }
    // Backup streams for the same devices only.
    for (unsigned int device : {0x102u, 0x103u, 0x109u}) {
        // The caller owns what the factory makes, here as with the players above.
        std::unique_ptr<CSingleBackup> backup(factory.CreateBackupStream(device));
        ASSERT_NE(nullptr, backup) << device;
        EXPECT_EQ(typeid(CQlu_BackupStream), typeid(*backup));
    }
    EXPECT_EQ(nullptr, factory.CreateBackupStream(0x105));
}
