// alarms_bench: the alarm road under load. The devsim program (a process of its own) sends
// 1,000 alarm states a second for a minute ("burst"), spread over the motion, video loss and
// sensor alarms of its recorders; the client logs them in through the device SDK, and the alarm
// engine (with 1,000, then 10,000 rules fed through the trigger store), the real-time alarm list
// (shown) and a bare counting observer hear every state. The super administrator is logged in,
// so every preview, record and e-mail rule sends its notices.
//
// Printed per scenario: states received; the time of the engine's UpdateState, of the list's
// and of the bare counter's, p50/p99/max, side by side; the engine's tick, p50/p99/max; the
// delay of events posted to the GUI thread every 10 ms, p50/p99/max; resident memory at the
// start, middle and end of the burst; the linkage notifier's queue depth every ten seconds (the
// notifier hands out 20 notices a second by design, so the queue grows while notices come
// faster) and the notices delivered.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" alarms_bench [--seconds S] [--rate N]
//                                 [--devices K] [--channels C] [--only RULES]
#include "CSimProcess.h"
#include "CTimedStateObserver.h"

#include "Alarm/CAlarmManager.h"
#include "Alarm/CAlarmServerFactory.h"
#include "Alarm/CAlarmTriggerObserver.h"
#include "Alarm/CAppNetTriggerCtrl.h"
#include "Alarm/CInfoRealOutputViewTopWnd.h"
#include "config/CAppBasicConfig.h"

#include "Almanac.h"
#include "Belfry.h"
#include "CConfigPack.h"
#include "CSingleton.h"
#include "Courier.h"
#include "DatabaseRecords.h"
#include "Garnet.h"
#include "Lexa.h"
#include "NodeConfigStruct.h"
#include "Pylon.h"
#include "Warden.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace CONFIGPACK_STRUCT;
namespace ID = CONFIGPACK_DATA_ITEM_ID;

const unsigned int kClientType = 4609;
const unsigned int kSensors = 4; // the simulator's default
// The schedule and user ids lie far above the recorder blocks, which with 64 recorders end below
// 164000.
const unsigned int kSchedule = 9000001;
const unsigned int kUser = 9000002;
// The targets are only printed beside the figures; missing one changes neither the flow nor the
// exit code.
const double kUpdateTargetMs = 1.0;
const double kTickTargetMs = 20.0;
const double kGuiTargetMs = 50.0;

struct Options
{
    int seconds = 60;
    int rate = 1000;
    int devices = 64;
    int channels = 16;
    // 0 runs both rule counts; otherwise only the scenario with exactly this many rules runs, so a
    // value other than 1000 or 10000 matches none.
    int only = 0;
};

// Each recorder owns a block of 1000 ids: the recorder itself, channels from +1 and sensors from
// +500. For d = 2, channel 3 is 102004 and sensor 1 is 102501. The ranges stay apart for up to 499
// channels per recorder.
unsigned int DeviceID(int d) { return 100000 + static_cast<unsigned int>(d) * 1000; }
unsigned int ChannelID(int d, int c) { return DeviceID(d) + 1 + static_cast<unsigned int>(c); }
unsigned int SensorID(int d, int s) { return DeviceID(d) + 500 + static_cast<unsigned int>(s); }

// The array size is deduced, so a plain pointer does not compile. At most N - 1 bytes are copied
// into the zeroed field, which leaves longer text cut but still terminated.
template <size_t N>
void SetText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// A loopback port from which count ports are free, or 0.
unsigned short FreePorts(int count)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Bases run from 20000 to 49999, which leaves room above for the whole run of ports: 64
        // recorders reach 50062 at most.
        const unsigned short base = static_cast<unsigned short>(20000 + (std::rand() % 30000));
        bool free = true;
        for (int i = 0; i < count && free; ++i) {
            const int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = {};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<unsigned short>(base + i));
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            // A successful bind shows the port is unused. The socket never listens and is closed
            // at once, so the simulator can take the port itself.
            free = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
            close(fd);
        }
        if (free)
            return base;
    }
    // Returned after 50 failed attempts; main treats port 0 as a failed start.
    return 0;
}

