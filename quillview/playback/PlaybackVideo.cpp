#include "PlaybackVideo.h"

#include "CAppPlaybackStreamCtrl.h"
#include "CCompatiblePlaybackOPCtrl.h"
#include "IntelligentPlaybackSignal.h"
#include "PBBackupByTime.h"
#include "PBRecordEventList.h"
#include "PlaybackTXBar.h"
#include "PlaybackTimeSlider.h"
#include "CPlaybackViewWnd.h"
#include "device/NodeInfoHelper.h"
#include "device/AreaChannelTree.h"
#include "funcpage/CWorkerCall.h"
#include "live/CAudioDeviceManager.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CPlayerManager.h"
#include "live/CSinglePlay.h"
#include "live/CVideoDisplayWndManager.h"
#include "live/LiveEventMetaType.h"
#include "live/LivePaneSnapshots.h"
#include "live/Vyre_LiveVideoDisplayAndFuncUI.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "shell/CViewUIManagerBase.h"
#include "widgets/DisplayFrame.h"
#include "widgets/QluMenu.h"
#include "widgets/QluVideoSpeedSlider.h"
#include "widgets/ToolbarButton.h"
#include "widgets/UiText.h"
#include "widgets/VideoToolbar.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CSingleton.h"
#include "CTypeCheck.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDebug>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>

using MV_INTERACTION_DEF::event_notify_param;
using UiText::Text;

namespace {

const unsigned int kPlaybackEndCode = 0xD01;

} // namespace

PlaybackVideo::PlaybackVideo(unsigned int viewId, QWidget* parent)
    : Vyre_VideoBaseUI(parent), m_dwViewID(viewId), m_pToolBar(nullptr), m_pSpeedSlider(nullptr),
      m_pTXBar(nullptr), m_pRecordList(nullptr), m_pMenu(nullptr), m_bZoomDragging(false),
      m_pOwnCtrl(nullptr)
{
    setObjectName(QStringLiteral("playbackVideo"));
    setMouseTracking(true);
    setAcceptDrops(true);
    m_pTXBar = new PlaybackTXBar(this);
    m_pToolBar = new VideoToolbar(this);
    m_pToolBar->setObjectName(QStringLiteral("playbackToolBar"));
    m_pRecordList = new PBRecordEventList(this);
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
        {nullptr, 0, 0, 0, nullptr}, // a gap of 100 pixels
        {":/skin/PB_play.png", BTN_PLAY, 0, 0, "IDCS_PLAY"},
        {":/skin/PB_pause.png", BTN_PAUSE, 0, 0, "IDCS_PAUSE"},
        {":/skin/PB_stop.png", BTN_STOP, 0, 0, "IDCS_STOP"},
        {":/skin/PB_nextPicture.png", BTN_NEXT_FRAME, 0, 0, "IDCS_NEXT_FRAME"},
        {":/skin/PB_cutBegin.png", BTN_CUT_BEGIN, 0, 0, nullptr},
        {":/skin/PB_cutEnd.png", BTN_CUT_END, 0, 0, nullptr},
        {":/skin/PB_startDownload.png", BTN_DOWNLOAD, 0, 0, nullptr},
        {":/skin/PB_EventList.png", BTN_EVENT_LIST, 0, 0, nullptr},
    };
    for (const auto& item : items) {
        if (!item.icon) {
            m_pToolBar->addSpacer(100);
            continue;
        }
        ToolbarButton* button =
            m_pToolBar->addItem(QString::fromLatin1(item.icon), item.id, item.group, item.value);
        button->setObjectName(QStringLiteral("pbButton%1").arg(item.id));
        if (item.tip)
            button->setToolTip(Text(item.tip));
    }
    m_pSpeedSlider = new QluVideoSpeedSlider(this);
    m_pSpeedSlider->setObjectName(QStringLiteral("speedSlider"));
    m_pToolBar->addItem(BTN_SPEED, m_pSpeedSlider);
    m_pSpeedSlider->SetCurPos(m_pSpeedSlider->GetPosBySpeed(1));

    connect(m_pTXBar, &PlaybackTXBar::sig_Close, this, &PlaybackVideo::slot_CloseChannel);
    connect(m_pTXBar, &PlaybackTXBar::sig_Snap, this, &PlaybackVideo::slot_ScreenShot);
    connect(m_pTXBar, &PlaybackTXBar::sig_ZoomOut, this, &PlaybackVideo::slot_ZoomOut);
    connect(m_pTXBar, &PlaybackTXBar::sig_NormalSize, this, &PlaybackVideo::slot_NormalSize);
    connect(m_pTXBar, &PlaybackTXBar::sig_AudioStatuChange, this, &PlaybackVideo::slot_AudioStatuChange);
    connect(m_pSpeedSlider, &QluVideoSpeedSlider::sig_speed, this, &PlaybackVideo::slot_SpeedChange);
    connect(m_pToolBar, &VideoToolbar::sig_clicked, this, &PlaybackVideo::slot_clicked);
    connect(this, &PlaybackVideo::sig_ThreadUpdateUI, this, &PlaybackVideo::slot_ThreadUpdateUI,
            Qt::QueuedConnection);
    RegisterLiveEventMetaType();
    connect(this, &PlaybackVideo::sig_SnapPicture, this, &PlaybackVideo::SavePicture,
            Qt::QueuedConnection);
    connect(IntelligentPlaybackSignal::GetInstance(), &PlaybackRefreshSignal::sig_RefreshPlay, this,
            &PlaybackVideo::slot_ThreadSendFrameIndex, Qt::QueuedConnection);

    CPlayerManager* players = CPlayerManager::GetInstance();
    players->DeleteObserver(this);
    players->AddObserver(this);
    CAudioDeviceManager* audio = CAudioDeviceManager::GetInstance();
    audio->DeleteObserver(static_cast<CObserver<event_notify_param>*>(this));
    audio->AddObserver(static_cast<CObserver<event_notify_param>*>(this));

    m_pMenu = new QluMenu(this);
    m_pTXBar->installEventFilter(this);
    for (QPushButton* button : m_pTXBar->findChildren<QPushButton*>())
        button->installEventFilter(this);
}

