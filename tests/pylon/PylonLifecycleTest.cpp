// Lifecycle of the SDK and the exports of the shared library.
#include "Pylon.h"
#include "PylonTestSupport.h"

#include "Garnet.h"
#include "ObelDVR.h"
#include "ObelIPC.h"
#include "ObelTarn.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// True means all three family libraries run; false means only that at least one of them does not.
bool FamiliesStarted()
{
    return NET_DEV_DVRSDK_IsStarted() && NET_DEV_IPCSDK_IsStarted() && NET_DEV_TARNSDK_IsStarted();
}

// Runs with no PYLON_Initial before it, so each call must report false and leave the family
// libraries down. It relies on earlier tests in the same process having quit the SDK.
TEST(PylonLifecycle, CallsOutOfOrderDoNothing)
{
    EXPECT_FALSE(PYLON_Start());
    EXPECT_FALSE(PYLON_Stop());
    EXPECT_FALSE(PYLON_Quit());
    EXPECT_FALSE(FamiliesStarted());
}

TEST(PylonLifecycle, SecondInitialKeepsTheRunningLibrary)
{
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    // Checked before PYLON_Start: it is Initial that brings the family libraries up, while Start
    // only moves the SDK itself to started.
    EXPECT_TRUE(FamiliesStarted());
    ASSERT_TRUE(PYLON_Start());
    // A repeated Initial also returns true, so its result does not tell a caller whether it set
    // anything up.
    EXPECT_TRUE(PYLON_Initial(4609, "", 0, 0));
    // Still started: a second Initial would have cleared the started flag.
    EXPECT_TRUE(PYLON_Stop());
    // The Stop above used up the started state, so a second one has nothing to end and reports
    // false.
    EXPECT_FALSE(PYLON_Stop());
    EXPECT_TRUE(PYLON_Quit());
    EXPECT_FALSE(FamiliesStarted());
    // Quit leads back to the state before Initial, where Start is refused again.
    EXPECT_FALSE(PYLON_Start());
    // The node manager is shut down by its own call and after the SDK, the order
    // CSdkTest::TearDown keeps too.
    GARNET_Quit();
}

TEST(PylonLifecycle, QuitWhileStartedStopsFirst)
{
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    ASSERT_TRUE(PYLON_Start());
    EXPECT_TRUE(PYLON_Quit());
    // False here shows that Quit, called without a Stop, left no started state behind.
    EXPECT_FALSE(PYLON_Stop());
    GARNET_Quit();
}

// No node 12345 was ever added, so there is no connection to carry the data. A filled block and an
// empty null one are both refused, and the connect count of the unknown node reads as 0.
TEST(PylonLifecycle, TalkDataNeedsAConnection)
{
    ASSERT_TRUE(PYLON_Initial(4609, "", 0, 0));
    const char block[4] = {1, 2, 3, 4};
    EXPECT_FALSE(PYLON_SendTalkStreamData(12345, block, sizeof(block)));
    EXPECT_FALSE(PYLON_SendTalkStreamData(12345, nullptr, 0));
    EXPECT_EQ(0, PYLON_GetNodeConnectTimes(12345));
    EXPECT_TRUE(PYLON_Quit());
    GARNET_Quit();
}

