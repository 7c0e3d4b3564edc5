#include "DevSynPBVideoDisplay.h"

#include "CAppDevSynPlaybackStreamCtrl.h"
#include "CDevSynPlaybackOPCtrl.h"
#include "CDevSynPlaybackViewWnd.h"
#include "DevSyncPlaybackSignal.h"
#include "PBBackupByTime.h"
#include "PBPathShowAndModify.h"
#include "PlaybackTimeSlider.h"
#include "PlaybackVideo.h"
#include "device/AreaChannelTree.h"
#include "device/CAreaHelper.h"
#include "device/NodeInfoHelper.h"
#include "live/CAudioDeviceManager.h"
#include "live/CPlayerManager.h"
#include "live/CSinglePlay.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"
#include "widgets/DisplayFrame.h"
#include "widgets/QluVideoSpeedSlider.h"
#include "widgets/ToolbarButton.h"
#include "widgets/UiText.h"
#include "widgets/VideoToolbar.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "CTypeCheck.h"

#include <QDateTime>
#include <QDebug>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>

using MV_INTERACTION_DEF::event_notify_param;
using UiText::Text;

namespace {

const tuint32 kDownloadSource = 3077;

bool IsChannelNode(tuint32 node)
{
    COneNodeIterator nodes(node);
    CLocalNode* found = nodes.GetNode();
    return found && CTypeCheck::IsChannel_s(found->GetNodeType());
}

} // namespace

DevSynPBVideoDisplay::DevSynPBVideoDisplay(unsigned int viewId, QWidget* parent)
    : Vyre_VideoBaseUI(parent), m_dwViewID(viewId), m_pToolBar(new VideoToolbar(this)),
      m_pSpeedSlider(nullptr), m_pOwnCtrl(nullptr), m_pOwnSlider(nullptr)
{
    setObjectName(QStringLiteral("devSynPlaybackVideo"));
    setAcceptDrops(true);
    m_pToolBar->setObjectName(QStringLiteral("devSynToolBar"));
    const struct
    {
        const char* icon;
        int id;
        int group;
        int value;
        const char* tip;
    } items[] = {
        {":/skin/1-1.png", 0, 1, 1, nullptr},
        {":/skin/1-4.png", 1, 1, 4, nullptr},
        {":/skin/1-9.png", 2, 1, 9, nullptr},
        {":/skin/1-16.png", 3, 1, 16, nullptr},
        {":/skin/1-25.png", 4, 1, 25, nullptr},
        {":/skin/closeAll.png", BTN_CLOSE_ALL, 0, 0, "IDCS_CLOSE_ALL"},
        {nullptr, 0, 0, 0, nullptr}, // a gap of 50 pixels
        {":/skin/PB_play.png", BTN_PLAY, 0, 0, "IDCS_PLAY"},
        {":/skin/PB_pause.png", BTN_PAUSE, 0, 0, "IDCS_PAUSE"},
        {":/skin/PB_stop.png", BTN_STOP, 0, 0, "IDCS_STOP"},
        {":/skin/PB_nextPicture.png", BTN_NEXT_FRAME, 0, 0, "IDCS_NEXT_FRAME"},
        {":/skin/PB_cutBegin.png", BTN_CUT_BEGIN, 0, 0, "IDCS_BACKUP_START_TIME"},
        {":/skin/PB_cutEnd.png", BTN_CUT_END, 0, 0, "IDCS_BACKUP_END_TIME"},
        {":/skin/PB_startDownload.png", BTN_DOWNLOAD, 0, 0, "IDCS_BACKUP_START"},
    };
    for (const auto& item : items) {
        if (!item.icon) {
            m_pToolBar->addSpacer(50);
            continue;
        }
        ToolbarButton* button =
            m_pToolBar->addItem(QString::fromLatin1(item.icon), item.id, item.group, item.value);
        button->setObjectName(QStringLiteral("dsButton%1").arg(item.id));
        if (item.tip)
            button->setToolTip(Text(item.tip));
    }
    m_pSpeedSlider = new QluVideoSpeedSlider(this);
    m_pSpeedSlider->setObjectName(QStringLiteral("speedSlider"));
    m_pToolBar->addItem(BTN_SPEED, m_pSpeedSlider);
    m_pSpeedSlider->SetCurPos(m_pSpeedSlider->GetPosBySpeed(1));
    UpdatePlayControlBtnState(false, false, false, false, false);
    UpdatePlaySpeedSliderState(false, 1);

    connect(m_pSpeedSlider, &QluVideoSpeedSlider::sig_speed, this,
            &DevSynPBVideoDisplay::slot_SpeedChange);
    connect(m_pToolBar, &VideoToolbar::sig_clicked, this, &DevSynPBVideoDisplay::slot_clicked);
    connect(this, &DevSynPBVideoDisplay::sig_ThreadUpdateUI, this,
            &DevSynPBVideoDisplay::slot_ThreadUpdateUI, Qt::QueuedConnection);
    connect(DevSyncPlaybackSignal::GetInstance(), &PlaybackRefreshSignal::sig_RefreshPlay, this,
            &DevSynPBVideoDisplay::slot_ThreadSendFrameIndex, Qt::QueuedConnection);
    CPlayerManager* players = CPlayerManager::GetInstance();
    players->DeleteObserver(this);
    players->AddObserver(this);
    CAudioDeviceManager* audio = CAudioDeviceManager::GetInstance();
    audio->DeleteObserver(this);
    audio->AddObserver(this);
}