PlaybackVideo::~PlaybackVideo()
{
    // No snapshot picture may arrive once the pane is going.
    if (CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl()) {
        std::lock_guard<std::mutex> lock(m_SnapLock);
        for (const auto& entry : m_SnapMap)
            ctrl->DeleteObserver(entry.first, this);
    }
    CSyncObserver<CDecodeFrameData*>::DetachFromAll();
    if (CAudioDeviceManager::HasInstance())
        CAudioDeviceManager::GetInstance()->DeleteObserver(
            static_cast<CObserver<event_notify_param>*>(this));
    if (CPlayerManager::HasInstance())
        CPlayerManager::GetInstance()->DeleteObserver(this);
}

QWidget* PlaybackVideo::DisplayArea() const { return m_pDisplayFrame; }

CCompatiblePlaybackOPCtrl* PlaybackVideo::GetViewOPCtrl() const
{
    if (m_pOwnCtrl)
        return m_pOwnCtrl;
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element ? dynamic_cast<CCompatiblePlaybackOPCtrl*>(element->m_pViewOPCtrl) : nullptr;
}

bool PlaybackVideo::IsFullScreen() const
{
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element && element->IsFullScreen();
}

int PlaybackVideo::WindowAt(const QPoint& panePoint) const
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl || !ctrl->GetVideoDisplayWndManager())
        return -1;
    return ctrl->GetVideoDisplayWndManager()->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, panePoint));
}

int PlaybackVideo::MouseWindow() const { return WindowAt(m_LastMousePos); }

int PlaybackVideo::SelectedWindow() const
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    return ctrl ? ctrl->GetVideoDisplayWndManager()->GetCurSel() : -1;
}

void PlaybackVideo::SetButtonEnabled(int id, bool enabled)
{
    if (ToolbarButton* button = m_pToolBar->itemAt(id))
        button->setEnabled(enabled);
}