// Initialises the stores before any pack reaches them, then loads the nodes, the schedule and the
// user. It has to run before the transport starts, since the recorders' addresses and logins come
// from here.
void LoadWorld(const Options& o, unsigned short port)
{
    GARNET_Initial(kClientType);
    WARDEN_Initial(kClientType);
    SCHE_Initial();
    BELFRY_Initial(kClientType);
    std::list<_ncfg_device_info> devices;
    std::list<_ncfg_device_ch_info> channels;
    std::list<_ncfg_device_sensor_info> sensors;
    std::list<_node_schedule_info> motionSchedules;
    for (int d = 0; d < o.devices; ++d) {
        _ncfg_device_info dev;
        std::memset(&dev, 0, sizeof(dev));
        dev.nodeID = DeviceID(d);
        SetText(dev.name, "recorder " + std::to_string(d + 1));
        SetText(dev.connectIP, "127.0.0.1");
        // Recorder d is reached at the base port plus d, which is why FreePorts looks for
        // consecutive ports.
        dev.port = static_cast<tuint16>(port + d);
        SetText(dev.userName, "admin");
        SetText(dev.password, "123456");
        dev.nodeType = 0x102;
        dev.channelNum = static_cast<tuint16>(o.channels);
        dev.sensorInNum = kSensors;
        devices.push_back(dev);
        for (int c = 0; c < o.channels; ++c) {
            _ncfg_device_ch_info ch;
            std::memset(&ch, 0, sizeof(ch));
            ch.devID = DeviceID(d);
            ch.channelNum = static_cast<tuint64>(c);
            ch.nodeID = ChannelID(d, c);
            SetText(ch.name, "CH" + std::to_string(c + 1));
            channels.push_back(ch);
            // Ties every channel's motion alarms to the one schedule, whose name and time sections
            // follow in a later pack.
            motionSchedules.push_back({ChannelID(d, c), kSchedule});
        }
        for (unsigned int s = 0; s < kSensors; ++s) {
            _ncfg_device_sensor_info sensor;
            std::memset(&sensor, 0, sizeof(sensor));
            sensor.devID = DeviceID(d);
            sensor.sensorInNum = s;
            sensor.nodeID = SensorID(d, static_cast<int>(s));
            SetText(sensor.name, "Sensor" + std::to_string(s + 1));
            sensors.push_back(sensor);
        }
    }
    CConfigPack nodes;
    nodes.AddListItemInfo(devices, ID::NCFG_ITEM_DEVICE_INFO, OPERATOR_ADD, 0);
    nodes.AddListItemInfo(channels, ID::NCFG_ITEM_DEVICE_CH_INFO, OPERATOR_ADD, 0);
    nodes.AddListItemInfo(sensors, ID::NCFG_ITEM_DEVICE_SENSOR_INFO, OPERATOR_ADD, 0);
    nodes.AddListItemInfo(motionSchedules, ID::NCFG_ITEM_MOTION_SCHEDULE, OPERATOR_ADD, 0);
    GARNET_UpdateNodeInfo(&nodes);

    // Motion alarms go through a whole-week schedule.
    _schedule_name name;
    std::memset(&name, 0, sizeof(name));
    name.itemID = kSchedule;
    SetText(name.name, "7X24");
    std::list<_schedule_time_section> week;
    // One section per weekday, 0 to 6. The start stays 0 from the memset and 86400 is the end of
    // the day, so no moment of the week is left out.
    for (tuint64 day = 0; day < 7; ++day) {
        _schedule_time_section s;
        std::memset(&s, 0, sizeof(s));
        s.itemID = kSchedule;
        s.weekDay = day;
        s.endTime = 86400;
        week.push_back(s);
    }
    CConfigPack schedules;
    schedules.AddListItemInfo(std::list<_schedule_name>(1, name), ID::NCFG_ITEM_SCHEDULE_NAME,
                              OPERATOR_ADD, 0);
    schedules.AddListItemInfo(week, ID::NCFG_ITEM_SCHEDULE_TIME_SECTION, OPERATOR_ADD, 0);
    SCHE_UpdateInfo(&schedules);

    _user_info user;
    std::memset(&user, 0, sizeof(user));
    user.userID = kUser;
    SetText(user.name, "root");
    user.userLevel = 5;
    user.type = 1;
    CConfigPack users;
    users.AddListItemInfo(std::list<_user_info>(1, user), ID::NCFG_ITEM_USER_INFO, OPERATOR_ADD,
                          0);
    WARDEN_UpdateNodeInfo(&users);
    // The user is made current only after the user pack has been applied, so the id already has a
    // record behind it.
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(kUser);
}

