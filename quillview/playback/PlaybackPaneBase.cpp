/*
 * Turns mouse, menu, toolbar and drop input on a grid of video windows into actions on a single
 * window, and takes its snapshots. The floating bar and the context menu pass no window index:
 * their slots act on the window under m_LastMousePos, which mouse moves and the context menu keep
 * current. For a snapshot, slot_ScreenShot registers a stream in m_SnapMap, Update claims matching
 * pictures, and SavePicture has a worker write them. Update may run outside the interface thread,
 * so m_SnapMap is guarded by m_SnapLock and the rest is handed over through queued calls. A null
 * Grid means that the pane has no windows.
 */
#include "PlaybackPaneBase.h"

#include "PlaybackTXBar.h"
#include "device/AreaChannelTree.h"
#include "device/NodeInfoHelper.h"
#include "funcpage/CWorkerCall.h"
#include "live/CAudioDeviceManager.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CPlayerManager.h"
#include "live/CSinglePlay.h"
#include "live/CVideoDisplayWndManager.h"
#include "live/LiveEventMetaType.h"
#include "live/LivePaneSnapshots.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "widgets/DisplayFrame.h"
#include "widgets/QluMenu.h"
#include "widgets/QluVideoSpeedSlider.h"
#include "widgets/ToolbarButton.h"
#include "widgets/UiText.h"
#include "widgets/VideoToolbar.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"

#include <QAction>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>

using MV_INTERACTION_DEF::event_notify_param;
using UiText::Text;

PlaybackPaneBase::PlaybackPaneBase(unsigned int viewId, QWidget* parent)
    : Vyre_VideoBaseUI(parent), m_dwViewID(viewId), m_pToolBar(nullptr), m_pSpeedSlider(nullptr),
      m_pTXBar(nullptr), m_pMenu(nullptr), m_bZoomDragging(false)
{
    // Without tracking, moves would arrive only while a button is held, and the floating bar would
    // not appear on hovering.
    setMouseTracking(true);
    setAcceptDrops(true);
    m_pTXBar = new PlaybackTXBar(this);
    m_pToolBar = new VideoToolbar(this);
    m_pMenu = new QluMenu(this);

    connect(m_pTXBar, &PlaybackTXBar::sig_Close, this, &PlaybackPaneBase::slot_CloseChannel);
    connect(m_pTXBar, &PlaybackTXBar::sig_Snap, this, &PlaybackPaneBase::slot_ScreenShot);
    connect(m_pTXBar, &PlaybackTXBar::sig_ZoomOut, this, &PlaybackPaneBase::slot_ZoomOut);
    connect(m_pTXBar, &PlaybackTXBar::sig_NormalSize, this, &PlaybackPaneBase::slot_NormalSize);
    connect(m_pTXBar, &PlaybackTXBar::sig_AudioStatuChange, this,
            &PlaybackPaneBase::slot_AudioStatuChange);
    connect(m_pToolBar, &VideoToolbar::sig_clicked, this, &PlaybackPaneBase::slot_clicked);
    connect(this, &PlaybackPaneBase::sig_ThreadUpdateUI, this, &PlaybackPaneBase::slot_ThreadUpdateUI,
            Qt::QueuedConnection);
    // A queued signal can carry only argument types known to Qt's meta-type system, so the
    // registration comes before the connection below.
    RegisterLiveEventMetaType();
    connect(this, &PlaybackPaneBase::sig_SnapPicture, this, &PlaybackPaneBase::SavePicture,
            Qt::QueuedConnection);

    // A press on the bar or its buttons goes to them and not to mousePressEvent, so eventFilter
    // selects the window underneath. Only buttons that exist by now are covered; one added to the
    // bar later needs its own filter.
    m_pTXBar->installEventFilter(this);
    for (QPushButton* button : m_pTXBar->findChildren<QPushButton*>())
        button->installEventFilter(this);
}

PlaybackPaneBase::~PlaybackPaneBase() = default;