void PlaybackVideo::UpdatePlayControlBtnState(bool play, bool pause, bool stop, bool next)
{
    SetButtonEnabled(BTN_PLAY, play);
    SetButtonEnabled(BTN_PAUSE, pause);
    SetButtonEnabled(BTN_STOP, stop);
    SetButtonEnabled(BTN_NEXT_FRAME, next);
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    // Stepping one picture is offered only where one window is in play.
    int withPicture = 0;
    CCompatiblePlaybackOPCtrl::CPlaybackIterator windows(ctrl);
    while (windows.HasNext() && withPicture < 2) {
        windows.GetNext();
        if (windows.IsHasImage())
            ++withPicture;
    }
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    if (!(grid->GetRegionCellCount() == 1 || withPicture == 1 || grid->IsRegionCellMaxMode()))
        SetButtonEnabled(BTN_NEXT_FRAME, false);
}

void PlaybackVideo::UpdatePlaySpeedSliderState(bool enable, int speed)
{
    m_pSpeedSlider->setEnabled(enable);
    m_pSpeedSlider->SetCurPos(m_pSpeedSlider->GetPosBySpeed(speed));
}

void PlaybackVideo::UpdateButtonState(unsigned int count)
{
    for (ToolbarButton* button : m_pToolBar->ItemAll())
        if (button->group() == 1 && static_cast<unsigned int>(button->value()) == count) {
            m_pToolBar->setDefault(button);
            return;
        }
}

void PlaybackVideo::UpdateBackUpBtnState(bool begin, bool end, bool download)
{
    SetButtonEnabled(BTN_CUT_BEGIN, begin);
    SetButtonEnabled(BTN_CUT_END, end);
    SetButtonEnabled(BTN_DOWNLOAD, download);
}

void PlaybackVideo::ShowTXBar(short index)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (index == -1 || !ctrl)
        return;
    if (!window()->isActiveWindow() && !m_pTXBar->isActiveWindow())
        return;
    QRect cell;
    ctrl->GetVideoDisplayWndManager()->GetRegionCellRect(index, cell);
    const QPoint topLeft = m_pDisplayFrame->mapToGlobal(cell.topLeft());
    const QRect global(topLeft, cell.size());
    m_pTXBar->setGeometry(global.left(), global.top() + global.height() - 30, global.width(), 30);
    m_pTXBar->show();
    m_pTXBar->lower();
    m_pTXBar->setBoundingRect(global);
}

// ---- tool bar ----

void PlaybackVideo::slot_clicked(ToolbarButton* button)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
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
        UpdatePlayControlBtnState(false, false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case BTN_PLAY: {
        CCompatiblePlaybackOPCtrl::CPlaybackIterator window(ctrl, selected);
        if (!window.HasNext())
            break;
        window.GetNext();
        if (ctrl->IsSynPlay() && window.IsHasImage()) {
            ctrl->SynPlay();
            break;
        }
        int port = 0;
        if (!window.GetPortID(port) || port <= 0)
            break;
        PlaybackTimeSlider* slider = nullptr;
        if (CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID))
            if (element->m_pViewUI)
                slider = qobject_cast<PlaybackTimeSlider*>(
                    element->m_pViewUI->GetViewWndElement(CPlaybackViewWnd::ELEMENT_TIME_SLIDER));
        const QDate date = slider ? slider->GetEventDate(selected) : QDate::currentDate();
        const int cursor = slider ? slider->GetChannelCurTime(selected) : 0;
        const qint64 midnight = QDateTime(date, QTime(0, 0, 0)).toSecsSinceEpoch();
        ctrl->Play(static_cast<tuint64>(midnight + cursor), selected);
        break;
    }
    case BTN_PAUSE:
        if (ctrl->IsSynPlay())
            ctrl->SynPause();
        else
            ctrl->Pause(-1);
        break;
    case BTN_STOP:
        ctrl->Stop();
        break;
    case BTN_NEXT_FRAME:
        if (ctrl->IsSynPlay())
            ctrl->SynOneByOneForward();
        else
            ctrl->OneByOneForward(-1);
        break;
    case BTN_CUT_BEGIN:
        emit sig_ClickBackupBeginTime();
        break;
    case BTN_CUT_END:
        emit sig_ClickBackupEndTime();
        break;
    case BTN_DOWNLOAD:
        CSingleton<PBBackupByTime>::GetInstance()->setVisible(true);
        break;
    case BTN_EVENT_LIST: {
        if (selected < 0)
            break;
        const tuint32 eventId = ctrl->GetEventIDByIndex(selected);
        const QPoint topRight = mapToGlobal(QPoint(width(), 10));
        const int bottom = mapToGlobal(QPoint(0, height() - TOOLBAR_HEIGHT)).y();
        m_pRecordList->setGeometry(topRight.x() - m_pRecordList->width(), topRight.y(),
                                   m_pRecordList->width(), bottom - topRight.y());
        m_pRecordList->UpdateEventList(eventId);
        m_pRecordList->show();
        break;
    }
    default:
        break;
    }
}

