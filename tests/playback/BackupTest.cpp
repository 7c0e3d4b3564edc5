// Downloads: the backup stream's names, progress pacing and end and failure events, the
// registry of backups, the download helper against a simulated recorder, whose files must play
// to their end, and the download task list.
#include "playback/CAppPlaybackStreamCtrl.h"
#include "playback/CBackupOpHelper.h"
#include "playback/CBackupStreamManage.h"
#include "playback/CQlu_BackupStream.h"
#include "playback/DownLoadTaskDlg.h"
#include "playback/DownloadTipsLabel.h"
#include "playback/PBBackupByTime.h"
#include "widgets/CustomButton.h"
#include "widgets/QluCheckBox.h"
#include "widgets/UiText.h"
#include "widgets/VistaTreeWidget.h"
#include "CPlaybackFixture.h"

#include "CTypeCheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <vector>

using namespace playback_test;
using MV_INTERACTION_DEF::event_notify_param;

namespace {

// The backup events seen, code and second parameter.
class CBackupEvents : public CSyncObserver<event_notify_param>
{
public:
    // Detaching happens in this class's own destructor body, while m_lock and m_seen still exist,
    // so an event delivered late cannot reach members already destroyed.
    ~CBackupEvents() override { DetachFromAll(); }
    void Update(event_notify_param e, CSyncObservable<event_notify_param>*) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_seen.emplace_back(e.dwEvent, e.ullParam2);
    }
    // Hands out a copy, so the caller can walk it without the lock while further events arrive.
    std::vector<std::pair<tuint32, tuint64>> Seen()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_seen;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_seen.clear();
    }
    // Goes through Seen(), which takes the lock itself. Holding m_lock here as well would
    // deadlock, since std::mutex is not recursive.
    int Count(tuint32 code)
    {
        int n = 0;
        for (const auto& e : Seen())
            n += e.first == code ? 1 : 0;
        return n;
    }

private:
    std::mutex m_lock;
    std::vector<std::pair<tuint32, tuint64>> m_seen;
};

// A written video frame (or a failed one: data null) at a record time in Unix seconds.
FRAME_TYPE Written(bool written, int length = 100, bool audio = false)
{
    // Static, so that pData stays valid after the return. Only four bytes are there whatever
    // iLength claims, so such a frame suits code that looks at the null pointer and the length,
    // not at the contents.
    static const unsigned char bytes[4] = {0};
    FRAME_TYPE frame{};
    frame.pData = written ? bytes : nullptr;
    frame.iLength = length;
    frame.bAudio = audio;
    return frame;
}

// Turns Unix seconds into 100 ns units counted from 1601: the seconds between 1601 and 1970 are
// added first, then the sum is scaled. 100 becomes (100 + 11644473600) * 10000000 =
// 116444737000000000.
tuint64 FileTime(tuint64 unixSeconds) { return (unixSeconds + 11644473600ULL) * 10000000ULL; }

tuint32 RecorderType() { return CTypeCheck::CPUTypeCheck::GetObelDVRTypeValue(); }

// A backup stream whose writer takes frames only while it is open; it keeps their times and
// sees the end marker.
class CGatedBackup : public CQlu_BackupStream
{
public:
    // Also when a test ends early: the feeder is stopped while this writer still exists.
    ~CGatedBackup() override
    {
        // A backup without a port has no feeder to stop. Otherwise Detach comes first, so that no
        // new frames arrive while Quit ends the feeder. Leaving this to the base destructor would
        // be too late: the feeder could then call InputToPort with m_lock and m_taken already
        // gone.
        if (Port() != -1) {
            Detach();
            Quit();
        }
    }
    // Atomic because the test's thread flips it while the backup's own thread reads it in
    // InputToPort.
    std::atomic<bool> open{true};
    std::vector<tuint64> Taken()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_taken;
    }
    bool Ended()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_ended;
    }