DevSynPBVideoDisplay::~DevSynPBVideoDisplay()
{
    if (CAudioDeviceManager::HasInstance())
        CAudioDeviceManager::GetInstance()->DeleteObserver(this);
    if (CPlayerManager::HasInstance())
        CPlayerManager::GetInstance()->DeleteObserver(this);
}

QWidget* DevSynPBVideoDisplay::DisplayArea() const { return m_pDisplayFrame; }

void DevSynPBVideoDisplay::SetViewParts(CDevSynPlaybackOPCtrl* ctrl, PlaybackTimeSlider* slider)
{
    m_pOwnCtrl = ctrl;
    m_pOwnSlider = slider;
}

CDevSynPlaybackOPCtrl* DevSynPBVideoDisplay::GetViewOPCtrl() const
{
    if (m_pOwnCtrl)
        return m_pOwnCtrl;
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element ? dynamic_cast<CDevSynPlaybackOPCtrl*>(element->m_pViewOPCtrl) : nullptr;
}

PlaybackTimeSlider* DevSynPBVideoDisplay::TimeSlider() const
{
    if (m_pOwnSlider)
        return m_pOwnSlider;
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element && element->m_pViewUI
               ? qobject_cast<PlaybackTimeSlider*>(element->m_pViewUI->GetViewWndElement(
                     CDevSynPlaybackViewWnd::ELEMENT_TIME_SLIDER))
               : nullptr;
}

int DevSynPBVideoDisplay::WindowAt(const QPoint& panePoint) const
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return -1;
    return ctrl->GetVideoDisplayWndManager()->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, panePoint));
}

int DevSynPBVideoDisplay::SelectedWindow() const
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    return ctrl ? ctrl->GetVideoDisplayWndManager()->GetCurSel() : -1;
}

void DevSynPBVideoDisplay::SetButtonEnabled(int id, bool enabled)
{
    if (ToolbarButton* button = m_pToolBar->itemAt(id))
        button->setEnabled(enabled);
}

bool DevSynPBVideoDisplay::IsButtonEnabled(int id) const
{
    ToolbarButton* button = m_pToolBar->itemAt(id);
    return button && button->isEnabled();
}