void PlaybackVideo::slot_SpeedChange(int speed)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl || !m_pSpeedSlider->isEnabled())
        return;
    if (!ctrl->IsSynPlay()) {
        ctrl->PlayToSpecialSpeed(SelectedWindow(), speed);
        return;
    }
    CCompatiblePlaybackOPCtrl::CPlaybackIterator windows(ctrl);
    while (windows.HasNext()) {
        windows.GetNext();
        if (windows.IsHasImage())
            ctrl->PlayToSpecialSpeed(windows.GetIndex(), speed);
    }
}

// ---- events ----

void PlaybackVideo::Update(event_notify_param event, CObservable<event_notify_param>*)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    switch (event.dwEvent) {
    case 513:
        if (ctrl && static_cast<int>(event.ullParam4) == SelectedWindow())
            m_pSpeedSlider->SetCurPos(
                m_pSpeedSlider->GetPosBySpeed(static_cast<tint32>(static_cast<tuint32>(event.ullParam1))));
        return;
    case 515:
        if (ctrl && ctrl->IsExistPlayPort(static_cast<int>(event.ullParam3)))
            ApplyStateEvent(static_cast<tuint32>(event.ullParam1), static_cast<int>(event.ullParam4));
        return;
    case 776:
        if (static_cast<tuint32>(event.ullParam1) == kPlaybackEndCode)
            emit sig_ThreadUpdateUI(776, static_cast<int>(event.ullParam2));
        return;
    case 4096:
        if (ctrl && ctrl->GetAudioWindow() >= 0)
            ctrl->CloseAudio(ctrl->GetAudioWindow());
        return;
    case 257:
    case 260:
    case 261:
    case 786:
    case 788:
        return;
    default:
        qDebug() << ">>>>>>PlaybackVideo::Update<<<<<<" << event.dwEvent << " none handle.";
        return;
    }
}

void PlaybackVideo::ApplyStateEvent(tuint32 state, int window)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    switch (state) {
    case CSinglePlay::PLAY_STATE_STOPPED:
        UpdatePlayControlBtnState(false, false, false, false);
        UpdateBackUpBtnState(false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case CSinglePlay::PLAY_STATE_PLAYING:
        if (window != SelectedWindow())
            break;
        UpdatePlayControlBtnState(false, true, true, false);
        {
            int rate = 1;
            ctrl->GetCurPlaySpeed(rate);
            UpdatePlaySpeedSliderState(true, rate);
        }
        break;
    case CSinglePlay::PLAY_STATE_PAUSED:
        if (window != SelectedWindow())
            break;
        if (ctrl->IsSynWait(window)) {
            UpdatePlayControlBtnState(false, false, true, false);
            int rate = 1;
            ctrl->GetCurPlaySpeed(rate);
            UpdatePlaySpeedSliderState(false, rate);
        } else {
            UpdatePlayControlBtnState(true, false, true, true);
            UpdatePlaySpeedSliderState(false, 1);
        }
        break;
    default:
        break;
    }
}

void PlaybackVideo::slot_ThreadUpdateUI(tuint32 code, int index)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    if (code == 776)
        ctrl->NotifyStreamNormalEnd(index);
    if (index != SelectedWindow())
        return;
    switch (code) {
    case 776:
    case 773:
    case 0x2000001E:
        UpdatePlayControlBtnState(false, false, true, false);
        UpdatePlaySpeedSliderState(false, 1);
        break;
    case 774:
        UpdatePlayControlBtnState(false, false, false, false);
        UpdatePlaySpeedSliderState(false, 1);
        m_pTXBar->hide();
        break;
    case 786:
        if (ctrl->IsSuccessOpenInStream(index)) {
            UpdatePlayControlBtnState(false, true, true, false);
            UpdatePlaySpeedSliderState(true, 1);
        } else {
            UpdatePlayControlBtnState(true, false, true, false);
            UpdatePlaySpeedSliderState(false, 1);
        }
        break;
    default:
        break;
    }
}