protected:
    // Stands in for the real writer. False refuses the frame, and the tests below rely on the
    // backup keeping it and offering it again; true counts it as taken, even when it is too short
    // to be recorded.
    bool InputToPort(const unsigned char* data, int length) override
    {
        if (!open)
            return false;
        const std::vector<unsigned char> marker = EndMarker();
        std::lock_guard<std::mutex> guard(m_lock);
        // The lengths are compared first, so std::equal, which is given only the marker's range,
        // cannot read beyond the end of data.
        if (length == static_cast<int>(marker.size()) && std::equal(marker.begin(), marker.end(), data)) {
            m_ended = true;
        } else if (length >= 56) {
            // The time sits at bytes 40 to 47, inside the 56 demanded above, and memcpy avoids an
            // unaligned read. The conversion undoes FileTime, and its integer division drops
            // fractions, so the 25 pictures of one second are all kept as the same number.
            tuint64 time = 0;
            std::memcpy(&time, data + 32 + 8, 8);
            m_taken.push_back(time / 10000000ULL - 11644473600ULL);
        }
        return true;
    }

private:
    std::mutex m_lock;
    std::vector<tuint64> m_taken;
    bool m_ended = false;
};

} // namespace

TEST(BackupStream, BasePathHoldsOnlyDigitsAfterTheFolder)
{
    // The expected names spell 08:00:00, the UTC reading of start, so the zone is set before a
    // name is made.
    CZone utc("UTC");
    const tuint64 start = 1394006400ULL; // 2014-03-05 08:00:00 UTC
    // The cases cover a folder without a closing slash, one with it (it must not be doubled), and
    // one with a blank, which is kept. Stream 4000000000 is above 2147483647, so formatting it as
    // a signed 32-bit number would give a minus sign.
    struct Case {
        const char* folder;
        tuint32 stream;
        const char* expected;
    } cases[] = {
        {"/data", 107, "/data/20140305_080000_107"},
        {"/data/", 107, "/data/20140305_080000_107"},
        {"/a b/c", 4000000000u, "/a b/c/20140305_080000_4000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSingleBackup::MakeBasePath(QString::fromUtf8(c.folder), start, c.stream),
                  QString::fromUtf8(c.expected));
}

TEST(BackupStream, ProgressPacingEndsAndFailures)
{
    CBackupEvents events;
    CQlu_BackupStream backup;
    backup.AddObserver(&events);
    backup.Attach(107, 0, 0);
    // Attach alone is enough for the recording state. Initial is never called in this test, so
    // there is no port, and the frames are passed to FrameWritten by hand.
    EXPECT_EQ(backup.GetCurrentState(), static_cast<tuint32>(CSingleBackup::STATE_RECORDING));

    // Progress at most once per five seconds of record time, and at once when it runs back.
    backup.FrameWritten(Written(true), FileTime(100));
    // The frame at 100 only sets the starting point for the pacing, so whatever it reported is
    // dropped.
    events.Clear();
    // Progress needs a gap of more than five seconds since the last report. From 100, the frames
    // at 103 and 105 are silent and 106 reports; 111 is exactly five later and stays silent; 90
    // lies before 106 and reports at once.
    for (tuint64 t : {103, 105, 106, 111, 90})
        backup.FrameWritten(Written(true), FileTime(t));
    // 50 lies before 90, so a video frame with this time would have been reported; the last
    // progress time must stay 90.
    backup.FrameWritten(Written(true, 100, true), FileTime(50)); // audio: never progress
    const std::vector<std::pair<tuint32, tuint64>> progress = {{783, 106}, {783, 90}};
    EXPECT_EQ(events.Seen(), progress);
    EXPECT_EQ(backup.LastProgressTime(), 90u);

    // A frame not written: the end marker, a full disk or a failed write.
    struct Case {
        // Length 0 means the end marker and gives 780 whatever space is free. For other lengths
        // the free space decides: 999 free for 1000 bytes is a full disk (782), while exactly 1000
        // free is enough, so the failure is put down to the write (779).
        int length;
        unsigned long long free;
        tuint32 code;
    } cases[] = {{0, 0, 780}, {1000, 999, 782}, {1000, 1000, 779}, {1, 0, 782}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The function is set on the class, not on this backup, and it holds a reference to the
        // current case. It has to be cleared after the loop, or later backups would call it with a
        // reference to an array that no longer exists.
        CQlu_BackupStream::SetFreeSpaceFunction([&c](const QString&) { return c.free; });
        events.Clear();
        backup.FrameWritten(Written(false, c.length), FileTime(200));
        // A fatal check, since the next line indexes the first event.
        ASSERT_EQ(events.Seen().size(), 1u);
        EXPECT_EQ(events.Seen()[0].first, c.code);
    }
    CQlu_BackupStream::SetFreeSpaceFunction(nullptr);

    // The relayed stream's end: flag 0 complete, any other a failure; other streams not at all.
    struct End {
        // Stream 108 is not the attached one, so its count is 0 and its code is never compared.
        unsigned int stream;
        unsigned int flag;
        int count;
        tuint32 code;
    } ends[] = {{107, 0, 1, 780}, {107, 1, 1, 779}, {108, 0, 0, 0}};
    for (const End& e : ends) {
        events.Clear();
        // Null data with length 0 is how the relay signals the end. With no port there are no kept
        // frames to wait for, so the event is already there when the call returns.
        backup.StreamCapture(e.stream, nullptr, 0, e.flag);
        ASSERT_EQ(static_cast<int>(events.Seen().size()), e.count);
        if (e.count) {
            EXPECT_EQ(events.Seen()[0].first, e.code);
        }
    }
    // Detached, and without a port: nothing is reported or kept.
    const char frame[64] = {0};
    backup.StreamCapture(107, frame, sizeof(frame), 0);
    EXPECT_EQ(backup.PendingFrames(), 0u);
    // Detach answers with the stream it let go. The same end that gave 780 above must then pass
    // unnoticed, and the state falls back to idle.
    EXPECT_EQ(backup.Detach(), 107u);
    events.Clear();
    backup.StreamCapture(107, nullptr, 0, 0);
    EXPECT_TRUE(events.Seen().empty());
    EXPECT_EQ(backup.GetCurrentState(), static_cast<tuint32>(CSingleBackup::STATE_IDLE));
}

TEST(BackupStream, TwoBackupsPaceTheirProgressApart)
{
    CBackupEvents events;
    CQlu_BackupStream a;
    CQlu_BackupStream b;
    a.AddObserver(&events);
    b.AddObserver(&events);
    a.Attach(1, 0, 0);
    b.Attach(2, 0, 0);
    // The two backups take turns at each time. Were the last progress time shared between them,
    // the report of a at 100 would silence b and the count would be 1. The times 101 to 103 are
    // too close to 100 to report again.
    for (tuint64 t : {100, 101, 102, 103})
        for (CQlu_BackupStream* backup : {&a, &b})
            backup->FrameWritten(Written(true), FileTime(t));
    EXPECT_EQ(events.Count(783), 2); // one each at 100
}

class BackupTest : public CPlaybackFixture
{
protected:
    void SetUp() override
    {
        CPlaybackFixture::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so it has to be asked for
        // here before going on with a half-built rig.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        CBackupStreamManage::GetInstance()->SetBackupObserver(&m_backupEvents);
    }
    // The helper ends its downloads while the registry and the stream controllers still exist. The
    // registry goes next, before the base releases the controllers. The folder and the event log
    // are members and outlive all of this.
    void TearDown() override
    {
        m_helper.Quit();
        CBackupStreamManage::ReleaseInstance();
        CPlaybackFixture::TearDown();
    }
    QString Folder() const { return m_dir.path(); }

    QTemporaryDir m_dir;
    CBackupEvents m_backupEvents;
    CBackupOpHelper m_helper;
};

TEST_F(BackupTest, TheRegistryNumbersBackupsAndStopsEachOnce)
{
    CBackupStreamManage* backups = CBackupStreamManage::GetInstance();
    // A number that was never given out reads as idle, the same answer as for a stopped backup, so
    // the state alone cannot tell the two apart.
    EXPECT_EQ(backups->GetBackupState(2000), static_cast<tuint32>(CSingleBackup::STATE_IDLE));
    EXPECT_EQ(backups->SaveStreamToFile(5, kDay, kDay + 60, 0xDEAD, Folder()), 0u) << "no such device type";
    const tuint32 first = backups->SaveStreamToFile(5, kDay, kDay + 60, RecorderType(), Folder());
    const tuint32 second = backups->SaveStreamToFile(6, kDay, kDay + 60, RecorderType(), Folder());
    // Numbers start at 2000, and the refused attempt above used none up.
    EXPECT_EQ(first, 2000u);
    EXPECT_EQ(second, 2001u);
    EXPECT_EQ(backups->GetBackupState(first), static_cast<tuint32>(CSingleBackup::STATE_RECORDING));
    EXPECT_EQ(backups->GetStreamFileDir(first), Folder());
    backups->SetItemData(first, 5);
    EXPECT_EQ(backups->GetItemData(first), 5u);

    // A counter that wrapped onto a running backup makes none, and the running one stays.
    backups->SetNextBackupID(first);
    // The next number is 2000 again, which is still running. The answer is 0, the same as for an
    // unknown device type, and the item data checked below shows that the entry was not
    // overwritten.
    EXPECT_EQ(backups->SaveStreamToFile(7, kDay, kDay + 60, RecorderType(), Folder()), 0u);
    EXPECT_EQ(backups->GetItemData(first), 5u);

    QString path;
    // On success path receives the base path, built from the stream number 5 and not from the
    // backup number 2000.
    EXPECT_TRUE(backups->StopSaveFile(first, path));
    EXPECT_EQ(path, CSingleBackup::MakeBasePath(Folder(), kDay, 5));
    // path still holds the first stop's result here, so the check after this one proves that a
    // failed stop clears it.
    EXPECT_FALSE(backups->StopSaveFile(first, path));
    EXPECT_TRUE(path.isEmpty());
    EXPECT_EQ(backups->GetBackupState(first), static_cast<tuint32>(CSingleBackup::STATE_IDLE));
    // The second is still running when the registry goes (TearDown): it is quit first.
}

TEST_F(BackupTest, TheHelperKeepsItsDownloadsAndStopsThemOnce)
{
    // With 3073 as the last argument the start is refused, and the empty iterator shows that
    // nothing was kept of it; the downloads below pass 3077.
    EXPECT_FALSE(m_helper.StartDownload(Folder(), Channel(0), kDay, kDay + 60, -1, 0xFFFF, 3073));
    EXPECT_FALSE(CBackupOpHelper::CBackupIterator(&m_helper).HasNext());

    // Channel 0 is started twice with the same range, kDay to kDay + 60, and each start gets a
    // stream of its own. Channel 1 gets kDay + 100 to kDay + 160, so its values can be told from
    // the others.
    for (int i : {0, 1, 0})
        ASSERT_TRUE(m_helper.StartDownload(Folder(), Channel(i), kDay + 100 * i, kDay + 100 * i + 60,
                                           -1, 0x800F, 3077));
    std::vector<tuint32> streams;
    // GetNext has to come before the getters, which then read the entry it moved to.
    for (CBackupOpHelper::CBackupIterator it(&m_helper); it.HasNext();) {
        it.GetNext();
        streams.push_back(it.GetStreamID());
    }
    ASSERT_EQ(streams.size(), 3u);
    // The iterator runs in ascending stream order. Together with streams numbered in the order of
    // their starts, this makes streams[1] the download of channel 1, which the checks below count
    // on.
    EXPECT_TRUE(std::is_sorted(streams.begin(), streams.end()));

    // Given a stream, the iterator holds just that one download, so HasNext is false after a
    // single GetNext; an unknown stream such as 99999 gives an empty one.
    CBackupOpHelper::CBackupIterator one(&m_helper, streams[1]);
    ASSERT_TRUE(one.HasNext());
    one.GetNext();
    tuint32 channel = 0, mask = 0, backup = 0;
    tuint64 start = 0, end = 0;
    QString folder;
    EXPECT_TRUE(one.GetChannelID(channel));
    EXPECT_TRUE(one.GetEventMask(mask));
    EXPECT_TRUE(one.GetStreamIndex(backup));
    EXPECT_TRUE(one.GetBackupPath(folder));
    one.GetBackupStartTime(start);
    one.GetBackupEndTime(end);
    EXPECT_EQ(channel, Channel(1));
    EXPECT_EQ(mask, 0x800Fu);
    EXPECT_EQ(folder, Folder());
    EXPECT_EQ(start, kDay + 100);
    EXPECT_EQ(end, kDay + 160);
    // 0 is the registry's answer for a backup it did not make, so a running download must carry
    // another number.
    EXPECT_NE(backup, 0u);
    EXPECT_FALSE(one.HasNext());
    EXPECT_FALSE(CBackupOpHelper::CBackupIterator(&m_helper, 99999).HasNext());

    // The channel of two downloads: both stop, the third stays; a stop of a stopped one fails.
    m_helper.CloseDownloadByChannel(Channel(0));
    // streams[0] belongs to channel 0 and was stopped by the call above, so stopping it by its
    // number finds nothing.
    EXPECT_FALSE(m_helper.StopDownload(streams[0]));
    EXPECT_EQ(m_helper.GetDownloadingTaskCount(), 1u);
    EXPECT_TRUE(m_helper.StopDownload(streams[1]));
    EXPECT_FALSE(m_helper.StopDownload(streams[1]));
    EXPECT_EQ(m_helper.GetDownloadingTaskCount(), 0u);
    // The copy the iterator took outlives the stop.
    EXPECT_EQ(channel, Channel(1));
}

TEST_F(BackupTest, ADownloadWritesFilesThatPlayToTheirEnd)
{
    ASSERT_TRUE(m_helper.StartDownload(Folder(), Channel(0), kDay + 10, kDay + 40, -1, 0xFFFF, 3077));
    // The end comes once the media library has written the frames before it.
    ASSERT_TRUE(PumpUntil([&] { return m_backupEvents.Count(780) > 0 && m_backupEvents.Count(783) > 0; }));
    CBackupOpHelper::CBackupIterator it(&m_helper);
    ASSERT_TRUE(it.HasNext());
    it.GetNext();
    // The download is stopped before the folder is read, so the files are examined only after it
    // is over.
    EXPECT_TRUE(m_helper.StopDownload(it.GetStreamID()));

    const QStringList files = QDir(Folder()).entryList({QStringLiteral("*.avi")}, QDir::Files);
    // Without this check an empty folder would pass, as the loop below would not run.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        // The first three groups are the day, time and stream of MakeBasePath. After them come 14
        // more digits and, optionally, a three-digit number in brackets.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{8}_\\d{6}_\\d+_\\d{14}(\\(\\d{3}\\))?\\.avi$"))
                        .match(name)
                        .hasMatch());
        ExpectAviPlays(QDir(Folder()).filePath(name));
    }
}

