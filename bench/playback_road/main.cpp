// playback_road_bench: the program's playback engine beside its live road, in one process. A
// simulated recorder (in this process) keeps recordings on 25 channels and sends H.264 CIF live
// streams at 25 frames a second; the program's playback view controller opens 1, 4, 16 and 25
// windows of recordings while as many live cells play through the live stream tasks and the
// player manager. Windows are native X11 windows when DISPLAY is set (else offscreen: played,
// not drawn).
//
// Per scenario: pictures received and shown a second by playback windows and by live cells;
// the relay time, from the SDK's delivery of a frame to its player (playback: through the
// playback stream controller; live: through the live observers), mean, 99th percentile and
// maximum; the playback controller's whole delivery of a frame (media port input included) and
// the playback stream lock waited for by the user-interface thread (99th percentiles). The
// stream lock is left before a frame is relayed, so it is held for less than the relay time.
// Then: four windows at four times the speed; repositioning a window (seek) to its first picture
// beside the SDK's own open-to-first-frame; a search answering 10,000 recordings, until its
// records event (786), beside the SDK's search round trip; and resident memory along the run.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" playback_road_bench [--seconds S] [--warmup W]
#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "playback/CAppPlaybackStreamCtrl.h"
#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "playback/CPB_StreamCtrlBase.h"
#include "CPlayerManager.h"
#include "CProbedPlayerFactory.h"
#include "playback/CRecordSearchReply.h"
#include "CRoadProbe.h"
#include "CVideoDisplayWndManager.h"
#include "LiveTestSupport.h"
#include "PlaybackTestSupport.h"

#include "CBufferData.h"
#include "CSimDevice.h"
#include "Courier.h"
#include "Pylon.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using playback_test::Pump;
using playback_test::PumpUntil;

const unsigned long long kDay = 1614816000ULL; // a past UTC day of the default recordings
const unsigned int kRecorder = 1000;
const int kChannels = 25;
const unsigned int kAllTypes = 0xFFFF;
const int kScenarios[] = {1, 4, 16, 25};
const int kSeeks = 20;
const int kSearchRounds = 5;
const int kSearchRecords = 10000;

// Channel IDs follow on from the recorder's own: index 0 gives 1001, index 24 gives 1025.
unsigned int Channel(int index)
{
    return kRecorder + 1 + static_cast<unsigned int>(index);
}

// Takes the resident size in kB from Linux's process status; strtod skips the blanks and stops at
// the unit, so 204800 kB gives 200.0. Returns 0 if the line can't be read.
double ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0.0;
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Of sorted microsecond values, in ms.
double Percentile(const std::vector<std::uint64_t>& sorted, double fraction)
{
    if (sorted.empty())
        return 0.0;
    // Nearest rank: of 250 values, fraction 0.99 gives ceil(247.5) = 248, the value at index 247.
    // Fraction 1.0 gives the last value, the maximum.
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    // Keeps the rank between 1 and the size, so that rank - 1 is a valid index even for fraction
    // 0.
    rank = std::min(std::max<size_t>(rank, 1), sorted.size());
    return static_cast<double>(sorted[rank - 1]) / 1000.0;
}

// Takes microseconds and returns ms: 1000 and 3000 give 2.0. The order of the values doesn't
// matter, and no values give 0.
double Mean(const std::vector<std::uint64_t>& values)
{
    double sum = 0;
    for (std::uint64_t v : values)
        sum += static_cast<double>(v);
    return values.empty() ? 0.0 : sum / 1000.0 / static_cast<double>(values.size());
}

// The same nearest rank for values already in ms and in no order. The vector is a copy, so sorting
// leaves the caller's list as it was. The median of 5 rounds is rank ceil(2.5) = 3, a value really
// measured and not an average of two.
double PercentileMs(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    size_t rank = static_cast<size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    rank = std::min(std::max<size_t>(rank, 1), values.size());
    return values[rank - 1];
}