void PlaybackVideo::slot_ThreadSendFrameIndex(tuint32 streamID, tint32 frameIndex)
{
    CAppPlaybackStreamCtrl::GetInstance()->RefreshPlay(streamID, static_cast<tuint32>(frameIndex));
}

// ---- window actions ----

void PlaybackVideo::slot_CloseChannel()
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = MouseWindow();
    if (!ctrl || window < 0)
        return;
    ctrl->CloseStream(window);
    m_pTXBar->hide();
}

void PlaybackVideo::slot_OpenAudio()
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = MouseWindow();
    if (ctrl && window >= 0)
        ctrl->OpenAudio(window);
}

void PlaybackVideo::slot_CloseAudio()
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = MouseWindow();
    if (ctrl && window >= 0)
        ctrl->CloseAudio(window);
}

void PlaybackVideo::slot_AudioStatuChange(bool on)
{
    if (on)
        slot_OpenAudio();
    else
        slot_CloseAudio();
}

void PlaybackVideo::slot_ZoomOut()
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = MouseWindow();
    if (ctrl && window >= 0)
        ctrl->ZoomOut(window);
}

void PlaybackVideo::slot_NormalSize()
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = MouseWindow();
    if (ctrl && window >= 0)
        ctrl->ZoomReset(window);
}

void PlaybackVideo::slot_DeleteNode(tuint32 channel)
{
    if (CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->CloseStreamsByChannelNode(channel);
}

// ---- snapshots ----

void PlaybackVideo::slot_ScreenShot()
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = MouseWindow();
    if (!ctrl || window < 0)
        return;
    const int count = LivePaneSnapshots::SnapFrameCount();
    // Without the path setting there is no folder the user chose: refused, not guessed.
    QString folder;
    if (!LivePaneSnapshots::ReadCaptureFolder(folder) || !LivePaneSnapshots::PrepareFolder(folder)) {
        Vyre_MessageBox::Error(Text("IDCS_SNAP_PATH_ERROR"), nullptr);
        return;
    }
    m_strSnapFolder = folder;
    ctrl->DeleteObserver(window, this);
    const tuint32 stream = ctrl->AddObserver(window, this);
    std::lock_guard<std::mutex> lock(m_SnapLock);
    SnapInfo& entry = m_SnapMap[window];
    entry.dwStreamID = stream;
    entry.nLeft = count;
    entry.dwChannelID = ctrl->GetChannelIDByIndex(window);
    entry.bDone = false;
}

bool PlaybackVideo::GetSnapInfo(int window, SnapInfo& info)
{
    std::lock_guard<std::mutex> lock(m_SnapLock);
    auto it = m_SnapMap.find(window);
    if (it == m_SnapMap.end())
        return false;
    info = it->second;
    return true;
}

void PlaybackVideo::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*)
{
    if (!frame || frame->m_dwKind != CDecodeFrameData::KIND_PICTURE)
        return;
    bool last = false;
    unsigned int channel = 0;
    int window = -1;
    {
        std::lock_guard<std::mutex> lock(m_SnapLock);
        window = LivePaneSnapshots::ClaimPicture(m_SnapMap, frame->m_dwStreamID, last, channel);
    }
    if (window < 0)
        return;
    // Copied outside the lock: a picture of 1080p is some megabytes.
    emit sig_SnapPicture(CopyDecodedPicture(*frame), channel, window);
    if (last)
        QMetaObject::invokeMethod(this, [this, window] { StopSnap(window); }, Qt::QueuedConnection);
}

