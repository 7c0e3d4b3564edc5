/*
 * Builds the playback page, with the control bar beside a column of video area and time scale, and
 * carries the results of stream requests to these parts. Answers to open requests enter through
 * slot_ProcessRequestResult, which marks the stream as opened or failed and brings the window's
 * text and selection into line. Frame times enter through slot_UpdateTimeByFrame and move the
 * handle on the scale. Results name a stream, not just a window, and are matched with the
 * controller's present windows, since a window may have been closed or given another stream
 * meanwhile. While SwitchSynPlayback has it on, a one-second timer runs the controller's
 * synchronous play check.
 */
#include "PlaybackViewTopWnd.h"

#include "CAppPlaybackStreamCtrl.h"
#include "CCompatiblePlaybackOPCtrl.h"
#include "CPlaybackViewEvents.h"
#include "PlaybackControlBar.h"
#include "PlaybackTimeSlider.h"
#include "PlaybackVideo.h"
#include "device/CErrorCodeString.h"
#include "live/CPlayerManager.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/QluSplitter.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_VideoBorderUI.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <cstring>

using UiText::Text;

namespace {

// Data sources as they stand in the third number of an answer; they choose the text shown when
// opening fails.
const tuint32 kDeviceSource = 0xC02;
const tuint32 kLocalSource = 0xC03;

} // namespace

PlaybackViewTopWnd::PlaybackViewTopWnd(QWidget* parent, unsigned int viewId)
    : CFuncPageViewLayerWidget(parent), m_pVideoFrame(nullptr), m_pVideo(nullptr),
      m_pControlBar(nullptr), m_pTimeSlider(nullptr), m_pHSplitter(new QluSplitter(Qt::Horizontal, this)),
      m_pVSplitter(nullptr), m_pTimer(new QTimer(this)), m_dwViewID(viewId), m_pOwnCtrl(nullptr)
{
    setObjectName(QStringLiteral("playbackPage"));
    m_pControlBar = new PlaybackControlBar(viewId, m_pHSplitter);
    m_pVSplitter = new QluSplitter(Qt::Vertical, m_pHSplitter);
    m_pVideoFrame = new Vyre_VideoBorderUI(m_pVSplitter);
    m_pVideo = new PlaybackVideo(viewId, m_pVideoFrame);
    m_pVideoFrame->m_pContentWidget = m_pVideo;
    m_pTimeSlider = new PlaybackTimeSlider(m_pVSplitter);
    m_pHSplitter->addWidget(m_pControlBar);
    m_pHSplitter->addWidget(m_pVSplitter);
    // Sizes follow the order of the addWidget calls: 280 for the control bar, 800 for the column
    // beside it. Below, 600 to 200 gives the video three parts of the height and the scale one.
    m_pHSplitter->setSizes({280, 800});
    m_pVSplitter->addWidget(m_pVideoFrame);
    m_pVSplitter->addWidget(m_pTimeSlider);
    m_pVSplitter->setSizes({600, 200});
    m_pControlBar->attachSplitter(m_pHSplitter);
    // Only set up here; SwitchSynPlayback starts it.
    m_pTimer->setInterval(1000);
    connect(m_pTimer, &QTimer::timeout, this, &PlaybackViewTopWnd::slot_SynTimerTimeout);
    // The slider has two slots of this name; the empty qOverload picks the one without a row
    // index.
    connect(m_pVideo, &PlaybackVideo::sig_ClickBackupBeginTime, m_pTimeSlider,
            qOverload<>(&PlaybackTimeSlider::slot_SetBackupBeginTime));
    connect(m_pVideo, &PlaybackVideo::sig_ClickBackupEndTime, m_pTimeSlider,
            qOverload<>(&PlaybackTimeSlider::slot_SetBackupEndTime));
    // Queued, so the sender finishes its work before the message box comes up.
    connect(m_pVideo, &PlaybackVideo::sig_StringMsg, this, &PlaybackViewTopWnd::slot_StringMsg,
            Qt::QueuedConnection);
    connect(m_pVideo, &PlaybackVideo::sig_DropOpenChannelRecord, m_pControlBar,
            &PlaybackControlBar::slot_OpenChannelRecord);
}

PlaybackViewTopWnd::~PlaybackViewTopWnd() { m_pTimer->stop(); }

