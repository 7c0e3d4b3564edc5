#include "CPlaybackFixture.h"

#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CAppPlaybackStreamCtrl.h"
#include "CPlayerManager.h"

#include "config/CAppBasicConfig.h"

#include "CConfigPack.h"
#include "CSingleton.h"
#include "Courier.h"
#include "DatabaseRecords.h"
#include "NodeConfigStruct.h"
#include "Warden.h"

#include <QProcess>

#include <cstring>
#include <list>

namespace playback_test {

void CPlaybackFixture::SetUp()
{
    live_test::Application();
    devsim::CSimDeviceConfig config;
    config.channels = kChannels;
    config.clipH264 = std::string(QV_APP_DIR) + "/devsim_clips/clip_352x288.h264";
    config.clipResizedH264 = std::string(QV_APP_DIR) + "/devsim_clips/clip_176x144.h264";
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

void ExpectAviPlays(const QString& file)
{
    SCOPED_TRACE(file.toStdString());
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                 QStringLiteral("stream=nb_read_frames"), QStringLiteral("-of"), QStringLiteral("csv=p=0"), file});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_GT(QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toInt(), 0);
    QProcess decode;
    decode.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                            QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    ASSERT_TRUE(decode.waitForFinished(60000));
    EXPECT_EQ(decode.exitCode(), 0);
    EXPECT_TRUE(decode.readAllStandardError().isEmpty());
}

void CPlaybackFixture::LogInAdministrator()
{
    const unsigned int admin = 7;
    WARDEN_Initial(live_test::kClientNodeType);
    CONFIGPACK_STRUCT::_user_info u;
    std::memset(&u, 0, sizeof(u));
    u.userID = admin;
    std::strncpy(u.name, "admin", sizeof(u.name) - 1);
    u.userLevel = CONFIGPACK_STRUCT::USER_LEVEL_SUPER_ADMIN;
    u.type = 1;
    CConfigPack users;
    users.AddListItemInfo(std::list<CONFIGPACK_STRUCT::_user_info>{u},
                          CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, CONFIGPACK_STRUCT::OPERATOR_ADD, 0);
    WARDEN_UpdateNodeInfo(&users);
    CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(admin);
    m_bLoggedIn = true;
}

void CPlaybackFixture::TearDown()
{
    if (m_bLoggedIn) {
        WARDEN_Quit();
        CSingleton<CAppBasicConfig>::GetInstance()->SetCurrLoginUserID(0);
        m_bLoggedIn = false;
    }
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
