#include "CPlaybackPageFixture.h"

#include "playback/CCompatiblePlaybackOPCtrl.h"
#include "playback/PlaybackControlBar.h"
#include "playback/PlaybackTimeSlider.h"
#include "playback/PlaybackVideo.h"
#include "playback/PlaybackViewTopWnd.h"
#include "live/CPlayerManager.h"
#include "live/CSinglePlay.h"
#include "widgets/QluCalendarWidget.h"

#include "Lexa.h"

#include <QCalendarWidget>
#include <QDateTime>

namespace playback_test {

CPlaybackPageFixture::~CPlaybackPageFixture() = default;

void CPlaybackPageFixture::SetUp()
{
    CPlaybackFixture::SetUp();
    if (HasFatalFailure())
        return;
    LANGUAGE_SRC_Initial(QV_APP_DIR, 1033);
    m_pPage.reset(new PlaybackViewTopWnd(nullptr, kViewID));
    m_pPage->resize(1280, 900);
    m_pCtrl.reset(new CCompatiblePlaybackOPCtrl(kViewID));
    ASSERT_TRUE(m_pCtrl->InitialGrid(m_pPage->GetVideo()->DisplayArea(), DecodedFrames()));
    m_pCtrl->LoadInfo();
    m_pPage->SetViewOPCtrl(m_pCtrl.get());
    m_page->SetViewCtrl(m_pCtrl.get());
    m_pPage->show();
    m_pPage->GetTimeSlider()->resetByCount(4, false);
    m_pPage->GetControlBar()->Calendar()->m_pCalendar->setSelectedDate(
        QDateTime::fromSecsSinceEpoch(static_cast<qint64>(kDay)).date());
}

void CPlaybackPageFixture::TearDown()
{
    if (m_pCtrl) {
        m_page->SetViewCtrl(nullptr);
        m_pCtrl->Quit();
    }
    // The page was given a bare pointer to the controller, so it goes first.
    m_pPage.reset();
    m_pCtrl.reset();
    CPlaybackFixture::TearDown();
}

PlaybackVideo* CPlaybackPageFixture::Pane() const
{
    return m_pPage->GetVideo();
}

// Gives 0 when the window has no playback.
int CPlaybackPageFixture::Port(int window)
{
    CCompatiblePlaybackOPCtrl::CPlaybackIterator it(m_pCtrl.get(), window);
    int port = 0;
    if (it.HasNext()) {
        it.GetNext();
        it.GetPortID(port);
    }
    return port;
}

bool CPlaybackPageFixture::OpenPlaying(int window)
{
    // Asks for the whole day, 86399 being its last second, then waits for both the stream and the
    // player.
    return m_pCtrl->OpenRecStream(Channel(window), kDay, kDay + 86399, window, 0xFFFF, 0xC05)
           && PumpUntil([&] {
                  return m_pCtrl->IsSuccessOpenInStream(window)
                         && CPlayerManager::GetInstance()->GetPlayState(Port(window))
                                == CSinglePlay::PLAY_STATE_PLAYING;
              });
}

} // namespace playback_test
