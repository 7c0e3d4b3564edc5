// playback_view_bench: the playback page's time scale with 25 rows.
// 1. A full repaint (grab of the whole scale) with 1,000 recordings a row, median of the
//    rounds, beside the same scale without recordings; target 16 ms.
// 2. Two seconds of 25 playing windows: every 40 ms each row follows its frame time (625 updates
//    a second), while a probe posted every 5 ms measures the GUI thread's event latency. Printed:
//    the share of the GUI thread the updates and their repaints take and the latency p99, beside
//    the same run with following off; targets under 10 % and under 20 ms.
// Usage: playback_view_bench [rounds]; without a display it runs offscreen.
#include "playback/PlaybackTimeSlider.h"

#include "BenchStats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using bench::Median;
using bench::Ms;

const int kRows = 25;
const int kEvents = 1000;
const int kRunMs = 2000;

QList<MV_INTERACTION_DEF::_event_info> Day(int row)
{
    QList<MV_INTERACTION_DEF::_event_info> events;
    const int step = 86400 / kEvents;
    for (int i = 0; i < kEvents; ++i) {
        MV_INTERACTION_DEF::_event_info e;
        e.nStartTime = i * step + row % 7;
        e.nEndTime = e.nStartTime + step * 2 / 3;
        e.dwRecordType = 1u << (i % 4);
        events.append(e);
    }
    return events;
}

void Fill(PlaybackTimeSlider& scale, bool withEvents)
{
    scale.resetByCount(kRows, false);
    for (int row = 0; row < kRows; ++row) {
        scale.SetEventDate(row, QDate::currentDate());
        if (withEvents)
            scale.resetChannelEvent(row, Day(row));
    }
}

double Repaint(PlaybackTimeSlider& scale, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i)
        times.push_back(Ms([&] { scale.grab(); }));
    return Median(times);
}

struct Run
{
    double busyShare = 0; // of the GUI thread, percent
    double p99 = 0;       // ms
};

// Two seconds of frame times (or of nothing) with a latency probe beside them.
Run Follow(PlaybackTimeSlider& scale, bool follow)
{
    std::vector<double> latencies;
    double busy = 0;
    unsigned int second = 3600;
    QTimer frames;
    frames.setInterval(40);
    QObject::connect(&frames, &QTimer::timeout, [&] {
        if (!follow)
            return;
        busy += Ms([&] {
            for (int row = 0; row < kRows; ++row)
                scale.UpdateCurrentTimeByFrame(row, second);
            // The repaints the updates asked for, counted with them.
            QApplication::sendPostedEvents(nullptr, 0);
            scale.repaint();
        });
        ++second;
    });
    QTimer probe;
    probe.setInterval(5);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        QElapsedTimer posted;
        posted.start();
        QTimer::singleShot(0, [&latencies, posted] {
            latencies.push_back(static_cast<double>(posted.nsecsElapsed()) / 1e6);
        });
    });
    QElapsedTimer run;
    run.start();
    frames.start();
    probe.start();
    while (run.elapsed() < kRunMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    frames.stop();
    probe.stop();
    QApplication::processEvents();
    Run result;
    result.busyShare = busy * 100.0 / static_cast<double>(run.elapsed());
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty())
        result.p99 = latencies[latencies.size() * 99 / 100];
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    PlaybackTimeSlider full;
    full.resize(1400, 900);
    full.show();
    Fill(full, true);
    PlaybackTimeSlider empty;
    empty.resize(1400, 900);
    empty.show();
    Fill(empty, false);
    QApplication::processEvents();

    const double fullMs = Repaint(full, rounds);
    const double emptyMs = Repaint(empty, rounds);
    std::printf("full repaint, %d rows x %d recordings: %8.2f ms   empty scale: %8.2f ms   target < 16 ms\n",
                kRows, kEvents, fullMs, emptyMs);

    const Run on = Follow(full, true);
    const Run off = Follow(full, false);
    std::printf("frame times of %d windows (625/s): GUI thread %5.1f %%, event latency p99 %6.2f ms\n",
                kRows, on.busyShare, on.p99);
    std::printf("  following off:                   GUI thread %5.1f %%, event latency p99 %6.2f ms"
                "   targets < 10 %%, < 20 ms\n",
                off.busyShare, off.p99);
    return 0;
}
