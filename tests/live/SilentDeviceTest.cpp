// A device that keeps its connection and answers nothing (PTZ commands, the opening of a talk)
// and one that reads logins without answering: everything the window asks of them goes out and
// returns at once, and the GUI thread serves its events while every answer is still awaited.
#include "LiveWindowTestSupport.h"

#include "CAppPTZCtrl.h"
#include "CSimDevice.h"
#include "TalkbackDlg.h"

#include "Pylon.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using namespace live_test;

namespace {

class CLoginAnswer : public CWaitObserver
{
public:
    void OnWaitForResult(unsigned int, unsigned int, signed char, CBufferData*, void*) override
    {
        answered = true;
    }
    std::atomic<bool> answered{false};
};

class SilentDeviceTest : public CTalkWindowFixture
{
protected:
    void TearDown() override
    {
        CTalkWindowFixture::TearDown();
        CSingleton<CAppPTZCtrl>::ReleaseInstance();
        if (m_quiet)
            m_quiet->Stop();
    }

    std::unique_ptr<devsim::CSimDevice> m_quiet;
    // Answered (with a failure) when the device SDK stops in TearDown.
    CLoginAnswer m_login;
};

} // namespace

TEST_F(SilentDeviceTest, NothingAskedOfADeviceThatNeverAnswersHoldsTheGuiThread)
{
    ASSERT_TRUE(StartDevices(2));
    // Held until the end of the test, then refused: the device SDK's workers need not wait out
    // their time limit when the test stops it. A held request also stops the device reading,
    // so the PTZ commands and the talk go to two devices.
    CHeldReply held;
    Sim(0).SetHandler(devsim::CMD_PTZ_MOVE, held.Handler());
    Sim(1).SetHandler(devsim::CMD_TALK_START, held.Handler());
    devsim::CSimDeviceConfig quiet;
    quiet.silentLogin = true;
    m_quiet.reset(new devsim::CSimDevice(quiet));
    ASSERT_TRUE(m_quiet->Start());
    CAppPTZCtrl* ptz = CAppPTZCtrl::GetInstance();
    ptz->SetHelper(&m_log);
    std::unique_ptr<TalkbackDlg> talk(new TalkbackDlg);
    talk->SetServices(&m_services);
    talk->SetLogHooks(&m_log);

    // All on the GUI thread, as the PTZ panel, the talk window and the Add Device page do it.
    const unsigned int channel = Online(0) + 1;
    ptz->PTZControlLeft(channel, 4);
    EXPECT_TRUE(ptz->PTZControlStop(channel));
    EXPECT_TRUE(talk->AttachNode(Online(1)));
    char address[] = "127.0.0.1";
    char user[] = "admin";
    char password[] = "123456";
    PYLON_TestLoginDev(kObelDVR, address, m_quiet->GetPort(), user, password, nullptr, &m_login);
    bool served = false;
    QTimer::singleShot(0, [&served] { served = true; });
    ASSERT_TRUE(WaitForUI([&served] { return served; }));

    // The devices have the requests and have answered none of them.
    EXPECT_TRUE(Sim(0).WaitForRequests(devsim::CMD_PTZ_MOVE, 1, std::chrono::seconds(60)));
    EXPECT_TRUE(Sim(1).WaitForRequests(devsim::CMD_TALK_START, 1, std::chrono::seconds(60)));
    EXPECT_TRUE(m_quiet->WaitUntil([](const devsim::CSimStats& s) { return s.logins >= 1; },
                                   std::chrono::seconds(60)));
    EXPECT_TRUE(m_log.Records().empty()) << "no answer yet, so nothing is logged";
    EXPECT_EQ(Tr("IDCS_REQUESTING_TALKBACK_DEVICE_S", Name(Online(1))), talk->statusText());
    EXPECT_FALSE(m_login.answered);
    held.Release();
}