// The first frame of each playback stream the SDK delivers.
class CFirstFrames : public CStreamCaptureObserver
{
public:
    void StreamCapture(unsigned int stream, const char* data, unsigned long, unsigned int) override
    {
        if (!data)
            return;
        // Frames are noted on the SDK's thread while the bench's own thread polls First, so the
        // map needs the lock.
        std::lock_guard<std::mutex> guard(m_lock);
        // Runs for each frame with data, but emplace changes nothing once the stream has an entry.
        m_first.emplace(stream, Clock::now());
    }
    bool First(unsigned int stream, Clock::time_point& at)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto it = m_first.find(stream);
        if (it == m_first.end())
            return false;
        at = it->second;
        return true;
    }

private:
    std::mutex m_lock;
    std::map<unsigned int, Clock::time_point> m_first;
};

// When a search's records event arrived.
class CRecordsArrival : public CObserver<MV_INTERACTION_DEF::event_notify_param>
{
public:
    void Update(MV_INTERACTION_DEF::event_notify_param event,
                CObservable<MV_INTERACTION_DEF::event_notify_param>*) override
    {
        if (event.dwEvent != 786)
            return;
        // The event carries the list's address as an integer. Only its size is copied here, so
        // nothing points into the list after the call.
        const auto* list =
            reinterpret_cast<const MV_INTERACTION_DEF::_event_info_list*>(event.ullParam3);
        records = list->size();
        at = Clock::now();
        // Raised last, once records and at are filled in: Searches waits for count to grow and
        // then reads the other two.
        ++count;
    }
    size_t records = 0;
    Clock::time_point at;
    int count = 0;
};

// What Close needs to take one live window down again: the player's port number leads back to its
// stream task, and the widget must last as long as the player draws in it.
struct LiveCell {
    std::unique_ptr<QWidget> widget;
    unsigned int task = 0;
    int player = 0;
};

// The received and shown fields are totals over the measured seconds; PrintFigures makes rates of
// them. The relay and done lists hold sorted microseconds, for Percentile, while lockWait holds
// unsorted milliseconds, for PercentileMs.
struct Figures {
    double seconds = 0;
    double playbackReceived = 0, playbackShown = 0, liveReceived = 0, liveShown = 0;
    std::vector<std::uint64_t> playbackRelay, liveRelay, done;
    std::vector<double> lockWait;
    double rss = 0;
};

// Holds the recorder, the client and the open windows. Start comes first and Stop last; between
// them each Open is paired with a Close, and Measure and Seeks need the windows that Open made.
// Searches works without windows.
class CRoad
{
public:
    bool Start(const std::string& clip)
    {
        devsim::CSimDeviceConfig config;
        config.channels = kChannels;
        config.clipH264 = clip;
        config.hevcStreamTypes.clear();
        m_sim.reset(new devsim::CSimDevice(config));
        if (!m_sim->Start())
            return false;
        live_test::Recorder recorder;
        recorder.nodeID = kRecorder;
        recorder.channels = kChannels;
        recorder.port = m_sim->GetPort();
        if (!m_rig.Start({recorder}))
            return false;
        // A started rig is not yet a connected one, so the recorder's connection state is polled
        // before anything is asked of it.
        if (!live_test::WaitFor([] { return COURIER_GetConnectState(kRecorder) != 0; }))
            return false;
        // The probes see every frame first; the done probe sees it after the playback relay, and
        // the first-frame watch after that, outside the road measured.
        PYLON_AddLiveStreamObserver(&m_liveProbe);
        PYLON_AddPlaybackStreamObserver(&m_playbackProbe);
        // The factory must be in place before Open creates ports, because the players that report
        // to the probes come from it.
        if (!CPlayerManager::GetInstance()->Initial(0, &m_factory))
            return false;
        CAppLiveAndTalkbackStreamCtrl::GetInstance()->Start();
        CAppPlaybackStreamCtrl::GetInstance()->Ready();
        PYLON_AddPlaybackStreamObserver(&m_doneProbe);
        PYLON_AddPlaybackStreamObserver(&m_firstFrames);
        m_page.reset(new playback_test::CPageStandIn);
        return true;
    }