void PlaybackVideo::StopSnap(int window)
{
    if (CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->DeleteObserver(window, this);
}

void PlaybackVideo::SavePicture(const QSharedPointer<CDecodeFrameData>& copy, tuint32 channel,
                                int window)
{
    Q_UNUSED(window);
    QString name;
    if (!copy || !GetViewOPCtrl() || !LivePaneSnapshots::ChannelFullName(channel, name))
        return;
    const QString file =
        Vyre_LiveVideoDisplayAndFuncUI::MakeSnapFileName(m_strSnapFolder, name, copy->m_ullTime);
    // Converting and writing (about 6 MB at 1080p) happen on a worker, under no lock.
    CWorkerCall::Run(
        this,
        [copy, file] {
            return CSinglePlay::WritePictureFile(copy->GetFrameData(), copy->GetFrameDataLen(),
                                                 copy->m_BitmapHeader, file);
        },
        [this, file](bool ok) {
            emit sig_StringMsg(ok ? Text("IDCS_SNAP_SUCCESS_AND_PATH") + file : Text("IDCS_SNAP_FAILURE"));
        });
}

// ---- mouse ----

bool PlaybackVideo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
        const int window = WindowAt(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos()));
        if (ctrl && window >= 0)
            ctrl->GetVideoDisplayWndManager()->SetCurSel(window);
    }
    return Vyre_VideoBaseUI::eventFilter(watched, event);
}

void PlaybackVideo::mouseMoveEvent(QMouseEvent* event)
{
    m_LastMousePos = event->pos();
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!ctrl || window < 0) {
        m_pTXBar->hide();
        return;
    }
    bool show = false;
    CCompatiblePlaybackOPCtrl::CPlaybackIterator player(ctrl, window);
    if (player.HasNext()) {
        player.GetNext();
        int port = 0;
        if (player.IsHasImage() && ctrl->IsSuccessOpenInStream(window)
            && !ctrl->IsStreamNormalEnd(window) && player.GetPortID(port)
            && CPlayerManager::GetInstance()->GetPlayState(port) == CSinglePlay::PLAY_STATE_PLAYING) {
            unsigned int channel = 0;
            player.GetChannelID(channel);
            m_pTXBar->UpdateAudioState(static_cast<int>(channel), player.IsAudioOpend());
            show = true;
        }
    }
    if (show)
        ShowTXBar(static_cast<short>(window));
    else
        m_pTXBar->hide();
    if (m_bZoomDragging) {
        ctrl->ZoomMove(window, m_PrevDragPos.x() - event->x(), event->y() - m_PrevDragPos.y());
        m_PrevDragPos = event->pos();
    }
}

void PlaybackVideo::mousePressEvent(QMouseEvent* event)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!ctrl || window < 0)
        return;
    ctrl->GetVideoDisplayWndManager()->SetCurSel(window);
    repaint();
    if (ctrl->IsZoomOut(window)) {
        m_bZoomDragging = true;
        m_PrevDragPos = event->pos();
        if (QWidget* cell = ctrl->GetVideoDisplayWndManager()->GetCellWidget(window))
            cell->setCursor(Qt::OpenHandCursor);
    }
}

void PlaybackVideo::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bZoomDragging)
        return;
    m_bZoomDragging = false;
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (ctrl && window >= 0)
        if (QWidget* cell = ctrl->GetVideoDisplayWndManager()->GetCellWidget(window))
            cell->setCursor(Qt::ArrowCursor);
}

void PlaybackVideo::mouseDoubleClickEvent(QMouseEvent* event)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!ctrl || window < 0 || event->button() != Qt::LeftButton)
        return;
    CVideoDisplayWndManager* grid = ctrl->GetVideoDisplayWndManager();
    grid->SetRegionCellMax(window);
    grid->OnSize();
    if (m_pTXBar->isVisible())
        ShowTXBar(static_cast<short>(window));
}

void PlaybackVideo::paintEvent(QPaintEvent* event)
{
    Vyre_VideoBaseUI::paintEvent(event);
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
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
    CCompatiblePlaybackOPCtrl::CPlaybackIterator windows(ctrl);
    while (windows.HasNext()) {
        windows.GetNext();
        int port = 0;
        if (windows.GetPortID(port) && port > 0)
            ctrl->RefreshPlay(windows.GetIndex());
    }
}