// An item without an icon stands for a gap. m_pSpeedSlider is null until this has run, so
// UpdatePlaySpeedSliderState must not be called earlier.
void PlaybackPaneBase::BuildToolBar(const ToolItem* items, int count, int gap,
                                    const QString& namePrefix)
{
    for (int i = 0; i < count; ++i) {
        const ToolItem& item = items[i];
        if (!item.icon) {
            m_pToolBar->addSpacer(gap);
            continue;
        }
        ToolbarButton* button =
            m_pToolBar->addItem(QString::fromLatin1(item.icon), item.id, item.group, item.value);
        button->setObjectName(namePrefix + QString::number(item.id));
        if (item.tip)
            button->setToolTip(Text(item.tip));
    }
    m_pSpeedSlider = new QluVideoSpeedSlider(this);
    m_pSpeedSlider->setObjectName(QStringLiteral("speedSlider"));
    m_pToolBar->addItem(SPEED_SLOT, m_pSpeedSlider);
    // Set before the signal is connected, so that the starting speed of 1 does not run
    // slot_SpeedChange.
    m_pSpeedSlider->SetCurPos(m_pSpeedSlider->GetPosBySpeed(1));
    connect(m_pSpeedSlider, &QluVideoSpeedSlider::sig_speed, this, &PlaybackPaneBase::slot_SpeedChange);
}

void PlaybackPaneBase::AttachToPlayers()
{
    CPlayerManager* players = CPlayerManager::GetInstance();
    // Removing first makes repeated calls harmless: the pane is registered once, however often it
    // is attached.
    players->DeleteObserver(this);
    players->AddObserver(this);
    CAudioDeviceManager* audio = CAudioDeviceManager::GetInstance();
    audio->DeleteObserver(static_cast<CObserver<event_notify_param>*>(this));
    audio->AddObserver(static_cast<CObserver<event_notify_param>*>(this));
}

void PlaybackPaneBase::DetachFromPlayers()
{
    // No snapshot picture may arrive once the pane is going.
    if (Grid()) {
        // The lock keeps Update from changing the entries while they are walked.
        std::lock_guard<std::mutex> lock(m_SnapLock);
        for (const auto& entry : m_SnapMap)
            DelSnapObserver(entry.first);
    }
    CSyncObserver<CDecodeFrameData*>::DetachFromAll();
    // Asked first because the managers may already be gone when the pane is taken down.
    if (CAudioDeviceManager::HasInstance())
        CAudioDeviceManager::GetInstance()->DeleteObserver(
            static_cast<CObserver<event_notify_param>*>(this));
    if (CPlayerManager::HasInstance())
        CPlayerManager::GetInstance()->DeleteObserver(this);
}

QWidget* PlaybackPaneBase::DisplayArea() const { return m_pDisplayFrame; }

QPoint PlaybackPaneBase::MousePosition(QMouseEvent* event) const { return event->pos(); }

int PlaybackPaneBase::WindowAt(const QPoint& panePoint) const
{
    // The grid counts in coordinates of the display frame, so the point is mapped from the pane
    // first. Callers take any negative index as no window.
    CVideoDisplayWndManager* grid = Grid();
    return grid ? grid->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, panePoint)) : -1;
}

// Uses the last noted position and not the present one: while the pointer is on the floating bar,
// the pane still remembers the window it came from.
int PlaybackPaneBase::MouseWindow() const { return WindowAt(m_LastMousePos); }

int PlaybackPaneBase::WindowSpeed(int window) const
{
    PaneWindow state;
    // A window without an open port has no player to ask and counts as normal speed.
    if (!GetPaneWindow(window, state) || state.port <= 0)
        return 1;
    return CPlayerManager::GetInstance()->GetPlayRate(state.port);
}

int PlaybackPaneBase::SelectedWindow() const
{
    CVideoDisplayWndManager* grid = Grid();
    return grid ? grid->GetCurSel() : -1;
}

void PlaybackPaneBase::SetButtonEnabled(int id, bool enabled)
{
    if (ToolbarButton* button = m_pToolBar->itemAt(id))
        button->setEnabled(enabled);
}