// A writer slower than the device: the frames it cannot take yet pile up only to a bound, the
// device holding the download meanwhile; once the writer catches up the device goes on, and
// every picture reaches the writer in order before the end.
TEST_F(BackupTest, ADownloadFasterThanItsWriterIsHeldAtTheDeviceWithBoundedMemory)
{
    // One hour with a picture every 40 ms makes 3600 / 0.04 = 90000 pictures, the number checked
    // at the end.
    const tuint64 end = kDay + 3600;
    Recordings().Set(0, {{kDay, end, devsim::RECORD_MANUAL}});
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    const tuint32 search = streams->CreateFindBackupEventInfo(Channel(0), kDay, end, -1, 0xFFFF, 3077);
    ASSERT_NE(search, 0u);
    // The search has to be answered before BackupStreamStart is given its number.
    ASSERT_TRUE(PumpUntil([&] { return !streams->GetMainStreamInfo(search)->bPending; }));
    const tuint32 stream = streams->BackupStreamStart(Channel(0), kDay, end, -1, 0xFFFF, search);
    ASSERT_NE(stream, 0u);
    CGatedBackup backup;
    // The writer is shut and attached before ExecuteTask sets the stream going, so no picture is
    // written early and none is relayed with nobody to keep it.
    backup.open = false;
    ASSERT_EQ(backup.Initial(Folder()), 0);
    backup.Attach(stream, kDay, end);
    ASSERT_TRUE(streams->ExecuteTask(stream));

    // Waits until the simulator has received the pause, which proves that the hold reached the
    // device and is not just a flag in the client.
    ASSERT_TRUE(m_sim->WaitForRequests(devsim::CMD_PLAYBACK_PAUSE, 1, std::chrono::seconds(60)));
    // What was under way when the device paused still comes, then nothing more.
    size_t kept = 0;
    ASSERT_TRUE(PumpUntil([&] {
        // Settled means that the size equals the previous pass's and is still the same after
        // another 300 ms of pumping. Sizes of 5, 7 and 7 MB would end the wait in the third pass,
        // provided the last pump adds nothing.
        const size_t now = backup.PendingBytes();
        const bool still = now == kept;
        kept = now;
        Pump(300);
        return still && backup.PendingBytes() == kept;
    }));
    EXPECT_TRUE(backup.IsHeld());
    // More than the threshold must be kept, or there was no reason to hold. The 16 MB above it
    // leave room for what was already on its way when the pause went out.
    EXPECT_GT(kept, CQlu_BackupStream::HOLD_BYTES);
    EXPECT_LT(kept, CQlu_BackupStream::HOLD_BYTES + 16u * 1024 * 1024);
    EXPECT_LT(backup.Taken().size(), 90000u);

    backup.open = true;
    // Opening the writer lets the kept bytes drain, and the client must then ask the device to go
    // on by itself.
    ASSERT_TRUE(m_sim->WaitForRequests(devsim::CMD_PLAYBACK_RESUME, 1, std::chrono::seconds(60)));
    ASSERT_TRUE(PumpUntil([&] { return backup.Ended(); }, std::chrono::seconds(120)));
    const std::vector<tuint64> taken = backup.Taken();
    EXPECT_EQ(taken.size(), 90000u) << "every picture, one per 40 ms";
    // The times are whole seconds, so neighbours are often equal; is_sorted allows that and fails
    // only when a time runs back.
    EXPECT_TRUE(std::is_sorted(taken.begin(), taken.end()));
    EXPECT_EQ(backup.PendingBytes(), 0u);
    EXPECT_FALSE(backup.IsHeld());
    // One pause for the whole hour: once the writer is open, it must not fall behind far enough
    // for a second hold.
    EXPECT_EQ(m_sim->GetRequests(devsim::CMD_PLAYBACK_PAUSE).size(), 1u);
    // The backup lets go of the stream and ends its feeder before the stream itself is stopped.
    backup.Detach();
    backup.Quit();
    EXPECT_TRUE(streams->BackupStreamStop(stream, false));
}

