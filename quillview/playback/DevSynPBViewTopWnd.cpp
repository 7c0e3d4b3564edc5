/*
 * Lays out a page with a resource panel beside a video pane over a time scale, and turns queued
 * stream reports into alerts, window texts and cursor moves. Each handler asks Controller() anew,
 * because the controller belongs to the view or to the caller, and does nothing when there is
 * none. An answer to a stream request is traced from stream and node to the windows it concerns. A
 * decoded frame's time goes first to the controller, which compares the windows on the timer's
 * tick, and then to the time scale.
 */
#include "DevSynPBViewTopWnd.h"

#include "CAppDevSynPlaybackStreamCtrl.h"
#include "CDevSynPlaybackOPCtrl.h"
#include "CPlaybackViewEvents.h"
#include "DevSynPBResourceCtrl.h"
#include "DevSynPBVideoDisplay.h"
#include "PlaybackTimeSlider.h"
#include "device/CErrorCodeString.h"
#include "live/CPlayerManager.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/QluSplitter.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_VideoBorderUI.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CPFTime.h"
#include "CTypeCheck.h"

#include <QDateTime>
#include <QTimer>

#include <vector>

using UiText::Text;

// The splitters, panes and timer are all children of the page or of one another, so Qt deletes
// them with it.
DevSynPBViewTopWnd::DevSynPBViewTopWnd(QWidget* parent, unsigned int viewId)
    : CFuncPageViewLayerWidget(parent), m_dwViewID(viewId), m_pTimer(new QTimer(this)),
      m_pHSplitter(new QluSplitter(Qt::Horizontal, this)), m_pResource(nullptr),
      m_pVSplitter(nullptr), m_pVideoFrame(nullptr), m_pVideo(nullptr), m_pTimeSlider(nullptr),
      m_pOwnCtrl(nullptr)
{
    setObjectName(QStringLiteral("devSynPlaybackPage"));
    m_pResource = new DevSynPBResourceCtrl(viewId, m_pHSplitter);
    m_pResource->setMaximumWidth(350);
    m_pVSplitter = new QluSplitter(Qt::Vertical, m_pHSplitter);
    m_pVideoFrame = new Vyre_VideoBorderUI(m_pVSplitter);
    m_pVideo = new DevSynPBVideoDisplay(viewId, m_pVideoFrame);
    // The frame is told its content explicitly; being the pane's parent does not set this pointer.
    m_pVideoFrame->m_pContentWidget = m_pVideo;
    m_pTimeSlider = new PlaybackTimeSlider(m_pVSplitter);
    m_pHSplitter->addWidget(m_pResource);
    m_pHSplitter->addWidget(m_pVSplitter);
    m_pHSplitter->setSizes({280, 800});
    m_pVSplitter->addWidget(m_pVideoFrame);
    m_pVSplitter->addWidget(m_pTimeSlider);
    m_pVSplitter->setSizes({600, 200});
    m_pResource->attachSplitter(m_pHSplitter);
    // Queued, so the alert opens after the pane's own handler has returned and not in the middle
    // of it.
    connect(m_pVideo, &DevSynPBVideoDisplay::sig_StringMsg, this, &DevSynPBViewTopWnd::slot_StringMsg,
            Qt::QueuedConnection);
    connect(m_pVideo, &DevSynPBVideoDisplay::sig_DropOpenChannelRecord, m_pResource,
            &DevSynPBResourceCtrl::slot_OpenChannelRecord);
    connect(m_pTimer, &QTimer::timeout, this, &DevSynPBViewTopWnd::slot_SynTimerReach);
    m_pTimer->start(1000);
}

DevSynPBViewTopWnd::~DevSynPBViewTopWnd() { m_pTimer->stop(); }

QWidget* DevSynPBViewTopWnd::DisplayArea() const { return m_pVideo->DisplayArea(); }

// A controller given here takes precedence over the view's; null goes back to looking it up. The
// page does not own it, so it has to outlive the page or be replaced by null first.
void DevSynPBViewTopWnd::SetViewOPCtrl(CDevSynPlaybackOPCtrl* ctrl)
{
    m_pOwnCtrl = ctrl;
    m_pVideo->SetViewParts(ctrl, m_pTimeSlider);
    m_pResource->SetViewParts(ctrl, m_pTimeSlider, m_pVideo);
}

bool DevSynPBViewTopWnd::IsSynTimerRunning() const { return m_pTimer->isActive(); }

CViewElement* DevSynPBViewTopWnd::GetViewElement() const
{
    return CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
}

// The cast gives null for a view whose controller is of another kind, so callers test the result
// before use.
CDevSynPlaybackOPCtrl* DevSynPBViewTopWnd::Controller() const
{
    if (m_pOwnCtrl)
        return m_pOwnCtrl;
    CViewElement* element = GetViewElement();
    return element ? dynamic_cast<CDevSynPlaybackOPCtrl*>(element->m_pViewOPCtrl) : nullptr;
}

// The text is shown by the player's port, so a window without a player or a port silently drops
// it.
void DevSynPBViewTopWnd::SetWindowText(int window, const QString& text)
{
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    if (!ctrl || window < 0)
        return;
    CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator player(ctrl, window);
    if (!player.HasNext())
        return;
    player.GetNext();
    int port = -1;
    if (player.GetPortID(port))
        CPlayerManager::GetInstance()->SetStateText(port, text);
}

