/*
 * Runs the alarm preview pane: it turns alarm notices into opened video cells and offers menu,
 * mouse and tool bar actions on them. Notices arrive on the notify thread and wait in m_Queue
 * until slot_OnTimer opens their channels on the GUI thread. Stream results, snapshots and
 * settings notices cross threads through queued signals. User actions work on the grid's selected
 * cell, so a click selects the cell first and the slots then read GetCurSel. The view's controller
 * is looked up for each use and may be null, which the methods check.
 */
#include "Vyre_AlarmVideoDisplayandFuncUI.h"

#include "CAlarmPreviewCellSource.h"
#include "CAlarmPreviewOPCtrl.h"
#include "CAlarmPreviewPopup.h"
#include "CAlarmPreviewSettings.h"
#include "CAppNetTriggerCtrl.h"
#include "device/CAreaHelper.h"
#include "device/NodeInfoHelper.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/FuncPageJumpParam.h"
#include "live/CAppLiveAndTalkbackStreamCtrl.h"
#include "live/CAudioDeviceManager.h"
#include "live/CLiveProgramServices.h"
#include "live/CNodeStreamHelper.h"
#include "live/CPictureDisplayStatic.h"
#include "live/CPlayerManager.h"
#include "live/CTXBar.h"
#include "live/CVideoDisplayWndManager.h"
#include "live/LivePaneLayout.h"
#include "live/LivePaneSnapshots.h"
#include "live/LivePaneStreamEvents.h"
#include "live/PTZCtrlDlg.h"
#include "live/TalkbackDlg.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/DisplayFrame.h"
#include "widgets/QluMenu.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "config/CLocalConfigManager.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "CTypeCheck.h"
#include "Courier.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDomDocument>
#include <QMouseEvent>
#include <QTimer>

#include <list>
#include <vector>

using UiText::Text;
using MV_INTERACTION_DEF::event_notify_param;

namespace {

// False also for a node that no longer exists, so a late notice about a deleted channel opens
// nothing.
bool IsChannel(unsigned int nodeId)
{
    COneNodeIterator nodes(nodeId);
    CLocalNode* node = nodes.GetNode();
    return node && CTypeCheck::IsChannel_s(node->GetNodeType());
}

// Returns 0 when the channel is gone; the callers take 0 as having no device.
unsigned int DeviceOf(unsigned int channel)
{
    COneNodeIterator nodes(channel);
    CLocalNode* node = nodes.GetNode();
    return node ? node->GetDevID() : 0;
}

} // namespace