// The end of a download relayed while its writer still has frames to take: the relay returns at
// once (the device's reader and the relay's lock are not held), and the end reaches the writer
// after the last of them.
TEST_F(BackupTest, TheEndWaitsForTheKeptFramesOnTheBackupsOwnThread)
{
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    // A number picked by the test; the controller never opened this stream, and the frames go
    // straight into StreamCapture.
    const tuint32 stream = 650;
    CGatedBackup backup;
    // This gives the backup its port. Without one, StreamCapture would keep no frames, as the
    // first tests show.
    ASSERT_EQ(backup.Initial(Folder()), 0);
    backup.Attach(stream, kDay, kDay + 60);
    backup.open = false;
    for (int picture = 0; picture < 10; ++picture) {
        // The buffer dies at the end of each pass, so the ten kept frames cannot lean on the
        // caller's memory.
        const std::vector<char> frame = MakeFrame(Channel(0), kDay + 1, picture);
        backup.StreamCapture(stream, frame.data(), frame.size(), 0);
    }
    EXPECT_EQ(backup.PendingFrames(), 10u);
    backup.StreamCapture(stream, nullptr, 0, 0);
    // The end was relayed but the writer is still shut, so the marker must be waiting behind the
    // ten frames.
    EXPECT_FALSE(backup.Ended());
    // Another receiver comes and goes meanwhile: nothing holds the relay.
    CFrameLog other;
    // If the relay's lock were still held because of the waiting end, adding or removing a
    // receiver would hang here.
    streams->AddOutStreamObsever(&other);
    streams->DelOutStreamObsever(&other);
    backup.open = true;
    ASSERT_TRUE(PumpUntil([&] { return backup.Ended(); }));
    // Counted as soon as the end is seen: a marker that overtook a frame could show up as fewer
    // than ten.
    EXPECT_EQ(backup.Taken().size(), 10u);
    EXPECT_EQ(backup.PendingFrames(), 0u);
    backup.Detach();
    backup.Quit();
}