    // Takes things down in about the reverse order of Start. The observers go before the client is
    // shut down, and the simulated recorder stops last, so the client still has its peer while it
    // closes.
    void Stop()
    {
        m_page.reset();
        PYLON_DelPlaybackStreamObserver(&m_firstFrames);
        PYLON_DelPlaybackStreamObserver(&m_doneProbe);
        CAppPlaybackStreamCtrl::GetInstance()->UnReady();
        CAppLiveAndTalkbackStreamCtrl::GetInstance()->Stop();
        PYLON_DelPlaybackStreamObserver(&m_playbackProbe);
        PYLON_DelLiveStreamObserver(&m_liveProbe);
        m_rig.Shutdown();
        CPlayerManager::GetInstance()->Quit();
        CPlayerManager::ReleaseInstance();
        CAppPlaybackStreamCtrl::GetInstance()->Quit();
        CAppPlaybackStreamCtrl::ReleaseInstance();
        CAppLiveAndTalkbackStreamCtrl::ReleaseInstance();
        m_sim->Stop();
    }

    // Windows of recordings and live cells, side by side on the screen.
    bool Open(int count, int speed)
    {
        m_playbackArea.reset(new QWidget);
        m_playbackArea->setGeometry(0, 0, 960, 540);
        m_playbackArea->show();
        m_ctrl.reset(new CCompatiblePlaybackOPCtrl(9001));
        // One counter serves the whole grid: its total covers all the playback windows, while its
        // first-picture times stay apart by stream ID.
        m_ctrl->InitialGrid(m_playbackArea.get(), &m_playbackPictures);
        m_ctrl->SetDivideMode(count);
        // Window i plays channel i over the whole day; kDay + 86399 is its last second, 23:59:59.
        for (int i = 0; i < count; ++i)
            if (!m_ctrl->OpenRecStream(Channel(i), kDay, kDay + 86399, i, kAllTypes, 0xC05))
                return false;
        // The smallest square grid that holds the cells: 1, 4, 16 and 25 windows give 1, 2, 4 and
        // 5 columns. At 25, a live cell is 192 by 108 pixels.
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        const int width = 960 / columns;
        const int height = 540 / columns;
        CAppLiveAndTalkbackStreamCtrl* live = CAppLiveAndTalkbackStreamCtrl::GetInstance();
        CPlayerManager* players = CPlayerManager::GetInstance();
        for (int i = 0; i < count; ++i) {
            LiveCell cell;
            cell.widget.reset(new QWidget);
            // Gives the cell a window of its own, whose handle can go to the player below.
            cell.widget->setAttribute(Qt::WA_NativeWindow);
            // The live cells fill the lower right quarter of a 1920x1080 screen, clear of the
            // playback area at the upper left. Of 16 cells, cell 7 is in column 3 and row 1, at x
            // 1680 and y 675.
            cell.widget->setGeometry(960 + (i % columns) * width, 540 + (i / columns) * height,
                                     width, height);
            cell.widget->show();
            // The task is only created here. It needs an ID now, because Attach ties the player to
            // it before the stream runs.
            cell.task = live->CreateRealStream(Channel(i), ZORM_DEFINE::ULMO_STREAM_MAIN,
                                               nullptr, 0);
            if (!cell.task || !players->CreatePlayPort(0x102, 1, cell.player, -1))
                return false;
            players->AddObserver(cell.player, &m_livePictures);
            players->Attach(cell.player, reinterpret_cast<void*>(cell.widget->winId()), cell.task,
                            0);
            players->Play(cell.player);
            // Runs the task last, when the observer is on and the player is attached and playing,
            // so the first frames already have a player to go to.
            live->ExecuteTask(cell.task);
            m_cells.push_back(std::move(cell));
        }
        const bool flowing = PumpUntil(
            [&] {
                for (int i = 0; i < count; ++i)
                    if (!m_ctrl->IsSuccessOpenInStream(i))
                        return false;
                return m_playbackPictures.Total() > 0 && m_livePictures.Total() > 0;
            },
            std::chrono::seconds(60));
        // The speed changes only after the streams flow, so opening goes the same way in each
        // scenario; the warm-up in Measure then covers the change. Only playback windows are sped
        // up, as live cells can't run ahead.
        if (flowing && speed != 1)
            for (int i = 0; i < count; ++i)
                m_ctrl->PlayToSpecialSpeed(i, speed);
        return flowing;
    }