// count distinct rules over every alarm source: sources in turn, then kinds (preview, record,
// sound, e-mail), then the channel the action names.
std::list<_alarm_trigger_info> Rules(const Options& o, int count)
{
    struct Source
    {
        unsigned int node;
        tuint8 type;
    };
    // Each channel is a source twice (types 1 and 3) and each sensor once (type 2). The defaults
    // give 64 x (16 x 2 + 4) = 2304 sources and 1024 target channels.
    std::vector<Source> sources;
    std::vector<unsigned int> targets;
    for (int d = 0; d < o.devices; ++d) {
        for (int c = 0; c < o.channels; ++c) {
            sources.push_back({ChannelID(d, c), 1});
            sources.push_back({ChannelID(d, c), 3});
            targets.push_back(ChannelID(d, c));
        }
        for (unsigned int s = 0; s < kSensors; ++s)
            sources.push_back({SensorID(d, static_cast<int>(s)), 2});
    }
    const tuint8 kinds[] = {2, 1, 3, 5};
    std::list<_alarm_trigger_info> rules;
    for (int i = 0; i < count; ++i) {
        // The round counts complete passes over the sources. With 2304 sources, 1,000 rules stay
        // in round 0 and share one kind, while 10,000 reach round 4, which returns to the first
        // kind with the second target channel.
        const size_t round = static_cast<size_t>(i) / sources.size();
        _alarm_trigger_info r;
        std::memset(&r, 0, sizeof(r));
        // Ids start at 1 and are unique within a list. Both scenarios reuse them from 1, so one
        // list must be deleted before the next is added.
        r.indexID = 1 + static_cast<tuint64>(i);
        r.nodeID = sources[static_cast<size_t>(i) % sources.size()].node;
        r.alarmType = sources[static_cast<size_t>(i) % sources.size()].type;
        r.triggerType = kinds[round % 4];
        // Kind 3 names no channel and keeps 0; the other kinds move to the next target after every
        // four rounds.
        r.triggerInfo1 = r.triggerType == 3 ? 0 : targets[(round / 4) % targets.size()];
        rules.push_back(r);
    }
    return rules;
}

// The same list serves for adding and later deleting, so a removal names exactly the records that
// were added.
void ApplyRules(const std::list<_alarm_trigger_info>& rules, OPERATOR_TYPE operation)
{
    CConfigPack pack;
    pack.AddListItemInfo(rules, ID::NCFG_ITEM_ALARM_TRIGGER, operation, 0);
    BELFRY_UpdateInfo(&pack);
}

// Takes the sample by value because it sorts it. The index is p times the count, rounded down and
// held at the last element: 5 values at 0.5 give index 2, and 10 values at 0.99 give index 9, the
// largest.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(p * values.size()));
    return values[at];
}

std::string Figures(const std::vector<double>& ms)
{
    char text[160];
    // An empty sample prints zeros; the maximum needs its own guard, since max_element would
    // return the end iterator and must not be dereferenced then.
    std::snprintf(text, sizeof(text), "p50 %8.4f  p99 %8.4f  max %8.3f ms  (%zu)",
                  Percentile(ms, 0.5), Percentile(ms, 0.99),
                  ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()), ms.size());
    return text;
}

std::vector<double> ToMs(const std::vector<std::uint64_t>& ns)
{
    std::vector<double> ms;
    ms.reserve(ns.size());
    for (std::uint64_t v : ns)
        ms.push_back(v / 1e6);
    return ms;
}

