// The LAN search dialog in one network namespace finds the devices that answer the search
// groups in the other: the recorder is listed and can be chosen, the mobile DVR never is, and
// the recorder's row goes when it stops answering.
#include "NetnsHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using netns::CChild;

const char SEARCHER[] = QV_TEST_BINARY_DIR "/tests/bin/device_search_probe";
const char RESPONDER[] = QV_TEST_BINARY_DIR "/tests/bin/sonde_probe";

class DeviceSearchNetnsTest : public netns::NetnsPairTest
{
protected:
    void SetUp() override
    {
        netns::NetnsPairTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_EQ(0, access(SEARCHER, X_OK)) << SEARCHER;
        ASSERT_EQ(0, access(RESPONDER, X_OK)) << RESPONDER;
    }

    // A device answering the search: kind 0 recorder, 4 mobile DVR.
    void StartResponder(CChild& child, const std::string& mac, const std::string& kind,
                        const std::string& port)
    {
        ASSERT_TRUE(child.Start(InNamespace(m_responderNs,
                                            {RESPONDER, "respond", mac, "10.77.0.2",
                                             "255.255.255.0", "10.77.0.254", "10.77.0.53",
                                             "10.77.0.54", kind, port, "01020305", "eth0"}),
                                false));
        ASSERT_TRUE(child.WaitForLine(false, "ready"));
    }
};

TEST_F(DeviceSearchNetnsTest, TheDialogListsARecorderAnsweringTheSearchAndHandsItOut)
{
    CChild recorder, mobile, dialog;
    StartResponder(recorder, "02:00:5e:10:00:2a", "0", "6036");
    StartResponder(mobile, "02:00:5e:10:00:2b", "4", "7000");
    ASSERT_TRUE(dialog.Start(InNamespace(m_searcherNs, {SEARCHER}), false));
    ASSERT_TRUE(dialog.WaitForLine(false, "ready"));

    std::string line;
    ASSERT_TRUE(dialog.WaitForLine(false, "notice 1 02:00:5e:10:00:2a ", &line));
    EXPECT_NE(std::string::npos, line.find(" 258 "));
    EXPECT_NE(std::string::npos, line.find("10.77.0.2 6036 02:00:5e:10:00:2a"));
    ASSERT_TRUE(dialog.WaitForLine(false, "notice 1 02:00:5e:10:00:2b 260 ", &line));
    EXPECT_EQ(std::string::npos, line.find("02:00:5e:10:00:2b", line.find("rows=")));
    EXPECT_NE(std::string::npos, line.find("rows=10.77.0.2 6036 02:00:5e:10:00:2a"));

    ASSERT_TRUE(dialog.WriteLine("pick"));
    ASSERT_TRUE(dialog.WaitForLine(false, "chosen ", &line));
    EXPECT_EQ("chosen 10.77.0.2 6036 258 02:00:5e:10:00:2a result=1", line);

    // The recorder stops answering: its row goes within three search cycles.
    recorder.CloseInput();
    EXPECT_EQ(0, recorder.Wait());
    ASSERT_TRUE(dialog.WaitForLine(false, "notice 2 02:00:5e:10:00:2a ", &line)) << [&] {
        std::string all;
        for (const std::string& l : dialog.Lines())
            all += l + "\n";
        return all;
    }();
    EXPECT_EQ("rows=", line.substr(line.find("rows=")));

    dialog.CloseInput();
    EXPECT_EQ(0, dialog.Wait());
    mobile.CloseInput();
    EXPECT_EQ(0, mobile.Wait());
}

} // namespace