// Builds the actions, then the tool bar and dialogs, then the helpers that use them, and registers
// as an observer last, since calls from other threads may come as soon as that is done.
Vyre_AlarmVideoDisplayandFuncUI::Vyre_AlarmVideoDisplayandFuncUI(QWidget* parent,
                                                                 unsigned int viewId)
    : Vyre_VideoBaseUI(parent), m_dwViewID(viewId), m_pTimer(new QTimer(this)),
      m_pMenu(new QluMenu(this)), m_pTXBar(nullptr), m_pTalkback(nullptr), m_pPTZ(nullptr),
      m_bDragging(false)
{
    using Pane = Vyre_AlarmVideoDisplayandFuncUI;
    m_pClosePreviewAction = Action("IDCS_CLOSE_PREVIEW", &Pane::slot_ClosePreview);
    m_pCameraConfigAction = Action("IDCS_CAMERA_CONFIG", &Pane::slot_CarmeraConfig);
    m_pSnapAction = Action("IDCS_SNAP", &Pane::slot_Snap);
    m_pTalkbackAction = Action("IDCS_PTZ_TALKBACK", &Pane::slot_PTZTalkBack);
    m_pPTZAction = Action("IDCS_PTZ_CTRL", &Pane::slot_PTZCtrl);
    m_pCloseAudioAction = Action("IDCS_CLOSE_AUDIO", &Pane::slot_CloseAudio);
    m_pOpenAudioAction = Action("IDCS_OPEN_AUDIO", &Pane::slot_OpenAudio);
    // Fires for every menu entry, besides the fixed actions' own slots; slot_triggered picks out
    // the stream entries.
    connect(m_pMenu, &QMenu::triggered, this, &Pane::slot_triggered);

    m_pTXBar = new CTXBar(this);
    m_pTXBar->connectTo(this);
    connect(m_pTXBar, &CTXBar::sig_AudioStatuChange, this, &Pane::slot_AudioStatuChange);
    // The bar and the widgets in it are watched so that eventFilter can select the cell beneath
    // before a button acts.
    m_pTXBar->installEventFilter(this);
    for (QWidget* button : m_pTXBar->findChildren<QWidget*>())
        button->installEventFilter(this);
    m_pTalkback = new TalkbackDlg(this);
    m_pTalkback->SetServices(CLiveProgramServices::Instance());
    m_pTalkback->hide();
    m_pPTZ = new PTZCtrlDlg(true, this);
    m_pPTZ->SetServices(CLiveProgramServices::Instance());
    m_pPTZ->SetCellSource(CAlarmPreviewCellSource::Instance());
    m_pPTZ->SetWorkMode(PTZCtrlDlg::FOLLOW_VIEW_SELECTION);
    m_pPTZ->SetViewID(m_dwViewID);
    m_pPTZ->hide();

    // Both helpers get this lookup instead of a pointer, so they ask for the controller when they
    // need it, as the pane does itself.
    auto controller = [this]() -> CLiveVideoOPCtrl* { return GetViewOPCtrl(); };
    // The callback only emits a signal, whose queued connection below carries the picture to the
    // GUI thread; the shared pointer keeps the frame alive while it waits there.
    m_pSnapshots.reset(new LivePaneSnapshots(
        *this, *this, controller,
        [this](QSharedPointer<CDecodeFrameData> frame, unsigned int channel, int cell) {
            emit sig_SnapPic(frame, channel, cell);
        }));
    // Takes m_pPTZ by value, so the PTZ dialog has to exist by now.
    m_pStreamEvents.reset(
        new LivePaneStreamEvents(controller, m_pPTZ, [this] { UpdateAudioUnderCursor(); }));

    // Without tracking, Qt sends move events only while a button is down, and the tool bar would
    // not follow the cursor from cell to cell.
    setMouseTracking(true);
    // Qt can queue a signal only if its argument types are known to the meta-type system, so this
    // comes before the queued connections.
    RegisterLiveEventMetaType();
    // The connection is queued, so the slot runs on the pane's own thread whichever thread emits;
    // the next two connections work the same way.
    connect(this, &Pane::sig_SnapPic, this, &Pane::slot_SnapPicture, Qt::QueuedConnection);
    connect(this, &Pane::sig_OPResultNotify, this, &Pane::slot_OPResultNotify, Qt::QueuedConnection);
    connect(this, &Pane::sig_SettingsNotice, this, &Pane::slot_SettingsNotice, Qt::QueuedConnection);
    connect(m_pTimer, &QTimer::timeout, this, &Pane::slot_OnTimer);
    m_pTimer->start(TIMER_PERIOD_MS);

    CAppNetTriggerCtrl::GetInstance()->AddObserver(this);
    CLocalConfigManager::GetInstance()->AddObserver(this);
    CAudioDeviceManager* audio = CAudioDeviceManager::GetInstance();
    // Removing before adding keeps the pane from being entered twice.
    audio->CObservable<event_notify_param>::DeleteObserver(this);
    audio->CObservable<event_notify_param>::AddObserver(this);
    // The pane observes this event type both through CObservable and through CSyncObservable; the
    // cast selects the second kind.
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->AddObserver(
        static_cast<CSyncObserver<event_notify_param>*>(this));
}

Vyre_AlarmVideoDisplayandFuncUI::~Vyre_AlarmVideoDisplayandFuncUI()
{
    // No tick may drain the queue while the pane is being taken down.
    m_pTimer->stop();
    // With no lock of the pane held: a delivery under way is waited for, none comes after.
    CAppNetTriggerCtrl::GetInstance()->DeleteObserver(this);
    CLocalConfigManager::GetInstance()->DeleteObserver(this);
    // Detached here and not left to the base classes, whose destructors run only after members
    // such as m_pSnapshots, which the Update methods use, are gone.
    CSyncObserver<CDecodeFrameData*>::DetachFromAll();
    CSyncObserver<event_notify_param>::DetachFromAll();
    CSyncObserver<QDomDocument&>::DetachFromAll();
    CAudioDeviceManager::GetInstance()->CObservable<event_notify_param>::DeleteObserver(this);
}

