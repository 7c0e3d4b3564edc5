// What the benches that play video into windows share: the measured span from the command line,
// the platform their windows use, and running the event loop while they play.
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace bench {

// --seconds S and --warmup W, each optional (seconds and warmup keep what they hold); false,
// with the usage printed, when a value is out of range.
inline bool ReadSpan(int argc, char** argv, double& seconds, double& warmup)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--warmup"))
            warmup = std::atof(argv[i + 1]);
    }
    if (seconds <= 0 || warmup < 0) {
        std::fprintf(stderr, "usage: %s [--seconds S] [--warmup W]\n", argv[0]);
        return false;
    }
    return true;
}

// Native X11 windows when DISPLAY is set, else offscreen ones (played, not drawn); the process
// runs in UTC, as the simulator's days of recordings are given. True for X11. Before the
// application object is made.
inline bool ChoosePlatform()
{
    const char* display = std::getenv("DISPLAY");
    const bool x11 = display && *display;
    qputenv("QT_QPA_PLATFORM", x11 ? "xcb" : "offscreen");
    setenv("TZ", "UTC", 1);
    return x11;
}

// Runs the event loop for the time given, sleeping between events (the bench shares its cores
// with the players' threads).
inline void Run(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the condition holds, checked every 5 ms; false after the limit.
inline bool RunUntil(const std::function<bool()>& condition, int limitMs)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        Run(5);
    }
    return true;
}

} // namespace bench