void DevSynPBVideoDisplay::UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next,
                                                     bool backup)
{
    SetButtonEnabled(BTN_PLAY, play);
    SetButtonEnabled(BTN_PAUSE, pause);
    SetButtonEnabled(BTN_STOP, stop);
    SetButtonEnabled(BTN_NEXT_FRAME, next);
    SetButtonEnabled(BTN_CUT_BEGIN, backup);
    SetButtonEnabled(BTN_CUT_END, backup);
    PlaybackTimeSlider* slider = TimeSlider();
    SetButtonEnabled(BTN_DOWNLOAD, backup && slider && slider->hasBackupRgn());
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    // Stepping one picture is offered only where one window is in play.
    int withPicture = 0;
    CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator windows(ctrl);
    while (windows.HasNext() && withPicture < 2) {
        windows.GetNext();
        if (windows.IsHasImage())
            ++withPicture;
    }
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    if (!(grid->GetRegionCellCount() == 1 || withPicture == 1 || grid->IsRegionCellMaxMode()))
        SetButtonEnabled(BTN_NEXT_FRAME, false);
}

void DevSynPBVideoDisplay::UpdatePlaySpeedSliderState(bool enable, int speed)
{
    m_pSpeedSlider->setEnabled(enable);
    m_pSpeedSlider->SetCurPos(m_pSpeedSlider->GetPosBySpeed(speed));
}

void DevSynPBVideoDisplay::UpdateButtonState(unsigned int count)
{
    for (ToolbarButton* button : m_pToolBar->ItemAll())
        if (button->group() == 1 && static_cast<unsigned int>(button->value()) == count) {
            m_pToolBar->setDefault(button);
            return;
        }
}

// ---- tool bar ----

tuint64 DevSynPBVideoDisplay::CommonTime(int fallback) const
{
    PlaybackTimeSlider* slider = TimeSlider();
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    int row = fallback;
    if (ctrl) {
        CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator windows(ctrl);
        while (windows.HasNext()) {
            windows.GetNext();
            if (windows.IsHasImage()) {
                row = windows.GetIndex();
                break;
            }
        }
    }
    const QDate date = slider ? slider->GetEventDate(fallback) : QDate::currentDate();
    const int cursor = slider ? slider->GetChannelCurTime(row) : 0;
    return static_cast<tuint64>(QDateTime(date, QTime(0, 0, 0)).toSecsSinceEpoch() + cursor);
}

void DevSynPBVideoDisplay::slot_clicked(ToolbarButton* button)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl || !button)
        return;
    const int id = button->id();
    const int selected = SelectedWindow();
    if (id >= BTN_LAYOUT_1 && id <= BTN_LAYOUT_25) {
        ctrl->SetDivideMode(button->value());
        return;
    }
    switch (id) {
    case BTN_CLOSE_ALL:
        ctrl->CloseAllStream();
        UpdatePlayControlBtnState(false, false, false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case BTN_PLAY: {
        CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator window(ctrl, selected);
        if (!window.HasNext())
            break;
        window.GetNext();
        if (window.IsHasImage()) {
            ctrl->SynPlay();
            break;
        }
        if (window.IsAttached())
            ctrl->Play(CommonTime(selected), selected);
        break;
    }
    case BTN_PAUSE:
        ctrl->SynPause();
        break;
    case BTN_STOP:
        ctrl->Stop();
        break;
    case BTN_NEXT_FRAME:
        ctrl->SynOneByOneForward();
        break;
    case BTN_CUT_BEGIN:
        if (PlaybackTimeSlider* slider = TimeSlider())
            slider->slot_SetBackupBeginTime();
        break;
    case BTN_CUT_END:
        if (PlaybackTimeSlider* slider = TimeSlider()) {
            slider->slot_SetBackupEndTime();
            SetButtonEnabled(BTN_DOWNLOAD, slider->hasBackupRgn());
        }
        break;
    case BTN_DOWNLOAD:
        Download();
        break;
    default:
        break;
    }
}