// The action belongs to the pane, not to the menu. QMenu::clear deletes only actions the menu
// owns, so FillCellMenu can empty the menu and add the same action again.
QAction* Vyre_AlarmVideoDisplayandFuncUI::Action(const char* textId,
                                                 void (Vyre_AlarmVideoDisplayandFuncUI::*slot)())
{
    auto* action = new QAction(Text(textId), this);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QWidget* Vyre_AlarmVideoDisplayandFuncUI::VideoArea() const { return m_pDisplayFrame; }

CAlarmPreviewOPCtrl* Vyre_AlarmVideoDisplayandFuncUI::GetViewOPCtrl() const
{
    return CAlarmPreviewCellSource::Controller(m_dwViewID);
}

bool Vyre_AlarmVideoDisplayandFuncUI::IsFullScreen() const
{
    CViewElement* view = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return view && view->IsFullScreen();
}

bool Vyre_AlarmVideoDisplayandFuncUI::IsShownOrFullScreen() const
{
    CViewElement* view = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return view && (view->IsShowView() || view->IsFullScreen());
}

// Takes a point in pane coordinates and maps it to the display frame, in which the grid is
// measured. Without a controller it gives -1, the value callers treat as no cell.
int Vyre_AlarmVideoDisplayandFuncUI::CellAt(const QPoint& panePoint) const
{
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return -1;
    return ctrl->GetVideoDisplayWndManager()->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, panePoint));
}

int Vyre_AlarmVideoDisplayandFuncUI::SelectCellAt(const QPoint& panePoint)
{
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    const int cell = CellAt(panePoint);
    if (!ctrl || cell < 0)
        return -1;
    // The selection is what the menu, audio, record and PTZ slots act on; the repaint that follows
    // redraws the frame around the cell.
    ctrl->GetVideoDisplayWndManager()->SetCurSel(cell);
    update();
    return cell;
}

// Gives 0 without a controller, and channel starts at 0 so that a cell for which GetChannelID
// fills in nothing also reads as no channel.
unsigned int Vyre_AlarmVideoDisplayandFuncUI::SelectedChannel() const
{
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    unsigned int channel = 0;
    if (ctrl)
        ctrl->GetChannelID(ctrl->GetVideoDisplayWndManager()->GetCurSel(), channel);
    return channel;
}

// ---- notices ----