void PlaybackViewTopWnd::SetViewOPCtrl(CCompatiblePlaybackOPCtrl* ctrl)
{
    m_pOwnCtrl = ctrl;
    // Page, video area and control bar must work with the same controller, so they are set
    // together. Null sends the page and the video area back to the view's own controller.
    m_pVideo->SetViewOPCtrl(ctrl);
    m_pControlBar->SetViewParts(ctrl, m_pTimeSlider);
}

CViewElement* PlaybackViewTopWnd::GetViewElement() const
{
    return CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
}

CCompatiblePlaybackOPCtrl* PlaybackViewTopWnd::Controller() const
{
    if (m_pOwnCtrl)
        return m_pOwnCtrl;
    CViewElement* element = GetViewElement();
    return element ? dynamic_cast<CCompatiblePlaybackOPCtrl*>(element->m_pViewOPCtrl) : nullptr;
}

bool PlaybackViewTopWnd::IsFullScreen() const
{
    // Without a view element the answer is false, so resizeEvent keeps the control bar and the
    // scale visible.
    CViewElement* element = GetViewElement();
    return element && element->IsFullScreen();
}

void PlaybackViewTopWnd::SwitchSynPlayback(bool on)
{
    // Starting a running QTimer would begin its interval anew, so repeated calls could keep
    // putting off the next check.
    if (on && !m_pTimer->isActive())
        m_pTimer->start();
    else if (!on && m_pTimer->isActive())
        m_pTimer->stop();
}

bool PlaybackViewTopWnd::IsSynTimerRunning() const { return m_pTimer->isActive(); }

void PlaybackViewTopWnd::slot_SynTimerTimeout()
{
    // A timeout queued before the timer was stopped does nothing.
    if (!m_pTimer->isActive())
        return;
    if (CCompatiblePlaybackOPCtrl* ctrl = Controller())
        ctrl->CheckSynPlayback();
}