TEST(DownloadList, PercentAndTimeSpent)
{
    const tuint64 start = 36000; // 10:00:00
    const tuint64 end = 39600;   // 11:00:00
    // 43 of 3600 seconds is 1.194 and shows as 1.19%, while 1801 is 50.027 and shows as 50.02%, so
    // digits are cut and not rounded. A time before the start gives 0, one past the end stops at
    // 100, and an empty range counts as done instead of dividing by zero.
    struct Percent {
        tuint64 start, end, time;
        const char* text;
    } percents[] = {
        {start, end, start + 43, "1.19%"},  {start, end, start + 180, "5.00%"},
        {start, end, start - 1, "0.00%"},   {start, end, end + 100, "100.00%"},
        {start, end, start + 1801, "50.02%"}, {start, start, start, "100.00%"},
    };
    // The failure text is an unsigned difference, so for the case at start - 1 it would print
    // 18446744073709551615 and not -1.
    for (const Percent& p : percents)
        EXPECT_EQ(DownLoadTaskDlg::PercentText(p.start, p.end, p.time), QString::fromLatin1(p.text))
            << p.time - p.start;
    // 3723999 ms is 1 h 2 min 3.999 s and the fraction is dropped. Hours go on past 99 without
    // wrapping into days, and a negative span, as after a clock set back, reads as zero.
    struct Spent {
        qint64 ms;
        const char* text;
    } spent[] = {{0, "00:00:00"}, {3723999, "01:02:03"}, {360000000, "100:00:00"}, {-5, "00:00:00"}};
    for (const Spent& s : spent)
        EXPECT_EQ(DownLoadTaskDlg::ElapsedText(s.ms), QString::fromLatin1(s.text)) << s.ms;
}

