// The LAN search dialog in one network namespace finds the devices that answer the search
// groups in the other: the recorder is listed and can be chosen, the mobile DVR never is, and
// the recorder's row goes when it stops answering.
#include "NetnsHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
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

    // The two answers come in either order; the row list after both holds only the recorder.
    const auto noticeIndex = [&](const std::string& part) -> int {
        for (;;) {
            const std::vector<std::string>& lines = dialog.Lines();
            for (std::size_t i = 0; i < lines.size(); ++i)
                if (lines[i].find(part) != std::string::npos)
                    return static_cast<int>(i);
            if (!dialog.WaitForLine(false, part))
                return -1;
        }
    };
    const int recorderAt = noticeIndex("notice 1 02:00:5e:10:00:2a ");
    const int mobileAt = noticeIndex("notice 1 02:00:5e:10:00:2b 260 ");
    ASSERT_GE(recorderAt, 0);
    ASSERT_GE(mobileAt, 0);
    const std::string recorderLine = dialog.Lines()[recorderAt];
    EXPECT_NE(std::string::npos, recorderLine.find(" 258 "));
    EXPECT_NE(std::string::npos, recorderLine.find("10.77.0.2 6036 02:00:5e:10:00:2a"));
    const std::string last = dialog.Lines()[std::max(recorderAt, mobileAt)];
    const std::string rows = last.substr(last.find("rows="));
    EXPECT_EQ(std::string::npos, rows.find("02:00:5e:10:00:2b"));
    EXPECT_NE(std::string::npos, rows.find("rows=10.77.0.2 6036 02:00:5e:10:00:2a"));

    std::string line;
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