void Vyre_AlarmVideoDisplayandFuncUI::Update(_net_alarm_state_info info, unsigned int kind,
                                             unsigned int nodeId, unsigned int reserved,
                                             signed char open)
{
    // Runs on the notify thread, so it only queues; widgets and cells are left to slot_OnTimer.
    m_Queue.Receive({info, kind, nodeId, reserved, open});
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_OnTimer()
{
    // Looked up before anything is taken off the queue, so without a controller the notices wait
    // for a later tick.
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    CAlarmPreviewQueue::Notice notice;
    const unsigned int viewId = m_dwViewID;
    // One tick drains every notice the pop-up rules let through; the cells open outside the
    // queue's lock, together, so that a burst does not open cells it takes over again.
    std::vector<unsigned int> channels;
    // A notice about another kind of node is taken off too but opens nothing: notices for channel
    // 7, sensor 9 and channel 8 leave channels holding 7 and 8.
    while (m_Queue.TakeHead([viewId] { return CAlarmPreviewPopup::Run(viewId); }, notice)) {
        if (IsChannel(notice.nodeId))
            channels.push_back(notice.nodeId);
    }
    ctrl->OpenChannels(channels);
    if (IsShownOrFullScreen()) {
        // A cursor that has left the pane sends it no more move events, so the tick checks the
        // position and hides the bar.
        if (CellAt(mapFromGlobal(QCursor::pos())) < 0)
            m_pTXBar->hide();
    } else {
        // With the view neither shown nor full screen, the bar and the PTZ dialog, both placed in
        // screen coordinates, must not stay up without it.
        m_pTXBar->hide();
        m_pPTZ->hide();
    }
}

void Vyre_AlarmVideoDisplayandFuncUI::Update(QDomDocument& doc, CSyncObservable<QDomDocument&>*)
{
    // The notice is a row of top-level elements; the type is the node value of "Info_Type".
    for (QDomElement element = doc.documentElement(); !element.isNull();
         element = element.nextSiblingElement()) {
        if (element.tagName() == QLatin1String("Info_Type")) {
            emit sig_SettingsNotice(element.nodeValue());
            return;
        }
    }
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_SettingsNotice(QString type)
{
    if (type != QLatin1String("Alarm_Preview_Param"))
        return;
    if (CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->SetDivideMode(CAlarmPreviewSettings::CellCount());
}

// ---- stream and grid events ----

void Vyre_AlarmVideoDisplayandFuncUI::Update(event_notify_param event,
                                             CSyncObservable<event_notify_param>*)
{
    // Only passes the event on: the queued connection lets slot_OPResultNotify handle it on the
    // GUI thread.
    emit sig_OPResultNotify(event);
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_OPResultNotify(event_notify_param event)
{
    m_pStreamEvents->StreamEvent(event);
}

void Vyre_AlarmVideoDisplayandFuncUI::Update(event_notify_param event,
                                             CObservable<event_notify_param>*)
{
    // The grid's events come on the GUI thread, where it lays its cells out.
    if (LivePaneLayout::MovesCellFrame(event.dwEvent))
        update();
    // Grid events that caused a repaint go on to the stream event helper as well.
    m_pStreamEvents->DeviceEvent(event);
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_FrameRepaint(int cell)
{
    if (CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->RefreshPlay(cell);
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_DeleteNode(tuint32 node)
{
    if (CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl()) {
        // This overload closes by node id and wants a list of cells, which is not used here; the
        // cast to unsigned int chooses it, whereas slot_ClosePreview passes a cell index.
        std::list<int> cells;
        ctrl->CloseStream(static_cast<unsigned int>(node), cells);
    }
}

// ---- snapshots ----

void Vyre_AlarmVideoDisplayandFuncUI::slot_Snap() { m_pSnapshots->Snap(); }

// A frame goes from here into m_pSnapshots, whose callback emits sig_SnapPic; slot_SnapPicture
// then hands the picture back for saving on the GUI thread.
void Vyre_AlarmVideoDisplayandFuncUI::Update(CDecodeFrameData* frame,
                                             CSyncObservable<CDecodeFrameData*>*)
{
    m_pSnapshots->TakeFrame(frame);
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_SnapPicture(QSharedPointer<CDecodeFrameData> frame,
                                                       tuint32 channel, int cell)
{
    m_pSnapshots->SavePicture(frame, channel, cell);
}

// ---- menu and actions ----

void Vyre_AlarmVideoDisplayandFuncUI::FillCellMenu(int cell)
{
    // The menu is rebuilt for each opening, because what it offers depends on the cell's present
    // state.
    m_pMenu->clear();
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl || !ctrl->IsAttached(cell))
        return;
    unsigned int channel = 0;
    ctrl->GetChannelID(cell, channel);
    // Adds one checkable entry for each stream of the channel and ticks the current one. The
    // stream number goes into the action's data, by which slot_triggered tells these entries from
    // the fixed actions.
    auto addStreams = [this, ctrl, cell, channel] {
        std::list<std::pair<int, QString>> streams;
        CNodeStreamHelper(channel).GetStreamStr(streams);
        const int current = ctrl->GetStreamType(cell);
        for (const auto& stream : streams) {
            QAction* entry = m_pMenu->addAction(stream.second);
            entry->setCheckable(true);
            entry->setData(stream.first);
            entry->setChecked(stream.first == current);
        }
    };
    // Three cases: a cell with a picture gets everything its device and channel support; one
    // without a picture but with a non-zero connect state gets the streams and the camera
    // configuration; any other attached cell can only be closed.
    if (ctrl->IsHasImage(cell)) {
        m_pMenu->addAction(m_pSnapAction);
        // Talkback is a matter of the device, while PTZ and audio are asked of the channel, hence
        // the two different ids.
        const unsigned int device = DeviceOf(channel);
        if (device && CNodeInfoHelper(device).SupportFunTalkback())
            m_pMenu->addAction(m_pTalkbackAction);
        if (CNodeInfoHelper(channel).SupportPTZCtrl())
            m_pMenu->addAction(m_pPTZAction);
        addStreams();
        m_pMenu->addAction(m_pCameraConfigAction);
        if (CNodeInfoHelper(channel).SupportAudioCtrl())
            m_pMenu->addAction(ctrl->IsAudioOpened(cell) ? m_pCloseAudioAction : m_pOpenAudioAction);
    } else if (COURIER_GetConnectState(channel) != 0) {
        addStreams();
        m_pMenu->addAction(m_pCameraConfigAction);
    }
    m_pMenu->addAction(m_pClosePreviewAction);
}

void Vyre_AlarmVideoDisplayandFuncUI::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // The right-clicked cell becomes the selected one before the menu opens, since the menu's
    // slots act on the selection and not on the click position.
    const int cell = SelectCellAt(event->pos());
    if (cell < 0)
        return;
    FillCellMenu(cell);
    m_pMenu->exec(event->globalPos());
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_triggered(QAction* action)
{
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    // The fixed actions carry no data, so they end here and are served by their own slots alone.
    if (!ctrl || !action || !action->data().isValid())
        return;
    const int type = action->data().toInt();
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    // The range is tested before the cast to the enumeration: 2 switches the stream, while 0 or 6
    // does nothing.
    if (type >= 1 && type <= 5 && cell >= 0)
        ctrl->ChangeCHStream(cell, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(type));
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_ClosePreview()
{
    // Hidden before the controller is looked up, so both go away even when there is no stream to
    // close.
    m_pPTZ->hide();
    m_pTXBar->hide();
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (cell >= 0)
        ctrl->CloseStream(cell);
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_CarmeraConfig()
{
    // Full screen is left first, so that the configuration page does not open behind the video.
    if (IsFullScreen())
        slot_ExitFullScreen();
    const unsigned int channel = SelectedChannel();
    if (channel == 0)
        return;
    m_pTXBar->hide();
    _tagFunc_Page_Jump_Param param;
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(
        FUNC_PAGE_CMD_ID::CMDID_CHANGE_AND_DELETE_AREA, channel, param);
}

// The view changes first and the streams are reset afterwards, so the reset finds the view in its
// new state; slot_ExitFullScreen keeps the same order.
void Vyre_AlarmVideoDisplayandFuncUI::slot_FullScreen()
{
    CMonitorViewManager::GetInstance()->FullScreenView(m_dwViewID);
    if (CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->ResetAllStream();
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_ExitFullScreen()
{
    CMonitorViewManager::GetInstance()->ShowView(m_dwViewID);
    if (CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->ResetAllStream();
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_PTZTalkBack()
{
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl || !ctrl->IsHasImage(ctrl->GetVideoDisplayWndManager()->GetCurSel()))
        return;
    // Talkback speaks to the device, so the right is checked, the dialog attached and any refusal
    // worded for the device and not for the channel.
    const unsigned int device = DeviceOf(SelectedChannel());
    if (device == 0)
        return;
    if (CLiveProgramServices::Instance()->CheckLoginUserRight(device,
                                                             RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK)) {
        // AttachNode also runs when the dialog is already open, which points it at the newly
        // chosen device; show is needed only when it was hidden.
        if (m_pTalkback->AttachNode(device) && m_pTalkback->isHidden())
            m_pTalkback->show();
        return;
    }
    Vyre_MessageBox::Error(Text("IDCS_NO_PERMISSION_DEVICE_TALKBACK").arg(CAreaHelper::NodeFullName(device)),
                           nullptr);
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_PTZCtrl()
{
    if (m_pPTZ->isVisible())
        return;
    const unsigned int channel = SelectedChannel();
    if (channel == 0)
        return;
    // The user's right is tested before the camera's ability, so a user without the right gets the
    // permission message even for a camera without PTZ.
    if (!CLiveProgramServices::Instance()->CheckLoginUserRight(channel,
                                                              RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ)) {
        Vyre_MessageBox::Error(Text("IDCS_NO_PERMISSION_MP_PTZ_CTRL").arg(CAreaHelper::NodeFullName(channel)),
                               nullptr);
        return;
    }
    if (!CNodeInfoHelper(channel).SupportPTZCtrl()) {
        Vyre_MessageBox::Error(Text("IDCS_NOT_SUPPORTFUNC"), nullptr);
        return;
    }
    // Moved before it is shown, so it appears at the cursor straight away.
    m_pPTZ->move(QCursor::pos());
    m_pPTZ->show();
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_OpenManualRecord()
{
    // The cell recorded is the selected one, and its channel is needed here only for the right
    // check and the message.
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    const unsigned int channel = SelectedChannel();
    if (!ctrl || channel == 0)
        return;
    if (!CLiveProgramServices::Instance()->CheckLoginUserRight(
            channel, RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_RECORD)) {
        Vyre_MessageBox::Error(Text("IDCS_NO_PERMISSION_MP_RECORD").arg(CAreaHelper::NodeFullName(channel)),
                               nullptr);
        return;
    }
    ctrl->StartManualRecord(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

// Stopping asks for no right, unlike starting.
void Vyre_AlarmVideoDisplayandFuncUI::slot_CloseManualRecord()
{
    if (CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->StopManualRecord(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_OpenAudio()
{
    if (CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->OpenAudio(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_CloseAudio()
{
    if (CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->CloseAudio(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

// The bar's audio button ends in the same two slots as the menu entries, so both act on the
// selected cell.
void Vyre_AlarmVideoDisplayandFuncUI::slot_AudioStatuChange(bool on)
{
    if (on)
        slot_OpenAudio();
    else
        slot_CloseAudio();
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_zoomOut()
{
    if (CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->ZoomIn(ctrl->GetVideoDisplayWndManager()->GetCurSel(), 2);
}

void Vyre_AlarmVideoDisplayandFuncUI::slot_DispalyWithWindowSize()
{
    if (CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl())
        ctrl->ZoomReset(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

// ---- layout and painting ----

void Vyre_AlarmVideoDisplayandFuncUI::resizeEvent(QResizeEvent* event)
{
    Vyre_VideoBaseUI::resizeEvent(event);
    // The frame gets its size before LayOutCells, since the cells lie inside it.
    m_pDisplayFrame->setGeometry(0, 0, width(), height());
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    LivePaneLayout::LayOutCells(*ctrl);
    // The bar is positioned from a cell's rectangle, which has just changed, so a visible bar is
    // placed again.
    if (m_pTXBar->isVisible())
        ShowTXBar(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

void Vyre_AlarmVideoDisplayandFuncUI::paintEvent(QPaintEvent* event)
{
    Vyre_VideoBaseUI::paintEvent(event);
    // Drawn after the base class has painted, so that the cell frame lies on top.
    if (CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl())
        LivePaneLayout::PaintCellFrame(*this, *m_pDisplayFrame, *ctrl->GetVideoDisplayWndManager());
}

void Vyre_AlarmVideoDisplayandFuncUI::hideEvent(QHideEvent* event)
{
    Vyre_VideoBaseUI::hideEvent(event);
    m_pTXBar->hide();
}

// Puts the bar over a cell, but only while the program's window or the bar itself is active. The
// bar has to count too, because clicking it can take activation away from the main window.
void Vyre_AlarmVideoDisplayandFuncUI::ShowTXBar(int cell)
{
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (cell < 0 || !ctrl || (!window()->isActiveWindow() && !m_pTXBar->isActiveWindow()))
        return;
    QRect rect;
    ctrl->GetVideoDisplayWndManager()->GetRegionCellRect(cell, rect);
    // The cell's rectangle is relative to the display frame: with the frame at (20, 30) on the
    // screen, a cell at (100, 50) puts the bar's area at (120, 80), its size unchanged.
    m_pTXBar->ShowOver(QRect(m_pDisplayFrame->mapToGlobal(rect.topLeft()), rect.size()));
}

// Sets the bar's audio button by the cell under the cursor, not the selected one, because that is
// the cell the bar lies over. The stream event helper gets this as its callback.
void Vyre_AlarmVideoDisplayandFuncUI::UpdateAudioUnderCursor()
{
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    const int cell = CellAt(mapFromGlobal(QCursor::pos()));
    if (ctrl && cell >= 0)
        m_pTXBar->SetAudioBtnState(ctrl->IsAudioOpened(cell));
}

// ---- mouse ----

void Vyre_AlarmVideoDisplayandFuncUI::mousePressEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mousePressEvent(event);
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl || event->button() != Qt::LeftButton)
        return;
    // A left click selects the cell even if no drag follows.
    const int cell = SelectCellAt(event->pos());
    if (cell < 0)
        return;
    const int player = ctrl->PlayerOf(cell);
    // Dragging shifts an enlarged picture, so it starts only when the cell has a player and that
    // player is zoomed in.
    if (player > 0 && CPlayerManager::GetInstance()->IsZoomIn(player)) {
        m_bDragging = true;
        m_PressPos = m_LastPos = event->pos();
        // The cell's widget has its own cursor, so the closed hand is set both there and on the
        // pane.
        if (QWidget* wnd = ctrl->GetVideoDisplayWndManager()->GetCellWidget(cell))
            wnd->setCursor(Qt::ClosedHandCursor);
        setCursor(Qt::ClosedHandCursor);
    }
}

void Vyre_AlarmVideoDisplayandFuncUI::mouseMoveEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mouseMoveEvent(event);
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    if (m_bDragging && (event->buttons() & Qt::LeftButton)) {
        const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
        // Passes the step since the last move, x as old minus new and y as new minus old: from
        // (100, 100) to (110, 95) it passes -10 and -5.
        ctrl->ZoomMove(cell, m_LastPos.x() - event->pos().x(), event->pos().y() - m_LastPos.y());
        // Advanced on each move, or the next step would count this distance again.
        m_LastPos = event->pos();
        return;
    }
    const int cell = CellAt(event->pos());
    // The bar is offered only over a cell that shows a picture.
    if (cell < 0 || !ctrl->IsHasImage(cell)) {
        m_pTXBar->hide();
        return;
    }
    unsigned int channel = 0;
    ctrl->GetChannelID(cell, channel);
    // The bar describes the cell under the cursor, which need not be the selected one; a press on
    // the bar selects it through eventFilter.
    m_pTXBar->UpdateButtonState(static_cast<int>(channel));
    m_pTXBar->SetAudioBtnState(ctrl->IsAudioOpened(cell));
    m_pTXBar->SetRecBtnState(false);
    ShowTXBar(cell);
}

void Vyre_AlarmVideoDisplayandFuncUI::mouseReleaseEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mouseReleaseEvent(event);
    if (!m_bDragging || event->button() != Qt::LeftButton)
        return;
    // Ended before the controller is looked up, so a missing controller cannot leave the pane in a
    // drag.
    m_bDragging = false;
    setCursor(Qt::ArrowCursor);
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl)
        return;
    // The cell goes back to the open hand, the sign that its picture can be dragged again, while
    // the pane itself gets the arrow.
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (QWidget* wnd = ctrl->GetVideoDisplayWndManager()->GetCellWidget(cell))
        wnd->setCursor(Qt::OpenHandCursor);
}

void Vyre_AlarmVideoDisplayandFuncUI::mouseDoubleClickEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mouseDoubleClickEvent(event);
    CAlarmPreviewOPCtrl* ctrl = GetViewOPCtrl();
    if (!ctrl || event->button() != Qt::LeftButton)
        return;
    const int cell = CellAt(event->pos());
    if (cell < 0)
        return;
    // Noted before the grid changes, so that the bar comes back only if it was up before the
    // double click.
    const bool barShown = m_pTXBar->isVisible();
    ctrl->GetVideoDisplayWndManager()->SetRegionCellMax(cell);
    ctrl->ResetStream(cell);
    if (barShown) {
        // Hidden and shown again because ShowTXBar reads the cell's rectangle anew, and
        // SetRegionCellMax may have changed it.
        m_pTXBar->hide();
        ShowTXBar(cell);
    }
}

// A press on the bar or one of its buttons selects the cell underneath before the button's click
// reaches its slot, which reads the selection. The position comes from the cursor, since the
// event's own position is relative to the pressed widget, and the event still goes on to the base
// class.
bool Vyre_AlarmVideoDisplayandFuncUI::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == m_pTXBar || watched->parent() == m_pTXBar))
        SelectCellAt(mapFromGlobal(QCursor::pos()));
    return Vyre_VideoBaseUI::eventFilter(watched, event);
}