class DownloadListTest : public BackupTest
{
protected:
    // These three singletons go before the base tears down the registry and the stream
    // controllers, and each test starts with new ones.
    void TearDown() override
    {
        PBBackupByTime::ReleaseInstance();
        DownloadTipsLabel::ReleaseInstance();
        DownLoadTaskDlg::ReleaseInstance();
        BackupTest::TearDown();
    }
    DownLoadTaskDlg* List() { return DownLoadTaskDlg::GetInstance(); }
    // Reads the rows from top to bottom, so the expected lists also fix the order of the rows.
    QStringList Column(int column)
    {
        QStringList texts;
        for (int i = 0; i < List()->Tree()->topLevelItemCount(); ++i)
            texts << List()->Tree()->topLevelItem(i)->text(column);
        return texts;
    }
    QList<bool> Checked()
    {
        QList<bool> states;
        for (int i = 0; i < List()->Tree()->topLevelItemCount(); ++i)
            states << (List()->Tree()->topLevelItem(i)->checkState(0) == Qt::Checked);
        return states;
    }
};

TEST_F(DownloadListTest, RowsKeepTheirNumbersAndTheLabelCountsThem)
{
    DownloadTipsLabel* label = DownloadTipsLabel::GetInstance();
    for (tuint32 stream : {11u, 12u, 13u})
        List()->AddDownloadTask(stream, kDay, kDay + 3600);
    EXPECT_EQ(label->Count(), 3);
    EXPECT_EQ(label->text(), UiText::Text("IDCS_BACKUP_NUM_D").arg(3));
    // A new row starts with the fixed text 0.0%, which differs from the 0.00% that PercentText
    // gives.
    EXPECT_EQ(Column(DownLoadTaskDlg::COL_PERCENT), (QStringList{QStringLiteral("0.0%"), QStringLiteral("0.0%"), QStringLiteral("0.0%")}));
    EXPECT_EQ(Column(DownLoadTaskDlg::COL_START).first(), QStringLiteral("2021/03/04 00:00:00"));
    List()->RemoveDownloadTask(12);
    List()->AddDownloadTask(14, kDay, kDay + 3600);
    // A row gets the number of rows at the time it is added and keeps it. Removing 12 leaves 1 and
    // 3, and stream 14, now the third row, gets 3 as well, so this column is no key to a row.
    EXPECT_EQ(Column(DownLoadTaskDlg::COL_NUMBER),
              (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("3")}));

    // 43 of 3600 seconds gives 1.19% as in PercentText, while the direct update shows the given 42
    // without decimals.
    List()->UpdatePercentByFrameTime(13, kDay + 43);
    List()->UpdatePercentByDirect(14, 42);
    List()->UpdatePercentByFrameTime(99, kDay + 43); // no such row
    EXPECT_EQ(Column(DownLoadTaskDlg::COL_PERCENT),
              (QStringList{QStringLiteral("0.0%"), QStringLiteral("1.19%"), QStringLiteral("42%")}));

    List()->RemoveAllDownloadTask();
    EXPECT_EQ(List()->TaskCount(), 0);
    EXPECT_EQ(label->Count(), 0);
    EXPECT_TRUE(label->isHidden());
    EXPECT_TRUE(label->text().isEmpty());
}