bool PlaybackPaneBase::IsButtonEnabled(int id) const
{
    ToolbarButton* button = m_pToolBar->itemAt(id);
    return button && button->isEnabled();
}

void PlaybackPaneBase::UpdatePlaySpeedSliderState(bool enable, int speed)
{
    m_pSpeedSlider->setEnabled(enable);
    m_pSpeedSlider->SetCurPos(m_pSpeedSlider->GetPosBySpeed(speed));
}

void PlaybackPaneBase::UpdateButtonState(unsigned int count)
{
    // Buttons of group 1 carry a window count as their value: a count of 4 marks the button with
    // value 4. If none matches, the marked button stays as it is.
    for (ToolbarButton* button : m_pToolBar->ItemAll())
        if (button->group() == 1 && static_cast<unsigned int>(button->value()) == count) {
            m_pToolBar->setDefault(button);
            return;
        }
}

void PlaybackPaneBase::ShowTXBar(short index)
{
    CVideoDisplayWndManager* grid = Grid();
    if (index < 0 || !grid)
        return;
    // The bar may itself be the active window, for instance after a click on it; testing only the
    // pane's window would then refuse to move it.
    if (!window()->isActiveWindow() && !m_pTXBar->isActiveWindow())
        return;
    QRect cell;
    grid->GetRegionCellRect(index, cell);
    m_pTXBar->ShowOver(QRect(m_pDisplayFrame->mapToGlobal(cell.topLeft()), cell.size()));
}

void PlaybackPaneBase::FollowSelection()
{
    // Moves a bar that is already visible and never brings up a hidden one.
    const int selected = SelectedWindow();
    if (m_pTXBar->isVisible() && selected >= 0)
        ShowTXBar(static_cast<short>(selected));
}

bool PlaybackPaneBase::IsFullScreen() const
{
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element && element->IsFullScreen();
}

void PlaybackPaneBase::resizeEvent(QResizeEvent* event)
{
    Vyre_VideoBaseUI::resizeEvent(event);
    const int w = width();
    const int h = height();
    // In full screen the frame takes the toolbar's strip as well.
    if (IsFullScreen()) {
        m_pDisplayFrame->setGeometry(0, 0, w, h);
        m_pToolBar->hide();
    } else {
        m_pDisplayFrame->setGeometry(0, 0, w, h - TOOLBAR_HEIGHT);
        m_pToolBar->setGeometry(0, h - TOOLBAR_HEIGHT, w, TOOLBAR_HEIGHT);
        m_pToolBar->show();
    }
    if (CVideoDisplayWndManager* grid = Grid()) {
        // Comes after the frame has its new size, and before the bar is placed, because the bar's
        // position is read from the cell rectangles.
        grid->OnSize();
        FollowSelection();
    }
}

void PlaybackPaneBase::PaintSelection()
{
    CVideoDisplayWndManager* grid = Grid();
    const int selected = SelectedWindow();
    if (!grid || selected < 0)
        return;
    QRect cell;
    grid->GetRegionCellRect(selected, cell);
    // A painter on a widget works only during its paint event, so this has to be called from
    // there.
    QPainter painter(this);
    // The rectangle grows by 2 pixels on each side: a cell of 320x240 at (100, 50) gives a fill of
    // 324x244 at (98, 48).
    painter.fillRect(QRect(m_pDisplayFrame->mapTo(this, cell.topLeft()), cell.size()).adjusted(-2, -2, 2, 2),
                     Qt::green);
}

// ---- window actions ----

void PlaybackPaneBase::slot_CloseChannel()
{
    const int window = MouseWindow();
    if (window < 0)
        return;
    CloseWindow(window);
    // Hidden at once, since no mouse move need follow that would hide it.
    m_pTXBar->hide();
}

void PlaybackPaneBase::slot_OpenAudio()
{
    const int window = MouseWindow();
    if (window >= 0)
        SetWindowAudio(window, true);
}

void PlaybackPaneBase::slot_CloseAudio()
{
    const int window = MouseWindow();
    if (window >= 0)
        SetWindowAudio(window, false);
}