// The second field of statm is the resident size in pages, so 25,600 pages of 4096 bytes are 100
// MiB. A file that cannot be opened or parsed gives 0.
double ResidentMiB()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class CNoticeCounter : public CAlarmTriggerObserver
{
public:
    void Update(_net_alarm_state_info, unsigned int, unsigned int, unsigned int,
                signed char) override
    {
        ++notices;
    }
    // Atomic because main reads it while the notifier is running.
    std::atomic<long> notices{0};
};

// Events posted to the GUI thread every 10 ms from a thread of its own, with their delay.
class CGuiProbe
{
public:
    void Start()
    {
        // Set before the thread exists; otherwise its loop could see false and end at once.
        m_bRunning = true;
        m_Thread = std::thread([this] {
            while (m_bRunning) {
                const Clock::time_point posted = Clock::now();
                // The queued call runs on the thread of the application object, so the delay
                // covers the whole wait behind other GUI work. It captures this, so the probe must
                // outlive each posted call.
                QMetaObject::invokeMethod(
                    qApp,
                    [this, posted] {
                        std::lock_guard<std::mutex> guard(m_Lock);
                        m_Delays.push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - posted)
                                .count());
                    },
                    Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    std::vector<double> Stop()
    {
        m_bRunning = false;
        if (m_Thread.joinable())
            m_Thread.join();
        // The thread has ended, but its last calls may still be queued. Running them here, on the
        // GUI thread, adds their delays to the result and leaves none behind to touch a destroyed
        // probe.
        QCoreApplication::processEvents();
        std::lock_guard<std::mutex> guard(m_Lock);
        std::vector<double> out;
        out.swap(m_Delays);
        return out;
    }

private:
    std::atomic<bool> m_bRunning{false};
    std::thread m_Thread;
    std::mutex m_Lock;
    std::vector<double> m_Delays;
};

// Options come in pairs, so a complete command line has an odd argc. Zero, negative and
// non-numeric values are refused alike, since atoi gives 0 for text.
bool ParseOptions(int argc, char** argv, Options& o)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const int value = std::atoi(argv[i + 1]);
        if (value <= 0)
            return false;
        if (option == "--seconds")
            o.seconds = value;
        else if (option == "--rate")
            o.rate = value;
        else if (option == "--devices")
            o.devices = value;
        else if (option == "--channels")
            o.channels = value;
        else if (option == "--only")
            o.only = value;
        else
            return false;
    }
    return argc % 2 == 1;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: alarms_bench [--seconds S] [--rate N] [--devices K] "
                             "[--channels C] [--only RULES]\n");
        return 2;
    }
    QApplication app(argc, argv);
    const std::string appDir = QV_APP_DIR;
    LANGUAGE_SRC_Initial(appDir.c_str(), 1033);

    // One port per recorder, all in a row, because the simulator is given only the first port and
    // the number of devices.
    const unsigned short port = FreePorts(o.devices);
    CSimProcess sim;
    if (port == 0 ||
        !sim.Launch(appDir + "/devsim",
                    {"--port", std::to_string(port), "--devices", std::to_string(o.devices),
                     "--channels", std::to_string(o.channels)})) {
        std::fprintf(stderr, "alarms_bench: the simulator did not start\n");
        return 1;
    }
    std::string line;
    // The simulator prints one line for each device; reading them all first keeps the client from
    // connecting before the listing is complete.
    for (int d = 0; d < o.devices; ++d) {
        if (!sim.ReadLine(line, 30000)) {
            std::fprintf(stderr, "alarms_bench: the simulator did not list its devices\n");
            return 1;
        }
    }
    LoadWorld(o, port);
    PYLON_Initial(kClientType, "", 0, 0);
    PYLON_Start();
    const Clock::time_point connecting = Clock::now();
    // The index advances only when a recorder is connected. The 120 seconds are one limit for the
    // whole set, not for each recorder, because the starting time is not renewed.
    for (int d = 0; d < o.devices;) {
        if (COURIER_GetConnectState(DeviceID(d)) != 0) {
            ++d;
            continue;
        }
        if (Clock::now() - connecting > std::chrono::seconds(120)) {
            std::fprintf(stderr, "alarms_bench: recorder %d did not log in\n", d + 1);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    CAppNetTriggerCtrl* notifier = CAppNetTriggerCtrl::GetInstance();
    CNoticeCounter delivered;
    // Added before the notifier starts, so that no delivered notice escapes the count.
    notifier->AddObserver(&delivered);
    notifier->Start();
    CAlarmServerFactory factory;
    CAlarmManager* engine = CAlarmManager::GetInstance();
    engine->Initial(&factory);
    // Must precede the first ApplyRules: the rules go into the trigger store, and this
    // registration is how the engine hears of them.
    BELFRY_AddTriggerUpdateObserver(engine);
    CInfoRealOutputViewTopWnd list; // registers itself with the transport
    list.resize(1200, 240);
    list.show();
    // The transport is given the wrapper, which passes each state on to the engine. The bare
    // observer's call count also serves as the number of states received.
    CTimedStateObserver timedEngine(engine), bare(nullptr);
    COURIER_AddAlarmStateObserver(&timedEngine);
    COURIER_AddAlarmStateObserver(&bare);

    // Guards the tick list and its switch, which both the engine's sleep callback and main use;
    // the wake time is left outside, as only the callback touches it from here on.
    std::mutex tickLock;
    std::vector<double> ticks;
    Clock::time_point woke = Clock::now();
    bool collectTicks = false;
    // The engine calls this between ticks, so the time from the last wake to this call is one
    // tick's work: awake at 100 ms and back at 103 ms records 3 ms. It captures main's locals by
    // reference, so the engine must be stopped before main returns.
    engine->SetSleep([&](unsigned long ms) {
        const Clock::time_point now = Clock::now();
        {
            std::lock_guard<std::mutex> guard(tickLock);
            if (collectTicks)
                ticks.push_back(std::chrono::duration<double, std::milli>(now - woke).count());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        woke = Clock::now();
    });

    std::printf("alarms_bench: %d recorders x %d channels and %u sensors, %d alarm states a "
                "second for %d s; list shown (%s)\n",
                o.devices, o.channels, kSensors, o.rate, o.seconds,
                qPrintable(QGuiApplication::platformName()));
    for (int count : {1000, 10000}) {
        if (o.only != 0 && o.only != count)
            continue;
        const std::list<_alarm_trigger_info> rules = Rules(o, count);
        ApplyRules(rules, OPERATOR_ADD);
        engine->StartupAlarmProc();
        // Both counters run on across scenarios, so each scenario reports the difference from
        // these starting values.
        const long noticesBefore = delivered.notices;
        const std::uint64_t statesBefore = bare.Calls();

        // Collecting is switched on only around the burst, which keeps durations from setup and
        // teardown out of the percentiles.
        timedEngine.Collect(true);
        bare.Collect(true);
        {
            std::lock_guard<std::mutex> guard(tickLock);
            collectTicks = true;
        }
        CGuiProbe probe;
        probe.Start();
        const double rssStart = ResidentMiB();
        std::vector<double> rss{rssStart};
        std::vector<size_t> depth;
        sim.Send("burst " + std::to_string(o.rate) + " " + std::to_string(o.seconds));
        const Clock::time_point start = Clock::now();
        // The GUI thread runs its own event loop meanwhile; a timer watches the simulator's
        // answers and takes the samples.
        QEventLoop loop;
        QTimer watch;
        int sample = 0;
        // Runs on the GUI thread every 50 ms. The sample counter makes each ten-second mark count
        // once: with sample at 0, the first firing at 10 s or later takes one and moves the next
        // mark to 20 s.
        QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
            const int elapsed = static_cast<int>(
                std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start).count());
            if (elapsed >= (sample + 1) * 10) {
                ++sample;
                depth.push_back(notifier->GetQueueSize());
                rss.push_back(ResidentMiB());
            }
            // Reads at most one line per firing and looks for the prefix at position 0. If the
            // answer never comes, the scenario ends about a minute after the planned span instead
            // of hanging.
            if ((sim.ReadLine(line, 0) && line.rfind("burst done", 0) == 0) ||
                elapsed > o.seconds + 60)
                loop.quit();
        });
        watch.start(50);
        loop.exec();
        // Stopped before the loop is used again, or the timeout branch could end the short wait
        // below early.
        watch.stop();
        // The last states reach the list at its next tick.
        QTimer::singleShot(700, &loop, &QEventLoop::quit);
        loop.exec();
        // Includes the extra 700 ms, so the printed rates come out slightly low: 60,000 states
        // over 60.7 s show as 988 a second.
        const double seconds =
            std::chrono::duration<double>(Clock::now() - start).count();
        // Stopped before the figures are formatted and printed, so that this blocking work on the
        // GUI thread does not appear as event delay.
        const std::vector<double> gui = probe.Stop();
        timedEngine.Collect(false);
        bare.Collect(false);
        {
            std::lock_guard<std::mutex> guard(tickLock);
            collectTicks = false;
        }
        rss.push_back(ResidentMiB());
        std::vector<double> tickMs;
        {
            std::lock_guard<std::mutex> guard(tickLock);
            // Swapping under the lock empties the shared list for the next scenario while the
            // engine is still running and may call the sleep callback.
            tickMs.swap(ticks);
        }
        const std::vector<double> engineMs = ToMs(timedEngine.Take());
        const std::vector<double> bareMs = ToMs(bare.Take());

        // The alarm count is read here because the engine is stopped and its rules are deleted
        // further down.
        std::printf("\n%d rules (%zu alarms held)\n", count, engine->GetAlarmCount());
        std::printf("  states received        %llu in %.1f s (%.0f a second)\n",
                    static_cast<unsigned long long>(bare.Calls() - statesBefore), seconds,
                    (bare.Calls() - statesBefore) / seconds);
        std::printf("  UpdateState, engine    %s   target p99 < %.1f ms\n",
                    Figures(engineMs).c_str(), kUpdateTargetMs);
        std::printf("  UpdateState, bare      %s   (reference: a counting observer)\n",
                    Figures(bareMs).c_str());
        std::printf("  engine tick            %s   target p99 < %.0f ms\n",
                    Figures(tickMs).c_str(), kTickTargetMs);
        std::printf("  GUI event delay        %s   target p99 < %.0f ms\n",
                    Figures(gui).c_str(), kGuiTargetMs);
        // Found by object name; without such a table the row count prints as -1.
        const QTreeWidget* table = list.findChild<QTreeWidget*>(QStringLiteral("alarmListTable"));
        std::printf("  list rows              %d, history %zu\n",
                    table ? table->topLevelItemCount() : -1, list.GetHistory().size());
        std::printf("  resident memory MiB   ");
        for (double m : rss)
            std::printf(" %.1f", m);
        std::printf("  (start, every 10 s, end)\n");
        std::printf("  notifier queue depth  ");
        for (size_t d : depth)
            std::printf(" %zu", d);
        std::printf("  (every 10 s); %ld notices delivered, %.1f a second\n",
                    delivered.notices - noticesBefore,
                    (delivered.notices - noticesBefore) / seconds);
        std::fflush(stdout);

        engine->StopAlarmProc();
        ApplyRules(rules, OPERATOR_DELETE);
        // The queue fills faster than the notifier empties it, so a backlog is left. With the
        // notifier stopped, it is drained by hand until nothing remains; the next scenario reads
        // its starting notice count afterwards, so these notices do not enter its figures.
        notifier->Stop();
        while (notifier->DeliverOne()) {
        }
        notifier->Start();
    }

    // The transport holds the addresses of these two local observers, so they are removed before
    // main's locals go away, and before the engine behind the wrapper is released.
    COURIER_DelAlarmStateObserver(&bare);
    COURIER_DelAlarmStateObserver(&timedEngine);
    BELFRY_DelTriggerUpdateObserver(engine);
    engine->StopAlarmProc();
    engine->RemoveAll();
    engine->Quit();
    // The engine pointer must not be used after this.
    CAlarmManager::ReleaseInstance();
    notifier->Stop();
    // Removed once the notifier has stopped and while the counter still exists.
    notifier->DeleteObserver(&delivered);
    PYLON_Stop();
    PYLON_Quit();
    return 0;
}