void DevSynPBVideoDisplay::Download()
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    PlaybackTimeSlider* slider = TimeSlider();
    if (!ctrl || !slider)
        return;
    PBPathShowAndModify dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString folder = dialog.selectPath();
    if (!PBPathShowAndModify::IsAcceptedFolder(folder))
        return;
    slider->slot_SetBackupEndTime();
    unsigned long long begin = 0;
    unsigned long long end = 0;
    slider->getBackupTime(begin, end);
    const int selected = SelectedWindow();
    const tuint32 channel = ctrl->GetChannelIDByIndex(selected);
    if (!IsChannelNode(channel))
        return;
    tuint32 device = 0;
    {
        COneNodeIterator nodes(channel);
        device = nodes.GetNode()->GetDevID();
    }
    if (!CNodeInfoHelper(channel).SupportStreamToFile()) {
        Vyre_MessageBox::Warning(
            Text("IDCS_CHANNEL_NOTSUPPORT_BACKUP").arg(CAreaHelper::NodeFullName(channel), CAreaHelper::NodeFullName(device)), nullptr);
        return;
    }
    CSingleton<PBBackupByTime>::GetInstance()->StartDownload(
        folder, channel, begin, end, -1, static_cast<tuint32>(GetEventMask(selected)),
        kDownloadSource);
}

void DevSynPBVideoDisplay::slot_SpeedChange(int speed)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl || !m_pSpeedSlider->isEnabled())
        return;
    CPlayerManager* players = CPlayerManager::GetInstance();
    CDevSynPlaybackOPCtrl::CDevSynPlaybackIterator windows(ctrl);
    while (windows.HasNext()) {
        windows.GetNext();
        int port = -1;
        unsigned int stream = 0;
        if (!windows.IsHasImage() || !windows.GetPortID(port) || !windows.GetStreamID(stream))
            continue;
        const int group = players->GetSynPortByPlayPort(port);
        ctrl->PlayToSpecialSpeed(group >= 0 ? group : port, stream, speed);
    }
}

// ---- events ----

void DevSynPBVideoDisplay::Update(event_notify_param event, CObservable<event_notify_param>*)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    switch (event.dwEvent) {
    case 513:
        if (ctrl && static_cast<int>(event.ullParam4) == SelectedWindow())
            m_pSpeedSlider->SetCurPos(m_pSpeedSlider->GetPosBySpeed(
                static_cast<tint32>(static_cast<tuint32>(event.ullParam1))));
        return;
    case 515:
        if (ctrl && ctrl->IsExistPlayPort(static_cast<int>(event.ullParam3)))
            ApplyStateEvent(static_cast<tuint32>(event.ullParam1), static_cast<int>(event.ullParam4));
        return;
    case 776:
        if (static_cast<tuint32>(event.ullParam1) == SYNC_PLAYER_END)
            emit sig_ThreadUpdateUI(776, static_cast<int>(event.ullParam2));
        return;
    case 4096:
        if (ctrl && ctrl->GetAudioWindow() >= 0)
            ctrl->CloseAudio(ctrl->GetAudioWindow());
        return;
    default:
        qDebug() << ">>>>>>DevSynPBVideoDisplay::Update<<<<<<" << event.dwEvent << " none handle.";
        return;
    }
}

void DevSynPBVideoDisplay::ApplyStateEvent(tuint32 state, int window)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    switch (state) {
    case CSinglePlay::PLAY_STATE_STOPPED:
        UpdatePlayControlBtnState(false, false, false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case CSinglePlay::PLAY_STATE_PLAYING:
        if (window != SelectedWindow())
            break;
        UpdatePlayControlBtnState(false, true, true, false, true);
        UpdatePlaySpeedSliderState(true, ctrl->GetSynSpeed());
        break;
    case CSinglePlay::PLAY_STATE_PAUSED:
        if (window != SelectedWindow())
            break;
        if (ctrl->IsSynWait(window)) {
            UpdatePlayControlBtnState(false, false, true, false, true);
            UpdatePlaySpeedSliderState(false, ctrl->GetSynSpeed());
        } else {
            UpdatePlayControlBtnState(true, false, true, true, true);
            UpdatePlaySpeedSliderState(false, 1);
        }
        break;
    default:
        break;
    }
}