void PlaybackPaneBase::slot_AudioStatuChange(bool on)
{
    if (on)
        slot_OpenAudio();
    else
        slot_CloseAudio();
}

void PlaybackPaneBase::slot_ZoomOut()
{
    const int window = MouseWindow();
    if (window >= 0)
        ZoomOut(window);
}

void PlaybackPaneBase::slot_NormalSize()
{
    const int window = MouseWindow();
    if (window >= 0)
        ZoomReset(window);
}

// ---- snapshots ----

void PlaybackPaneBase::slot_ScreenShot()
{
    const int window = MouseWindow();
    if (window < 0)
        return;
    const int count = LivePaneSnapshots::SnapFrameCount();
    // Without the path setting there is no folder the user chose: refused, not guessed.
    QString folder;
    if (!LivePaneSnapshots::ReadCaptureFolder(folder) || !LivePaneSnapshots::PrepareFolder(folder)) {
        Vyre_MessageBox::Error(Text("IDCS_SNAP_PATH_ERROR"), nullptr);
        return;
    }
    // One folder serves the whole pane and is read again when a picture arrives. It is set only
    // once the folder has been prepared, so a refused snapshot leaves the former one in place.
    m_strSnapFolder = folder;
    // Ends a snapshot still running for this window; its map entry is then reused with a new
    // stream id and a full count.
    DelSnapObserver(window);
    const tuint32 stream = AddSnapObserver(window);
    std::lock_guard<std::mutex> lock(m_SnapLock);
    SnapInfo& entry = m_SnapMap[window];
    entry.dwStreamID = stream;
    entry.nLeft = count;
    entry.dwChannelID = WindowChannel(window);
    entry.bDone = false;
}

bool PlaybackPaneBase::GetSnapInfo(int window, SnapInfo& info)
{
    // The entry is copied out under the lock, so the caller holds no reference into a map that
    // Update may change.
    std::lock_guard<std::mutex> lock(m_SnapLock);
    auto it = m_SnapMap.find(window);
    if (it == m_SnapMap.end())
        return false;
    info = it->second;
    return true;
}

void PlaybackPaneBase::Update(CDecodeFrameData* frame, CSyncObservable<CDecodeFrameData*>*)
{
    if (!frame || frame->m_dwKind != CDecodeFrameData::KIND_PICTURE)
        return;
    bool last = false;
    unsigned int channel = 0;
    int window = -1;
    {
        // Matches the picture to a window by its stream id. A negative result means that no
        // snapshot wants it, which is no error.
        std::lock_guard<std::mutex> lock(m_SnapLock);
        window = LivePaneSnapshots::ClaimPicture(m_SnapMap, frame->m_dwStreamID, last, channel);
    }
    if (window < 0)
        return;
    // Copied outside the lock: a picture of 1080p is some megabytes.
    emit sig_SnapPicture(CopyDecodedPicture(*frame), channel, window);
    // Queued because the pane is at this point inside the call that delivers the picture; the
    // observer is removed later, from the pane's own thread. Qt drops the queued call if the pane
    // is destroyed first.
    if (last)
        QMetaObject::invokeMethod(this, [this, window] { StopSnap(window); }, Qt::QueuedConnection);
}

void PlaybackPaneBase::StopSnap(int window)
{
    // The grid may have gone between the queuing and this call.
    if (Grid())
        DelSnapObserver(window);
}

void PlaybackPaneBase::SavePicture(const QSharedPointer<CDecodeFrameData>& copy, tuint32 channel,
                                   int window)
{
    Q_UNUSED(window);
    QString name;
    // The file name is built from the channel's name, so a picture whose channel can no longer be
    // named is dropped without a message.
    if (!copy || !Grid() || !LivePaneSnapshots::ChannelFullName(channel, name))
        return;
    const QString file =
        Vyre_LiveVideoDisplayAndFuncUI::MakeSnapFileName(m_strSnapFolder, name, copy->m_ullTime);
    // Converting and writing (about 6 MB at 1080p) happen on a worker, under no lock.
    CWorkerCall::Run(
        this,
        [copy, file] {
            // The lambda holds its own share of the picture and the finished file name, so it uses
            // no member of the pane while it works.
            return CSinglePlay::WritePictureFile(copy->GetFrameData(), copy->GetFrameDataLen(),
                                                 copy->m_BitmapHeader, file);
        },
        [this, file](bool ok) {
            emit sig_StringMsg(ok ? Text("IDCS_SNAP_SUCCESS_AND_PATH") + file : Text("IDCS_SNAP_FAILURE"));
        });
}