    // The frame and picture counters run on from one scenario to the next, so the results are
    // differences from readings taken at the start. The timing samples are emptied instead.
    Figures Measure(double seconds, double warmup)
    {
        // Sampling is still off during the warm-up, but events are handled, so the windows play
        // on.
        Pump(static_cast<int>(warmup * 1000));
        CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
        const unsigned int someStream = m_ctrl->GetStreamIDByIndex(0);
        // Drops leftovers. A delivery that passed the test of the collecting flag just before it
        // went off can still store its value after the last Take.
        for (CRoadProbe::Kind kind :
             {CRoadProbe::LIVE_RELAY, CRoadProbe::PLAYBACK_RELAY, CRoadProbe::PLAYBACK_DONE})
            CRoadProbe::Take(kind);
        const std::uint64_t pa = CRoadProbe::Received(CRoadProbe::PLAYBACK_RELAY);
        const std::uint64_t la = CRoadProbe::Received(CRoadProbe::LIVE_RELAY);
        const std::uint64_t ps = m_playbackPictures.Total();
        const std::uint64_t ls = m_livePictures.Total();
        Figures f;
        CRoadProbe::Collect(true);
        const Clock::time_point start = Clock::now();
        // Goes through microseconds so that fractions count: 2.5 seconds become 2500000.
        const Clock::time_point until =
            start + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
        while (Clock::now() < until) {
            const Clock::time_point asked = Clock::now();
            // The answer is dropped; the call is made for the time it takes while frames are being
            // delivered. That time holds the call's own work as well as the wait for the lock.
            streams->GetStreamType(someStream);
            f.lockWait.push_back(Ms(Clock::now() - asked));
            // This thread also runs the user interface, so events must be handled while measuring.
            // With the sleep of at least 1 ms below, 10 seconds give at most about 10,000 lock
            // samples.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        CRoadProbe::Collect(false);
        // The time that really passed is used for the rates, since the last turn of the loop can
        // run past the deadline.
        f.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        f.playbackReceived = static_cast<double>(CRoadProbe::Received(CRoadProbe::PLAYBACK_RELAY) - pa);
        f.liveReceived = static_cast<double>(CRoadProbe::Received(CRoadProbe::LIVE_RELAY) - la);
        f.playbackShown = static_cast<double>(m_playbackPictures.Total() - ps);
        f.liveShown = static_cast<double>(m_livePictures.Total() - ls);
        // Taken after collecting is off, so the lists cover the same stretch as the counts, but
        // for a frame or so at either end.
        f.playbackRelay = CRoadProbe::Take(CRoadProbe::PLAYBACK_RELAY);
        f.liveRelay = CRoadProbe::Take(CRoadProbe::LIVE_RELAY);
        f.done = CRoadProbe::Take(CRoadProbe::PLAYBACK_DONE);
        // Read while the windows are still open, so their players and streams are part of the
        // figure.
        f.rss = ResidentMiB();
        return f;
    }

    void Close()
    {
        CAppLiveAndTalkbackStreamCtrl* live = CAppLiveAndTalkbackStreamCtrl::GetInstance();
        CPlayerManager* players = CPlayerManager::GetInstance();
        for (LiveCell& cell : m_cells) {
            // The player stops first, and what Detach returns is the stream to destroy. The
            // observer comes off while the port still exists, as it is removed by port number.
            players->Stop(cell.player);
            live->DestroyStream(players->Detach(cell.player));
            players->DeleteObserver(cell.player, &m_livePictures);
            players->DestoryPort(cell.player, false);
        }
        // Destroys the widgets, which is why it waits until the ports that drew in them are gone.
        m_cells.clear();
        if (m_ctrl)
            m_ctrl->Quit();
        // The controller goes before the area, because InitialGrid gave it a plain pointer to that
        // widget.
        m_ctrl.reset();
        m_playbackArea.reset();
        // Lets events still queued from the closing be handled before the next scenario opens.
        Pump(200);
    }

    // Repositions window 0 again and again: the time from the request to the new stream's first
    // picture; beside it the SDK's own open-to-first-frame of a stream at the same times.
    void Seeks(std::vector<double>& seek, std::vector<double>& sdk)
    {
        for (int k = 0; k < kSeeks; ++k) {
            // The positions run from 10:00:00 in steps of 1000 seconds; the last, k = 19, is
            // second 55000 of the day, 15:16:40.
            const unsigned long long at = kDay + 36000 + static_cast<unsigned long long>(k) * 1000;
            const Clock::time_point asked = Clock::now();
            // A request that fails adds no value, so the list can be shorter than kSeeks; main
            // prints its real length.
            if (!m_ctrl->OpenRepeatStream(Channel(0), at, kDay + 86399, 0, kAllTypes))
                continue;
            // Read after the request, so it names the new stream. Pictures of the stream played
            // before have another ID and can't end the wait.
            const unsigned int stream = m_ctrl->GetStreamIDByIndex(0);
            Clock::time_point shown;
            if (PumpUntil([&] { return m_playbackPictures.FirstPicture(stream, shown); },
                          std::chrono::seconds(20)))
                seek.push_back(Ms(shown - asked));
        }
        // Uses channel 1, which has no window while a single one is open, and plays 60 seconds
        // from each of the same positions.
        for (int k = 0; k < kSeeks; ++k) {
            const unsigned long long at = kDay + 36000 + static_cast<unsigned long long>(k) * 1000;
            const unsigned int id =
                PYLON_PlaybackControlPlay(Channel(1), kAllTypes, at, at + 60, 0, nullptr, 1, nullptr);
            if (!id)
                continue;
            // The clock starts once the stream exists, just before it runs, so the creating call
            // is not in this figure.
            const Clock::time_point asked = Clock::now();
            PYLON_Run(id);
            Clock::time_point first;
            if (live_test::WaitFor([&] { return m_firstFrames.First(id, first); },
                                   std::chrono::seconds(20)))
                sdk.push_back(Ms(first - asked));
            // Also reached when the wait timed out, so no stream is left running into the next
            // round.
            PYLON_PlaybackControlStop(id, 0);
        }
    }

    // A day of 10,000 recordings on the last channel: the search until its records event, the
    // client's share of it (the SDK's round trip taken off), and the reply's handling alone.
    void Searches(std::vector<double>& endToEnd, std::vector<double>& sdk,
                  std::vector<double>& alone, size_t& listed)
    {
        std::vector<devsim::CSimRecording> day;
        for (int i = 0; i < kSearchRecords; ++i) {
            // A recording starts every 8 seconds and lasts 6, which leaves gaps of 2 seconds. The
            // last starts at second 79992 and ends at 79998, so 10,000 of them fit in the day's
            // 86400.
            const unsigned long long start = kDay + static_cast<unsigned long long>(i) * 8;
            // The type cycles through the bits 1, 2, 4 and 8, which are all inside the kAllTypes
            // mask, so the search leaves none out by type.
            day.push_back({start, start + 6, static_cast<uint16_t>(1u << (i % 4))});
        }
        // Replaces what the recorder keeps for this channel, which the 25-window scenario plays
        // too; main therefore runs the searches after the scenarios.
        m_sim->Recordings().Set(kChannels - 1, day);
        CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
        CRecordsArrival arrival;
        streams->AddObserver(&arrival);
        for (int k = 0; k < kSearchRounds; ++k) {
            // Noted before the request, so an event that comes very early still counts as new.
            const int before = arrival.count;
            const Clock::time_point asked = Clock::now();
            const unsigned int search = streams->CreateFindRecEventInfo(
                Channel(kChannels - 1), kDay, kDay + 86399, kChannels - 1, kAllTypes, 0xC05);
            // A search number of 0 means that there is nothing to wait for. The time comes from
            // the arrival itself, not from the moment when the wait notices it.
            if (search && PumpUntil([&] { return arrival.count > before; }, std::chrono::seconds(30)))
                endToEnd.push_back(Ms(arrival.at - asked));
            listed = arrival.records;
            streams->DeleteEventStream(search);
        }
        // The observer is a local object, so it must come off before this method returns.
        streams->DeleteObserver(&arrival);
        for (int k = 0; k < kSearchRounds; ++k) {
            CBufferData* reply = nullptr;
            const Clock::time_point asked = Clock::now();
            // The same channel, day and types asked directly of the SDK, without the controller,
            // so the difference from the rounds above is the client's share.
            if (!PYLON_PlaybackRequestEvent(Channel(kChannels - 1), kAllTypes, kDay, kDay + 86399, 1,
                                            reply))
                continue;
            sdk.push_back(Ms(Clock::now() - asked));
            // Starts a second clock once the reply is here. It covers reading the records,
            // clipping their sections to the day and building the day's list; the results are
            // dropped, as only the time matters.
            const Clock::time_point handled = Clock::now();
            std::vector<CRecordSearchReply::Entry> recordings;
            CRecordSearchReply::ReadRecords(reply->GetBufferData(), reply->GetBufferDataLen(),
                                            recordings);
            CPB_StreamCtrlBase::ClipSections(CRecordSearchReply::Sections(recordings), kDay,
                                             kDay + 86399);
            MV_INTERACTION_DEF::_event_info_list records;
            CRecordSearchReply::ReadDay(recordings, kDay, kDay + 86399, records);
            alone.push_back(Ms(Clock::now() - handled));
            // Gives up the reply's buffer, so it must come after the last read from it and after
            // the clock has been read.
            reply->Dec();
        }
    }

private:
    // Declared first and so destroyed last, after the members that play from it.
    std::unique_ptr<devsim::CSimDevice> m_sim;
    live_test::CLiveRig m_rig;
    CProbedPlayerFactory m_factory;
    // The SDK gets the addresses of the probes and of the first-frame watch, so they must live
    // until Stop has taken them off.
    CRoadProbe m_liveProbe{true};
    CRoadProbe m_playbackProbe{true};
    CRoadProbe m_doneProbe{false};
    CFirstFrames m_firstFrames;
    CPictureCounter m_playbackPictures;
    CPictureCounter m_livePictures;
    std::unique_ptr<playback_test::CPageStandIn> m_page;
    std::unique_ptr<QWidget> m_playbackArea;
    std::unique_ptr<CCompatiblePlaybackOPCtrl> m_ctrl;
    std::vector<LiveCell> m_cells;
};

// Prints one row, in the column order of the heading in main. The ratio compares the playback and
// live 99th percentiles, 1.5 being the target's limit, and is 0 when there was no live value.
void PrintFigures(const char* name, int windows, const Figures& f, double liveRelayP99)
{
    const double t = f.seconds;
    // 250 pictures received and 245 shown give 98.0%. The share can pass 100% a little, since a
    // picture shown early in the measured time may have been received before it.
    const double shown = f.playbackReceived > 0 ? f.playbackShown / f.playbackReceived : 0.0;
    const double liveShown = f.liveReceived > 0 ? f.liveShown / f.liveReceived : 0.0;
    const double relayP99 = Percentile(f.playbackRelay, 0.99);
    std::printf("%-10s %3d  %7.1f %7.1f %6.1f%%  %7.1f %7.1f %6.1f%%  %6.3f %6.3f %6.3f  %6.3f "
                "%6.3f %6.3f  %5.2f  %6.3f %6.3f  %7.1f\n",
                name, windows, f.playbackReceived / t, f.playbackShown / t, 100 * shown,
                f.liveReceived / t, f.liveShown / t, 100 * liveShown, Mean(f.playbackRelay),
                relayP99, Percentile(f.playbackRelay, 1.0), Mean(f.liveRelay), liveRelayP99,
                Percentile(f.liveRelay, 1.0), liveRelayP99 > 0 ? relayP99 / liveRelayP99 : 0.0,
                Percentile(f.done, 0.99), PercentileMs(f.lockWait, 0.99), f.rss);
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 10.0;
    double warmup = 3.0;
    // Options are read in pairs. A pair with an unknown name is skipped, and so is a last argument
    // without a value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--warmup"))
            warmup = std::atof(argv[i + 1]);
    }
    // atof gives 0 for text that isn't a number, so such a value for --seconds ends here, while
    // for --warmup it means no warm-up.
    if (seconds <= 0 || warmup < 0) {
        std::fprintf(stderr, "usage: %s [--seconds S] [--warmup W]\n", argv[0]);
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    // Qt reads this when the application object is made, so it must be set before that. An empty
    // DISPLAY counts as none.
    qputenv("QT_QPA_PLATFORM", display && *display ? "xcb" : "offscreen");
    // kDay is the start of a UTC day; with this zone, local-time conversions in the process agree
    // with it.
    setenv("TZ", "UTC", 1);
    // QApplication keeps references to these for its whole life, hence static. The bench's own
    // options are not passed to Qt.
    static int qtArgc = 1;
    static char name[] = "playback_road_bench";
    static char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);

