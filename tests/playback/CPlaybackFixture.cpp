#include "CPlaybackFixture.h"

#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CAppPlaybackStreamCtrl.h"
#include "CPlayerManager.h"

#include "Courier.h"

#include <cstring>

namespace playback_test {

void CPlaybackFixture::SetUp()
{
    live_test::Application();
    devsim::CSimDeviceConfig config;
    config.channels = kChannels;
    config.clipH264 = std::string(QV_APP_DIR) + "/devsim_clips/clip_352x288.h264";
    config.hevcStreamTypes.clear();
    m_sim.reset(new devsim::CSimDevice(config));
    ASSERT_TRUE(m_sim->Start());
    live_test::Recorder recorder;
    recorder.nodeID = kRecorder;
    recorder.channels = kChannels;
    recorder.port = m_sim->GetPort();
    ASSERT_TRUE(m_rig.Start({recorder}));
    ASSERT_TRUE(live_test::WaitFor([] { return COURIER_GetConnectState(kRecorder) != 0; }));
    ASSERT_TRUE(CPlayerManager::GetInstance()->Initial(0, &m_factory));
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    streams->Ready();
    streams->AddObserver(&m_events);
    streams->AddOutStreamObsever(&m_frames);
    CAppDevSynPlaybackStreamCtrl::GetInstance()->Ready();
    CAppDevSynPlaybackStreamCtrl::GetInstance()->AddObserver(&m_syncEvents);
    CPlayerManager::GetInstance()->AddObserver(&m_playerEvents);
    m_page.reset(new CPageStandIn);
}

void CPlaybackFixture::TearDown()
{
    m_page.reset();
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    streams->UnReady();
    CAppDevSynPlaybackStreamCtrl::GetInstance()->UnReady();
    // The SDK stops before the controllers go: no answer reaches them afterwards.
    m_rig.Shutdown();
    Pump();
    streams->DelOutStreamObsever(&m_frames);
    streams->DeleteObserver(&m_events);
    CAppDevSynPlaybackStreamCtrl::GetInstance()->DeleteObserver(&m_syncEvents);
    if (CPlayerManager::HasInstance()) {
        CPlayerManager::GetInstance()->DeleteObserver(&m_playerEvents);
        CPlayerManager::GetInstance()->Quit();
        CPlayerManager::ReleaseInstance();
    }
    streams->Quit();
    CAppPlaybackStreamCtrl::ReleaseInstance();
    CAppDevSynPlaybackStreamCtrl::ReleaseInstance();
    if (m_sim)
        m_sim->Stop();
}

std::vector<std::pair<unsigned long long, unsigned long long>> CPlaybackFixture::PlaybackStarts()
{
    std::vector<std::pair<unsigned long long, unsigned long long>> starts;
    for (const devsim::CSimRequest& r : m_sim->GetRequests(devsim::CMD_PLAYBACK_START)) {
        if (r.payload.size() < 16)
            continue;
        unsigned long long start = 0;
        unsigned long long end = 0;
        std::memcpy(&start, r.payload.data(), 8);
        std::memcpy(&end, r.payload.data() + 8, 8);
        starts.emplace_back(start, end);
    }
    return starts;
}

} // namespace playback_test