// ---- mouse ----

bool PlaybackPaneBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        CVideoDisplayWndManager* grid = Grid();
        // The event's own position belongs to the bar or button, hence the way over screen
        // coordinates. The event is passed on afterwards, so the button still gets its click.
        const int window = WindowAt(mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPos()));
        if (grid && window >= 0)
            grid->SetCurSel(window);
    }
    return Vyre_VideoBaseUI::eventFilter(watched, event);
}

void PlaybackPaneBase::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = MousePosition(event);
    // Noted even when no window lies there, so that the bar's slots then find none and do nothing.
    m_LastMousePos = at;
    const int window = WindowAt(at);
    if (window < 0) {
        m_pTXBar->hide();
        return;
    }
    PaneWindow state;
    // The bar needs an open port, a picture and a stream that is really playing; over a paused
    // window it is hidden.
    const bool playing = GetPaneWindow(window, state) && state.port > 0 && state.hasImage
                         && IsStreaming(window)
                         && CPlayerManager::GetInstance()->GetPlayState(state.port) == CSinglePlay::PLAY_STATE_PLAYING;
    if (playing) {
        m_pTXBar->UpdateAudioState(static_cast<int>(state.channel), state.audioOpened);
        ShowTXBar(static_cast<short>(window));
    } else {
        m_pTXBar->hide();
    }
    if (m_bZoomDragging) {
        // Passes the step since the last move, with x reversed: from (100, 100) to (110, 105)
        // gives -10 and 5. Moves outside the windows return above, so the distance covered there
        // comes in one step on re-entry.
        ZoomMove(window, m_PrevDragPos.x() - at.x(), at.y() - m_PrevDragPos.y());
        m_PrevDragPos = at;
    }
}

void PlaybackPaneBase::mousePressEvent(QMouseEvent* event)
{
    CVideoDisplayWndManager* grid = Grid();
    const int window = WindowAt(event->pos());
    if (!grid || window < 0)
        return;
    grid->SetCurSel(window);
    repaint();
    // Dragging begins only in a window that is zoomed; elsewhere a press just selects.
    if (IsZoomOut(window)) {
        m_bZoomDragging = true;
        m_PrevDragPos = event->pos();
        if (QWidget* cell = grid->GetCellWidget(window))
            cell->setCursor(Qt::OpenHandCursor);
    }
}

void PlaybackPaneBase::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_bZoomDragging)
        return;
    // Cleared before the window is looked up, so a release outside every window ends the drag as
    // well.
    m_bZoomDragging = false;
    CVideoDisplayWndManager* grid = Grid();
    const int window = WindowAt(event->pos());
    if (grid && window >= 0)
        if (QWidget* cell = grid->GetCellWidget(window))
            cell->setCursor(Qt::ArrowCursor);
}

void PlaybackPaneBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    CVideoDisplayWndManager* grid = Grid();
    const int window = WindowAt(event->pos());
    if (!grid || window < 0 || event->button() != Qt::LeftButton)
        return;
    grid->SetRegionCellMax(window);
    // Lays the cells out anew, so that ShowTXBar below reads the changed rectangle.
    grid->OnSize();
    if (m_pTXBar->isVisible())
        ShowTXBar(static_cast<short>(window));
}