void PlaybackVideo::resizeEvent(QResizeEvent* event)
{
    Vyre_VideoBaseUI::resizeEvent(event);
    const int w = width();
    const int h = height();
    if (IsFullScreen()) {
        m_pDisplayFrame->setGeometry(0, 0, w, h);
        m_pToolBar->hide();
    } else {
        m_pDisplayFrame->setGeometry(0, 0, w, h - TOOLBAR_HEIGHT);
        m_pToolBar->setGeometry(0, h - TOOLBAR_HEIGHT, w, TOOLBAR_HEIGHT);
        m_pToolBar->show();
    }
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    ctrl->GetVideoDisplayWndManager()->OnSize();
    const int selected = SelectedWindow();
    if (m_pTXBar->isVisible() && selected >= 0)
        ShowTXBar(static_cast<short>(selected));
}

void PlaybackVideo::contextMenuEvent(QContextMenuEvent* event)
{
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!ctrl || window < 0)
        return;
    m_LastMousePos = event->pos();
    ctrl->GetVideoDisplayWndManager()->SetCurSel(window);
    m_pMenu->clear();
    CCompatiblePlaybackOPCtrl::CPlaybackIterator player(ctrl, window);
    int port = 0;
    if (player.HasNext()) {
        player.GetNext();
        player.GetPortID(port);
    }
    if (port > 0) {
        if (player.IsHasImage() && ctrl->IsSuccessOpenInStream(window)
            && !ctrl->IsStreamNormalEnd(window)) {
            connect(m_pMenu->addAction(Text("IDCS_SNAP")), &QAction::triggered, this,
                    &PlaybackVideo::slot_ScreenShot);
            unsigned int channel = 0;
            player.GetChannelID(channel);
            if (CNodeInfoHelper(channel).SupportAudioCtrl()) {
                if (player.IsAudioOpend())
                    connect(m_pMenu->addAction(Text("IDCS_CLOSE_AUDIO")), &QAction::triggered,
                            this, &PlaybackVideo::slot_CloseAudio);
                else
                    connect(m_pMenu->addAction(Text("IDCS_OPEN_AUDIO")), &QAction::triggered, this,
                            &PlaybackVideo::slot_OpenAudio);
            }
        }
        connect(m_pMenu->addAction(Text("IDCS_CLOSE_CHANNEL")), &QAction::triggered, this,
                &PlaybackVideo::slot_CloseChannel);
    }
    m_pMenu->popup(event->globalPos());
}

// ---- drag and drop ----

bool PlaybackVideo::DecodeDragChannel(const QByteArray& bytes, tuint32& channel)
{
    if (bytes.size() != 12)
        return false;
    QDataStream in(bytes);
    qint32 area = 0;
    qint32 node = 0;
    qint32 type = 0;
    in >> area >> node >> type;
    channel = static_cast<tuint32>(node);
    return in.status() == QDataStream::Ok;
}

bool PlaybackVideo::AcceptChannelDrag(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(AreaChannelTree::PLAYBACK_CHANNEL_MIME))) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    return true;
}

bool PlaybackVideo::DroppedChannel(QDropEvent* event, tuint32& channel)
{
    channel = 0;
    if (!AcceptChannelDrag(event) ||
        !DecodeDragChannel(event->mimeData()->data(QLatin1String(AreaChannelTree::PLAYBACK_CHANNEL_MIME)), channel))
        return false;
    COneNodeIterator nodes(channel);
    CLocalNode* node = nodes.GetNode();
    return node && CTypeCheck::IsChannel_s(node->GetNodeType());
}

void PlaybackVideo::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(AreaChannelTree::PLAYBACK_CHANNEL_MIME)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PlaybackVideo::dragMoveEvent(QDragMoveEvent* event)
{
    if (!AcceptChannelDrag(event))
        return;
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (ctrl && window >= 0)
        ctrl->GetVideoDisplayWndManager()->SetCurSel(window);
}

void PlaybackVideo::dropEvent(QDropEvent* event)
{
    tuint32 channel = 0;
    const bool isChannel = DroppedChannel(event, channel);
    CCompatiblePlaybackOPCtrl* ctrl = GetViewOPCtrl();
    const int window = WindowAt(event->pos());
    if (!isChannel || !ctrl || window < 0)
        return;
    ctrl->GetVideoDisplayWndManager()->SetCurSel(window);
    emit sig_DropOpenChannelRecord(channel, window);
}

void PlaybackVideo::hideEvent(QHideEvent* event)
{
    Vyre_VideoBaseUI::hideEvent(event);
    m_pTXBar->hide();
}