void PlaybackViewTopWnd::slot_PlayBackErrorMsg(tuint32 errorCode)
{
    AlertMessageBox::message(Text("IDCS_OPEN_VIDEO_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(errorCode)));
}

void PlaybackViewTopWnd::SetWindowText(int window, const QString& text)
{
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    // Callers may pass -1 for a window they did not find; it is ignored here.
    if (!ctrl || window < 0)
        return;
    CCompatiblePlaybackOPCtrl::CPlaybackIterator player(ctrl, window);
    if (!player.HasNext())
        return;
    player.GetNext();
    int port = 0;
    // The text belongs to the player's port, so a window without one shows nothing.
    if (player.GetPortID(port) && port > 0)
        CPlayerManager::GetInstance()->SetStateText(port, text);
}

void PlaybackViewTopWnd::slot_NoSearchEventData(int regionCellIndex)
{
    SetWindowText(regionCellIndex, Text("IDCS_CAN_NOT_SEARCH_RECORD_DATA"));
}

void PlaybackViewTopWnd::slot_StringMsg(const QString& text)
{
    if (!text.isEmpty())
        AlertMessageBox::message(text);
}

void PlaybackViewTopWnd::slot_ProcessRequestResult(tuint32 code, const QByteArray& record)
{
    tuint32 p[4];
    // For codes 772 and 773, p[0] and p[2] together find the main stream, p[2] is also the data
    // source and p[3] the error.
    CPlaybackViewEvents::ReadRequestRecord(record, p);
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    CAppPlaybackStreamCtrl* streams = CAppPlaybackStreamCtrl::GetInstance();
    // Handled before the lookup below, because here p[0] is already the stream itself.
    if (code == CAppPlaybackStreamCtrl::EVENT_OPEN_FAILED) {
        OpenFailed(p[0], p[3]);
        return;
    }
    const tuint32 stream = streams->GetMainStream(p[0], p[2]);
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    if (code == 772) {
        streams->SetStreamSuccess(stream, true);
        const int index = ctrl->GetIndexByStreamID(stream);
        if (index >= 0) {
            // Starts at 100 so that a segment left unset does not count as the first. If window 3
            // opens segment 0 while window 1 is selected, the selection moves to 3; at segment 2
            // it stays on 1.
            int segment = 100;
            streams->GetSegmentIndex(stream, segment);
            if (index == grid->GetCurSel() || segment < 1)
                grid->SetCurSel(index);
        }
        if (streams->IsKeyFrameStream(stream))
            streams->StartupKeyframeStream(stream);
        return;
    }
    if (code != 773)
        return;
    // Another data source may still have the recording.
    if (streams->RequestSwitchStream(stream))
        return;
    // Reached only when no other source could be asked, so a stream that is being switched is not
    // marked as failed.
    streams->SetStreamSuccess(stream, false);
    QString text;
    if (p[2] == kLocalSource)
        text = Text("IDCS_LOCAL_DATA_OPEN_FAIL");
    else if (p[2] == kDeviceSource)
        text = Text("IDCS_OPEN_VIDEO_FAIL_S").arg(CErrorCodeString::GetErrorCodeString(p[3]));
    AlertMessageBox::message(text);
    // Stays -1 for a stream without a window, and the steps below then do nothing. The window's
    // present stream is compared as well, so a late failure of an old stream does not report the
    // new one as lost.
    int index = -1;
    streams->GetIndexByStreamID(stream, index);
    SetWindowText(index, CErrorCodeString::GetErrorCodeString(p[3]));
    // Play asks again, at the window's time.
    if (index >= 0 && ctrl->GetStreamIDByIndex(index) == stream)
        ctrl->NotifyStreamLost(index, p[3]);
    if (index >= 0 && grid->GetCurSel() == index)
        grid->SetCurSel(index);
}

void PlaybackViewTopWnd::OpenFailed(tuint32 stream, tuint32 reason)
{
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    // Another view's window, or one closed meanwhile.
    const int index = ctrl ? ctrl->GetIndexByStreamID(stream) : -1;
    if (index < 0)
        return;
    CAppPlaybackStreamCtrl::GetInstance()->SetStreamSuccess(stream, false);
    // Reason 0 is no error code: it says that nothing was recorded after the start time. The same
    // words go into the message box and the window.
    const QString why = reason == 0 ? Text("IDCS_NO_RECORDING_AFTER_START")
                                    : CErrorCodeString::GetErrorCodeString(reason);
    AlertMessageBox::message(Text("IDCS_OPEN_VIDEO_FAIL_S").arg(why));
    SetWindowText(index, why);
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    // Only a window that is already selected is selected again, so a failure elsewhere does not
    // move the user's selection.
    if (grid->GetCurSel() == index)
        grid->SetCurSel(index);
}

void PlaybackViewTopWnd::slot_UpdateTimeByFrame(int index, const QByteArray& record)
{
    CCompatiblePlaybackOPCtrl* ctrl = Controller();
    tuint32 stream = 0;
    tuint64 seconds = 0;
    if (!CPlaybackViewEvents::ReadFrameTimeRecord(record, stream, seconds) || !m_pTimeSlider || !ctrl)
        return;
    // Drops a late frame time from a stream the window no longer plays, which would throw the
    // handle to a wrong place.
    if (ctrl->GetStreamIDByIndex(index) != stream)
        return;
    // Comes before the date test, so synchronous play also hears of frames from another day.
    ctrl->UpdateSynPlaybackInfo(index, seconds);
    const QDateTime local = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds));
    // Frames of another day (a recording that began before midnight) leave the scale alone.
    if (m_pTimeSlider->GetEventDate(index) != local.date())
        return;
    const QTime t = local.time();
    // The scale counts seconds since midnight: 13:05:09 gives 46800 + 300 + 9 = 47109.
    m_pTimeSlider->UpdateCurrentTimeByFrame(
        index, static_cast<unsigned int>(t.hour() * 3600 + t.minute() * 60 + t.second()));
}

void PlaybackViewTopWnd::slot_NotifyDeviceEventDataReach(tuint32 stream, tuint32)
{
    CAppPlaybackStreamCtrl::GetInstance()->DeviceEventDataReach(stream);
}

void PlaybackViewTopWnd::resizeEvent(QResizeEvent* event)
{
    CFuncPageViewLayerWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_pHSplitter->setGeometry(0, 0, w, h);
    // The column gets what the control bar leaves, less 6 pixels: with a page 1086 wide and a bar
    // of 280 that is 800.
    m_pVSplitter->resize(w - m_pControlBar->width() - 6, h);
    // Full screen leaves only the video area; both side parts come back with the first resize
    // after it ends.
    const bool full = IsFullScreen();
    m_pControlBar->setVisible(!full);
    m_pTimeSlider->setVisible(!full);
}