void PlaybackPaneBase::contextMenuEvent(QContextMenuEvent* event)
{
    CVideoDisplayWndManager* grid = Grid();
    const int window = WindowAt(event->pos());
    if (!grid || window < 0)
        return;
    // The menu's slots find their window through this position, and a menu can open without a
    // mouse move before it.
    m_LastMousePos = event->pos();
    grid->SetCurSel(window);
    // The menu is rebuilt for each opening; clearing deletes the former actions together with
    // their connections.
    m_pMenu->clear();
    PaneWindow state;
    if (GetPaneWindow(window, state) && state.port > 0) {
        // A snapshot and audio need a running picture, while closing is offered for any window
        // with an open port.
        if (state.hasImage && IsStreaming(window)) {
            connect(m_pMenu->addAction(Text("IDCS_SNAP")), &QAction::triggered, this,
                    &PlaybackPaneBase::slot_ScreenShot);
            if (CNodeInfoHelper(state.channel).SupportAudioCtrl()) {
                if (state.audioOpened)
                    connect(m_pMenu->addAction(Text("IDCS_CLOSE_AUDIO")), &QAction::triggered,
                            this, &PlaybackPaneBase::slot_CloseAudio);
                else
                    connect(m_pMenu->addAction(Text("IDCS_OPEN_AUDIO")), &QAction::triggered, this,
                            &PlaybackPaneBase::slot_OpenAudio);
            }
        }
        connect(m_pMenu->addAction(Text("IDCS_CLOSE_CHANNEL")), &QAction::triggered, this,
                &PlaybackPaneBase::slot_CloseChannel);
    }
    m_pMenu->popup(event->globalPos());
}

// ---- drag and drop ----

bool PlaybackPaneBase::DecodeDragChannel(const QByteArray& bytes, tuint32& channel)
{
    // Three 32-bit numbers make 12 bytes, read big-endian as QDataStream does by default: 00 00 00
    // 01, 00 00 00 0A, 00 00 00 02 gives channel 10. The sender has to write area, node and type
    // in this order.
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

bool PlaybackPaneBase::AcceptChannelDrag(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(AreaChannelTree::PLAYBACK_CHANNEL_MIME))) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    return true;
}

bool PlaybackPaneBase::DroppedChannel(QDropEvent* event, tuint32& channel)
{
    // The value counts only when the result is true: a dropped area, too, leaves its id here.
    channel = 0;
    if (!AcceptChannelDrag(event) ||
        !DecodeDragChannel(event->mimeData()->data(QLatin1String(AreaChannelTree::PLAYBACK_CHANNEL_MIME)), channel))
        return false;
    // Whether it is a channel is decided by the node as it exists now, not by the type sent with
    // the drag.
    COneNodeIterator nodes(channel);
    CLocalNode* node = nodes.GetNode();
    return node && CTypeCheck::IsChannel_s(node->GetNodeType());
}

void PlaybackPaneBase::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QLatin1String(AreaChannelTree::PLAYBACK_CHANNEL_MIME)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PlaybackPaneBase::dragMoveEvent(QDragMoveEvent* event)
{
    if (!AcceptChannelDrag(event))
        return;
    CVideoDisplayWndManager* grid = Grid();
    const int window = WindowAt(event->pos());
    // The selection follows the pointer, which shows where a drop would land.
    if (grid && window >= 0)
        grid->SetCurSel(window);
}

void PlaybackPaneBase::dropEvent(QDropEvent* event)
{
    tuint32 channel = 0;
    // Called before the other tests because it also accepts or ignores the event.
    const bool isChannel = DroppedChannel(event, channel);
    CVideoDisplayWndManager* grid = Grid();
    const int window = WindowAt(event->pos());
    if (!isChannel || !grid || window < 0)
        return;
    grid->SetCurSel(window);
    // The pane opens nothing itself; the receiver of the signal checks the right and opens the
    // recording.
    emit sig_DropOpenChannelRecord(channel, window);
}

void PlaybackPaneBase::hideEvent(QHideEvent* event)
{
    Vyre_VideoBaseUI::hideEvent(event);
    // The bar is placed in screen coordinates, so it is hidden explicitly and does not stay over
    // whatever takes the pane's place.
    m_pTXBar->hide();
}