void DevSynPBViewTopWnd::slot_StringMsg(QString text)
{
    if (!text.isEmpty())
        AlertMessageBox::message(text);
}

void DevSynPBViewTopWnd::slot_NoSearchEventData(int nIndex)
{
    SetWindowText(nIndex, Text("IDCS_CAN_NOT_SEARCH_RECORD_DATA"));
}

// 772 reports an accepted stream and 773 a refused one; p[0] is the stream, p[1] the node asked
// for and p[2] the error code.
void DevSynPBViewTopWnd::slot_RequestResult(tuint32 dwCode, QByteArray record)
{
    if (dwCode != 772 && dwCode != 773)
        return;
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    tuint32 p[4];
    CPlaybackViewEvents::ReadRequestRecord(record, p);
    const tuint32 stream = p[0];
    const tuint32 node = p[1];
    CAppDevSynPlaybackStreamCtrl* streams = CAppDevSynPlaybackStreamCtrl::GetInstance();
    streams->SetStreamSuccess(stream, dwCode == 772);
    // The windows the answer concerns: a channel's one, or every window of a device's stream.
    std::vector<int> windows;
    // Only the kind of the node is kept beyond this block, not the node itself. A node that is no
    // longer found counts as a device, so the windows are then looked up by device.
    bool isChannel = false;
    {
        COneNodeIterator nodes(node);
        CLocalNode* found = nodes.GetNode();
        isChannel = found && CTypeCheck::IsChannel_s(found->GetNodeType());
    }
    if (isChannel) {
        const int window = ctrl->GetIndexByStreamIDAndCh(stream, node);
        if (window >= 0)
            windows.push_back(window);
    } else {
        ctrl->GetIndexSeriesByStreamIDAndDev(stream, node, windows);
    }
    if (dwCode == 773) {
        const QString reason = CErrorCodeString::GetErrorCodeString(p[2]);
        AlertMessageBox::message(Text("IDCS_OPEN_VIDEO_FAIL_S").arg(reason));
        // The window shows why; Play asks again.
        for (int window : windows) {
            SetWindowText(window, reason);
            ctrl->NotifyStreamLost(window, p[2]);
        }
    }
    // The selection is set again only if the answer concerns the selected window; another window's
    // answer must not move it.
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    const int selected = grid->GetCurSel();
    for (int window : windows)
        if (window == selected)
            grid->SetCurSel(selected);
    // A key frame stream needs a separate start once it is accepted. It begins at the controller's
    // present common time, so that it joins the windows already playing.
    if (dwCode == 772 && streams->IsKeyFrameStream(stream)) {
        _file_time time = CPFTime(ctrl->GetCurrentSynTime()).GetFileTime();
        streams->StartupKeyframeStream(stream, time);
    }
}

// Reports are queued, so the window may have changed streams since; a time from its former stream
// is dropped before it can disturb the synchronisation.
void DevSynPBViewTopWnd::slot_UpdateTimeByFrame(int nIndex, QByteArray record)
{
    CDevSynPlaybackOPCtrl* ctrl = Controller();
    tuint32 stream = 0;
    tuint64 seconds = 0;
    if (!CPlaybackViewEvents::ReadFrameTimeRecord(record, stream, seconds) || !ctrl)
        return;
    if (ctrl->GetStreamIDByIndex(nIndex) != stream)
        return;
    // The controller is told before the date test below, so the windows stay in step even when the
    // row shows another day.
    ctrl->UpdateSynPlaybackInfo(nIndex, seconds);
    const QDateTime local = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(seconds));
    // A row showing another day keeps its cursor.
    if (m_pTimeSlider->GetEventDate(nIndex) != local.date())
        return;
    // The time scale counts seconds from local midnight: 13:05:09 gives 13 * 3600 + 5 * 60 + 9 =
    // 47109.
    const QTime t = local.time();
    m_pTimeSlider->UpdateCurrentTimeByFrame(
        nIndex, static_cast<unsigned int>(t.hour() * 3600 + t.minute() * 60 + t.second()));
}

void DevSynPBViewTopWnd::slot_NotifyDeviceEventDataReach(tuint32 stream, tuint32)
{
    if (Controller())
        CAppDevSynPlaybackStreamCtrl::GetInstance()->DeviceEventDataReach(stream);
}

// The slot is public, so a call made while the timer is stopped is ignored.
void DevSynPBViewTopWnd::slot_SynTimerReach()
{
    if (!m_pTimer->isActive())
        return;
    if (CDevSynPlaybackOPCtrl* ctrl = Controller())
        ctrl->CheckSynPlayback();
}

void DevSynPBViewTopWnd::resizeEvent(QResizeEvent* event)
{
    CFuncPageViewLayerWidget::resizeEvent(event);
    // The outer splitter is sized first, because the right column's width is taken from what the
    // panel leaves: a page 1080 wide with a panel of 280 gives 1080 - 280 - 6 = 794.
    m_pHSplitter->setGeometry(0, 0, width(), height());
    m_pVSplitter->resize(width() - m_pResource->width() - 6, height());
}