void DevSynPBVideoDisplay::slot_ThreadUpdateUI(tuint32 code, int index)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    if (code == 776)
        ctrl->NotifyStreamNormalEnd(index);
    if (index != SelectedWindow())
        return;
    switch (code) {
    case 776:
    case 773:
    case CDevSynPlaybackViewWnd::NO_RECORD_DATA:
        UpdatePlayControlBtnState(false, false, true, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case 774:
        UpdatePlayControlBtnState(false, false, false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case 786:
        if (ctrl->IsSuccessOpenInStream(index))
            UpdatePlayControlBtnState(false, true, true, false, true);
        else
            UpdatePlayControlBtnState(true, false, true, false, true);
        UpdatePlaySpeedSliderState(ctrl->IsSuccessOpenInStream(index), ctrl->GetSynSpeed());
        break;
    default:
        break;
    }
}

void DevSynPBVideoDisplay::slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex)
{
    CAppDevSynPlaybackStreamCtrl::GetInstance()->RefreshPlay(streamID, static_cast<tuint32>(frameIndex));
}

void DevSynPBVideoDisplay::slot_FrameRepaint(int cell)
{
    if (CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->RefreshPlay(cell);
}

void DevSynPBVideoDisplay::slot_DeleteNode(tuint32 channel)
{
    if (CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->CloseStreamsByChannelNode(channel);
}

// ---- mouse, painting, drops ----

void DevSynPBVideoDisplay::mousePressEvent(QMouseEvent* event)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!ctrl || window < 0)
        return;
    ctrl->GetVideoDisplayWndManager()->SetCurSel(window);
    repaint();
}

void DevSynPBVideoDisplay::mouseDoubleClickEvent(QMouseEvent* event)
{
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!ctrl || window < 0 || event->button() != Qt::LeftButton)
        return;
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    grid->SetRegionCellMax(window);
    grid->OnSize();
}

void DevSynPBVideoDisplay::paintEvent(QPaintEvent* event)
{
    Vyre_VideoBaseUI::paintEvent(event);
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    const int selected = SelectedWindow();
    if (selected >= 0) {
        QRect cell;
        ctrl->GetVideoDisplayWndManager()->GetRegionCellRect(selected, cell);
        QPainter painter(this);
        painter.fillRect(QRect(m_pDisplayFrame->mapTo(this, cell.topLeft()), cell.size())
                             .adjusted(-2, -2, 2, 2),
                         Qt::green);
    }
}

void DevSynPBVideoDisplay::resizeEvent(QResizeEvent* event)
{
    Vyre_VideoBaseUI::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_pDisplayFrame->setGeometry(0, 0, w, h - TOOLBAR_HEIGHT);
    m_pToolBar->setGeometry(0, h - TOOLBAR_HEIGHT, w, TOOLBAR_HEIGHT);
    if (CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->GetVideoDisplayWndManager()->OnSize();
}

void DevSynPBVideoDisplay::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(AreaChannelTree::PLAYBACK_CHANNEL_MIME)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DevSynPBVideoDisplay::dragMoveEvent(QDragMoveEvent* event)
{
    if (!PlaybackVideo::AcceptChannelDrag(event))
        return;
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (ctrl && window >= 0)
        ctrl->GetVideoDisplayWndManager()->SetCurSel(window);
}

void DevSynPBVideoDisplay::dropEvent(QDropEvent* event)
{
    tuint32 channel = 0;
    const bool isChannel = PlaybackVideo::DroppedChannel(event, channel);
    CDevSynPlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!isChannel || !ctrl || window < 0)
        return;
    ctrl->GetVideoDisplayWndManager()->SetCurSel(window);
    emit sig_DropOpenChannelRecord(channel, window);
}
