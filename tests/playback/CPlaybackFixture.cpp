/*
 * Brings up a simulated recorder, the client that logs in to it and the playback singletons on
 * top, and takes them down again so that the next test starts afresh. SetUp goes from the device
 * outwards: simulator, login, player manager, controllers, then the observers. TearDown first
 * silences the controllers and shuts the client, and only then removes observers and releases
 * singletons. In between, a test can cut the recorder off and bring it back, or read from the
 * simulator which playback requests arrived.
 */
#include "CPlaybackFixture.h"

#include "playback/CAppDevSynPlaybackStreamCtrl.h"
#include "playback/CAppPlaybackStreamCtrl.h"
#include "CPlayerManager.h"

#include "Courier.h"
#include "DatabaseRecords.h"

#include <QProcess>

#include <cstring>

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
    // Starting the rig does not mean the login is done; the tests need the connection, so it is
    // awaited here.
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
    // Output that is no number turns into 0, so a file without a readable video stream fails here
    // too.
    EXPECT_GT(QString::fromLatin1(probe.readAllStandardOutput()).trimmed().toInt(), 0);
    QProcess decode;
    decode.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                            QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
    ASSERT_TRUE(decode.waitForFinished(60000));
    EXPECT_EQ(decode.exitCode(), 0);
    // ffmpeg can report damaged frames and still exit with 0, so its error output has to be empty
    // as well.
    EXPECT_TRUE(decode.readAllStandardError().isEmpty());
}

const CPlaybackFixture::Outage CPlaybackFixture::kOutages[2] = {
    {"stopped and continued", false}, {"killed and started again", true}};

void CPlaybackFixture::LoseRecorder(const Outage& outage)
{
    // Shortened before the recorder goes, so that its silence is noticed after about a second and
    // not after the usual ten.
    COURIER_SetSilenceLimits(200, 1000);
    if (outage.killed)
        m_sim->Stop();
    else
        m_sim->Suspend();
}

bool CPlaybackFixture::BringRecorderBack(const Outage& outage)
{
    // The product's limits again before the recorder answers: its login and what follows are
    // not given up on a slow machine.
    COURIER_SetSilenceLimits(4000, 10000);
    if (outage.killed) {
        // The port is the one used before, since the client goes on trying the address it was
        // given.
        if (!m_sim->Start(m_sim->GetPort()))
            return false;
    } else {
        m_sim->Continue();
    }
    return live_test::WaitFor([] { return COURIER_GetConnectState(kRecorder) != 0; });
}

void CPlaybackFixture::LogInAdministrator()
{
    // The qualification matters: the bare name would find this member and call itself without end.
    playback_test::LogInAdministrator();
    m_bLoggedIn = true;
}

void CPlaybackFixture::TearDown()
{
    COURIER_SetSilenceLimits(4000, 10000); // also after a test that left its recorder lost
    if (m_bLoggedIn) {
        playback_test::LogOutAdministrator();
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
    // SetUp may have stopped before the player manager was made; asking first avoids creating one
    // just to release it.
    if (CPlayerManager::HasInstance()) {
        CPlayerManager::GetInstance()->DeleteObserver(&m_playerEvents);
        CPlayerManager::GetInstance()->Quit();
        CPlayerManager::ReleaseInstance();
    }
    streams->Quit();
    CAppPlaybackStreamCtrl::ReleaseInstance();
    CAppDevSynPlaybackStreamCtrl::ReleaseInstance();
    // Last, because the client side is gone by now and no longer needs a peer.
    if (m_sim)
        m_sim->Stop();
}

std::vector<std::pair<unsigned long long, unsigned long long>> CPlaybackFixture::PlaybackStarts()
{
    std::vector<std::pair<unsigned long long, unsigned long long>> starts;
    for (const devsim::CSimRequest& r : m_sim->GetRequests(devsim::CMD_PLAYBACK_START)) {
        // The start and end take 8 bytes each, so a shorter payload is skipped; copying from it
        // would read past its end.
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
