// libavcodec's own messages: they reach the program's debug log, at most ten a second, with
// the count of those held back; informational ones stay out.
#include "CAvLogBridge.h"
#include "CAvLogRate.h"

extern "C" {
#include <libavutil/log.h>
}

#include <gtest/gtest.h>

#include <sstream>
#include <string>

TEST(AvLogRate, TenLinesASecondAndTheHeldBackCountWithTheNext)
{
    CAvLogRate rate;
    const struct {
        long long at;
        bool admitted;
        unsigned long heldBack; // when admitted
    } steps[] = {
        {0, true, 0}, {1, true, 0}, {2, true, 0}, {3, true, 0}, {4, true, 0},
        {5, true, 0}, {6, true, 0}, {7, true, 0}, {8, true, 0}, {9, true, 0},
        {10, false, 0}, {500, false, 0}, {999, false, 0},   // the eleventh and on in the second
        {1000, true, 3},                                    // a new second says what was held
        {1001, true, 0},
        {5000, true, 0},                                    // a quiet spell starts afresh
        {4000, true, 0},                                    // a clock that went back does too
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        unsigned long heldBack = 12345;
        EXPECT_EQ(step.admitted, rate.Admit(step.at, heldBack));
        if (step.admitted) {
            EXPECT_EQ(step.heldBack, heldBack);
        }
    }
}

TEST(AvLogBridge, DecoderComplaintsReachTheLogAtABoundedRate)
{
    CAvLogBridge::Install();
    testing::internal::CaptureStdout();
    av_log(nullptr, AV_LOG_INFO, "an informational line\n");
    for (int i = 0; i < 2000; ++i)
        av_log(nullptr, AV_LOG_ERROR, "Could not find ref with POC %d\n", i);
    const std::string out = testing::internal::GetCapturedStdout();
    int lines = 0;
    std::istringstream text(out);
    for (std::string line; std::getline(text, line);)
        lines += line.find("Could not find ref with POC") != std::string::npos;
    EXPECT_NE(std::string::npos, out.find("libavcodec: Could not find ref with POC 0"));
    EXPECT_EQ(std::string::npos, out.find("informational"));
    // Two thousand complaints in far less than the ten seconds it would take to let them all
    // out (the bound holds on any machine that does not stop for minutes).
    EXPECT_GE(lines, 1);
    EXPECT_LT(lines, 200);
}
