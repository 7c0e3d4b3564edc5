/*
 * Captures stdout around logger calls and checks what reaches it: the caller's text must end the
 * output unchanged, after a prefix that holds the file name and line number. The second test runs
 * a clock-mode timer under the same capture and counts its error lines.
 */
#include "CDebugLog.h"
#include "CDelayTimer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // The search goes on one character after the last match, so overlapping matches count too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

// Texts often carry device names and replies; a directive in them must print as it stands.
TEST(DebugLog, CallerTextIsNeverUsedAsAFormat)
{
    const char* texts[] = {
        "plain line\n",
        "100%s done %d %x\n",
        "%n%n%n crash if used as a format\n",
        "%%literal percent%%",
        "",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        for (int severity = 0; severity < 2; ++severity) {
            testing::internal::CaptureStdout();
            if (severity)
                CDebugLog::AbnormalLog(text, "/src/dir/Caller.cpp", 42);
            else
                CDebugLog::NormalLog(text, "/src/dir/Caller.cpp", 42);
            const std::string out = testing::internal::GetCapturedStdout();
            // Must be fatal: with a shorter output the subtraction below would wrap around and
            // substr would throw.
            ASSERT_GE(out.size(), std::string(text).size());
            EXPECT_EQ(out.substr(out.size() - std::string(text).size()), text);
            EXPECT_NE(out.find("Caller.cpp"), std::string::npos);
            EXPECT_NE(out.find("42"), std::string::npos);
        }
    }
    // Null text and file must not reach a %s, which glibc prints as "(null)".
    testing::internal::CaptureStdout();
    CDebugLog::NormalLog(nullptr, nullptr, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("(null)"), std::string::npos);
}

TEST(DebugLog, ClockTimerReportsEachTimeBeforeItsStart)
{
    CDelayTimer timer;
    timer.StartTiming(0);
    const _file_time t0 = 130000000000000000ULL;
    unsigned long long us = 0;
    testing::internal::CaptureStdout();
    timer.Timekeeper(t0, us);
    timer.Timekeeper(t0 + 10, us);
    // Both t0 - 1 and t0 - 2 lie before the start taken from the first call, which gives two
    // messages; t0 + 10 gives none.
    timer.Timekeeper(t0 - 1, us);
    timer.Timekeeper(t0 - 2, us);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(Count(out, "设备时间错误 !"), 2u) << out;
    EXPECT_EQ(unsigned(TIMER_RUNNING), timer.GetCurStatus());
}