// The shared library exports exactly the PYLON_ functions (overloads counted) and nothing else.
TEST(PylonExports, SharedLibraryExportsTheInterfaceOnly)
{
    // The -D option reads the dynamic symbol table, --defined-only drops what the library merely
    // imports, and -C demangles the names so that overloads show their argument lists.
    const std::string command =
        std::string("nm -D --defined-only -C ") + QV_APP_DIR + "/libpylon.so";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::map<std::string, int> exported;
    std::string others;
    char line[1024];
    while (std::fgets(line, sizeof(line), pipe)) {
        std::string text(line);
        // "<address> <type> <name>(<arguments>)"
        const size_t nameAt = text.find(' ', text.find(' ') + 1);
        // A line without two spaces is skipped. With no space at all the inner find gives npos,
        // npos + 1 wraps to 0, and the outer find fails again from the start.
        if (nameAt == std::string::npos)
            continue;
        std::string name = text.substr(nameAt + 1);
        // Cutting at the parenthesis folds overloads into one name, so two PYLON_PTZMove lines
        // with different arguments raise the same counter to 2. A symbol without arguments has no
        // parenthesis and keeps its line end, which the loop below strips.
        name = name.substr(0, name.find('('));
        while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
            name.pop_back();
        // A prefix test on PYLON without the underscore, because PYLONRecDataBackupStop has none.
        // The _init and _fini symbols come from the toolchain and are let through.
        if (name.rfind("PYLON", 0) == 0)
            ++exported[name];
        else if (!name.empty() && name != "_init" && name != "_fini")
            others += name + "\n";
    }
    // The exit status is checked first, so a failed nm run shows up here and not as a long list of
    // missing names.
    ASSERT_EQ(0, pclose(pipe));
    EXPECT_EQ("", others);

    // The number is the count of overloads: 2 for PYLON_RequestDeviceDiskInfo, which has a
    // blocking form and one with an observer.
    const std::map<std::string, int> expected = {
        {"PYLON_Initial", 1}, {"PYLON_Start", 1}, {"PYLON_Stop", 1}, {"PYLON_Quit", 1},
        {"PYLON_GetLastError", 1}, {"PYLON_Run", 1}, {"PYLON_AddWaitForResultObserver", 1},
        {"PYLON_DeleteWaitForResultObserver", 1}, {"PYLON_SendTalkStreamData", 1},
        {"PYLON_GetNodeConnectTimes", 1}, {"PYLON_StartAutoReport", 1},
        {"PYLON_StopAutoReport", 1}, {"PYLON_AddAutoReportFirstConnectObserver", 1},
        {"PYLON_DeleteAutoReportFirstConnectObserver", 1}, {"PYLON_AddLiveStreamObserver", 1},
        {"PYLON_DelLiveStreamObserver", 1}, {"PYLON_AddPlaybackStreamObserver", 1},
        {"PYLON_DelPlaybackStreamObserver", 1}, {"PYLON_AddTalkbackStreamObserver", 1},
        {"PYLON_DelTalkbackStreamObserver", 1}, {"PYLON_AddChannelNameChangeObserver", 1},
        {"PYLON_DelChannelNameChangeObserver", 1}, {"PYLON_AddChannelStreamChangeObserver", 1},
        {"PYLON_DelChannelStreamChangeObserver", 1}, {"PYLON_TestLoginDev", 2},
        {"PYLON_RequestDeviceDiskInfo", 2}, {"PYLON_RequestDeviceLog", 2},
        {"PYLON_SetDevAlarmOut", 1}, {"PYLON_PTZMove", 2}, {"PYLON_PTZControl", 2},
        {"PYLON_PTZGetPresetInfo", 2}, {"PYLON_PTZGetCruiseInfo", 2},
        {"PYLON_RequestDeviceCfg", 2}, {"PYLON_RequestSaveDeviceCfg", 2},
        {"PYLON_RequestRebootDevice", 2}, {"PYLON_RequestDeviceRestoreDefault", 2},
        {"PYLON_SetChannelColor", 1}, {"PYLON_SetDevTime", 1}, {"PYLON_PlaybackRequestEvent", 2},
        {"PYLON_RequestOpenLiveStream", 1}, {"PYLON_RequestOpenTalkStream", 1},
        {"PYLON_RequestOpenBroadcastStream", 1}, {"PYLON_RequestCloseLiveStream", 1},
        {"PYLON_RequestCloseTalkStream", 1}, {"PYLON_RequestCloseBroadcastStream", 1},
        {"PYLON_PlaybackControlPlay", 2}, {"PYLON_PlaybackControlPlayMultiCh", 2},
        {"PYLON_PlaybackControlStop", 1}, {"PYLON_PlaybackControlPause", 1},
        {"PYLON_PlaybackControlResume", 1}, {"PYLON_PlaybackControlSendFrameIndex", 1},
        {"PYLON_OpenOnlyKeyFrame", 1}, {"PYLON_CloseOnlyKeyFrame", 1},
        {"PYLON_RecDataBackupStart", 2}, {"PYLONRecDataBackupStop", 1},
        {"PYLON_SetConnectionLimits", 1}, // the program's connection limit settings
        {"PYLON_SetPeriods", 1}, // test hook for the thread periods
    };
    // Map equality works both ways: a lost name, a new name and a changed overload count each
    // fail, so a new export needs its entry above.
    EXPECT_EQ(expected, exported);
}

} // namespace