    // Declared after app and so destroyed before it, as widgets must not outlive the application
    // object.
    CRoad road;
    if (!road.Start(PLAYBACK_ROAD_CLIP)) {
        std::fprintf(stderr, "the simulated recorder or the client did not start\n");
        return 1;
    }
    const double rssStart = ResidentMiB();
    std::printf("windows: %s; %.0f s measured after %.0f s of warm-up; the machine may be shared\n",
                display && *display ? "X11" : "offscreen (played, not drawn)", seconds, warmup);
    std::printf("\nPictures a second received by the players and shown (played); relay (ms) from the "
                "SDK's delivery to the player,\nplayback beside live in the same run (target: p99 at "
                "most 1.5 times live's); done99: the playback controller's whole delivery\nof a frame, "
                "media port input included, p99; stream lock (ms): held for less than the relay "
                "time, waited\nfor by the user-interface thread, p99 (target under 1 ms); RSS MiB at "
                "the end.\n");
    std::printf("%-10s %3s  %7s %7s %7s  %7s %7s %7s  %6s %6s %6s  %6s %6s %6s  %5s  %6s %6s  %7s\n",
                "scenario", "win", "pb rcv", "pb show", "pb %", "lv rcv", "lv show", "lv %",
                "pbmean", "pb p99", "pb max", "lvmean", "lv p99", "lv max", "ratio", "done99",
                "wait99", "RSS");
    // A scenario that fails sets this and the run goes on, so one failure still leaves the other
    // rows; the exit code tells of it.
    int status = 0;
    for (int windows : kScenarios) {
        if (!road.Open(windows, 1)) {
            std::fprintf(stderr, "%d windows: not all opened\n", windows);
            status = 1;
            road.Close();
            continue;
        }
        const Figures f = road.Measure(seconds, warmup);
        PrintFigures("25 fps", windows, f, Percentile(f.liveRelay, 0.99));
        road.Close();
    }
    if (road.Open(4, 4)) {
        const Figures f = road.Measure(seconds, warmup);
        PrintFigures("4x speed", 4, f, Percentile(f.liveRelay, 0.99));
        std::printf("  four times the speed: %.1f%% of the pictures received were shown (target at "
                    "least 95%%)\n",
                    f.playbackReceived > 0 ? 100.0 * f.playbackShown / f.playbackReceived : 0.0);
        road.Close();
    } else {
        status = 1;
        road.Close();
    }