TEST_F(DownloadListTest, TheSelectionChecksTheRowsAndTheStopButtonStopsThem)
{
    LogInAdministrator();
    std::vector<tuint32> streams;
    for (int i : {0, 1, 2}) {
        ASSERT_TRUE(PBBackupByTime::GetInstance()->StartDownload(Folder(), Channel(i), kDay, kDay + 60,
                                                                 -1, 0xFFFF, 3077));
    }
    // The starts do not hand back their streams, so they are read from the helper. Rows are added
    // in the same pass, which makes row i the download streams[i].
    for (CBackupOpHelper::CBackupIterator it(PBBackupByTime::GetInstance()->Helper()); it.HasNext();) {
        it.GetNext();
        streams.push_back(it.GetStreamID());
        List()->AddDownloadTask(it.GetStreamID(), kDay, kDay + 60);
    }
    ASSERT_EQ(streams.size(), 3u);
    VistaTreeWidget* tree = List()->Tree();

    // Only the selection is touched here; the ticks and the stop button's state must follow from
    // it.
    tree->topLevelItem(0)->setSelected(true);
    tree->topLevelItem(2)->setSelected(true);
    EXPECT_EQ(Checked(), (QList<bool>{true, false, true}));
    EXPECT_TRUE(List()->StopButton()->isEnabled());
    tree->clearSelection();
    EXPECT_EQ(Checked(), (QList<bool>{false, false, false}));
    EXPECT_FALSE(List()->StopButton()->isEnabled());
    EXPECT_FALSE(List()->HeaderCheckBox()->isChecked());

    // The header box ticks every row; a click on a row then finds them all ticked.
    List()->HeaderCheckBox()->setChecked(true);
    EXPECT_EQ(Checked(), (QList<bool>{true, true, true}));
    EXPECT_TRUE(List()->StopButton()->isEnabled());
    // Clears the ticks set through the header box, so that the stop below works from the selection
    // of rows 0 and 2 alone.
    List()->HeaderCheckBox()->setChecked(false);

    tree->topLevelItem(0)->setSelected(true);
    tree->topLevelItem(2)->setSelected(true);
    List()->StopButton()->click();
    EXPECT_EQ(List()->TaskCount(), 1);
    // The row that stays moves up to index 0, so it is recognised by the stream kept in its user
    // data, not by its place.
    EXPECT_EQ(tree->topLevelItem(0)->data(0, Qt::UserRole).toUInt(), streams[1]);
    // The helper is asked as well: the button must have ended the downloads themselves and not
    // just removed their rows.
    CBackupOpHelper::CBackupIterator left(PBBackupByTime::GetInstance()->Helper());
    ASSERT_TRUE(left.HasNext());
    left.GetNext();
    EXPECT_EQ(left.GetStreamID(), streams[1]);
    EXPECT_FALSE(left.HasNext());
}

