// When each window showed each picture: (window, frame time, instant on the steady clock), noted
// from the players' display callbacks on their clock threads, and the skew between windows
// worked out from it afterwards.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <vector>

class CShownFrames
{
public:
    typedef std::chrono::steady_clock Clock;

    struct Shown {
        int window;
        std::int64_t frameMs;  // the picture's record time, ms
        Clock::time_point at;  // when it was shown
    };

    // Any thread; kept only while collecting.
    void Note(int window, std::uint64_t fileTime100ns);
    void Collect(bool on);
    void Clear();
    // The latest frame time the window showed, ms; -1 before its first picture.
    std::int64_t Latest(int window);
    std::vector<Shown> Take();

    // Per picture that all windows 0 .. windows-1 showed: the spread of the instants they showed
    // it (last minus first), ms.
    static std::vector<double> InstantSpreads(const std::vector<Shown>& shown, int windows);
    // Every step ms of the span: the spread of the frame times on screen at that moment
    // (largest minus smallest), ms, once every window shows a picture.
    static std::vector<double> OnScreenSpreads(const std::vector<Shown>& shown, int windows,
                                               double stepMs);

private:
    std::mutex m_lock;
    bool m_bCollect = false;
    std::vector<Shown> m_shown;
    std::vector<std::int64_t> m_latest;
};