    std::vector<double> seek, sdk;
    if (road.Open(1, 1)) {
        road.Seeks(seek, sdk);
        road.Close();
    }
    std::printf("\nSeek to the first picture (ms, %zu): p50 %.1f p95 %.1f; the SDK's open to first "
                "frame (%zu): p50 %.1f p95 %.1f;\ntarget: seek p95 at most the SDK's p95 + 200 ms "
                "(%.1f)\n",
                seek.size(), PercentileMs(seek, 0.5), PercentileMs(seek, 0.95), sdk.size(),
                PercentileMs(sdk, 0.5), PercentileMs(sdk, 0.95), PercentileMs(sdk, 0.95) + 200);

    std::vector<double> endToEnd, round, alone;
    size_t listed = 0;
    road.Searches(endToEnd, round, alone, listed);
    // The difference of two medians, since the two lists come from separate rounds and can't be
    // paired. Medians of 90 and 70 ms give a share of 20 ms.
    const double client = PercentileMs(endToEnd, 0.5) - PercentileMs(round, 0.5);
    std::printf("\nA search answering %d recordings (%zu listed), medians of %d: request to records "
                "event %.1f ms, the SDK's round trip\n%.1f ms, the client's share %.1f ms (target "
                "under 50 ms); the reply's handling alone %.1f ms\n",
                kSearchRecords, listed, kSearchRounds, PercentileMs(endToEnd, 0.5),
                PercentileMs(round, 0.5), client, PercentileMs(alone, 0.5));
    std::printf("\nResident memory: %.1f MiB after start, %.1f MiB at the end (target: flat)\n",
                rssStart, ResidentMiB());
    road.Stop();
    return status;
}