TEST_F(DownloadListTest, AChannelLeavingTheTreeStopsOnlyItsDownloads)
{
    LogInAdministrator();
    for (int i : {0, 1, 0})
        ASSERT_TRUE(PBBackupByTime::GetInstance()->StartDownload(Folder(), Channel(i), kDay, kDay + 60,
                                                                 -1, 0xFFFF, 3077));
    for (CBackupOpHelper::CBackupIterator it(PBBackupByTime::GetInstance()->Helper()); it.HasNext();) {
        it.GetNext();
        List()->AddDownloadTask(it.GetStreamID(), kDay, kDay + 60);
    }
    // Both downloads of channel 0 must go, from the list and from the helper, and the one of
    // channel 1 stays.
    List()->slot_ProcessStopDownload(Channel(0));
    EXPECT_EQ(List()->TaskCount(), 1);
    CBackupOpHelper::CBackupIterator left(PBBackupByTime::GetInstance()->Helper());
    ASSERT_TRUE(left.HasNext());
    left.GetNext();
    tuint32 channel = 0;
    left.GetChannelID(channel);
    EXPECT_EQ(channel, Channel(1));
    // The stream is running but belongs to channel 1. A stop naming another channel is refused,
    // and the download stays for Stop below to end.
    EXPECT_FALSE(PBBackupByTime::GetInstance()->StopDownload(left.GetStreamID(), Channel(0)));
    List()->Stop();
    EXPECT_EQ(List()->TaskCount(), 0);
    EXPECT_FALSE(CBackupOpHelper::CBackupIterator(PBBackupByTime::GetInstance()->Helper()).HasNext());
}
