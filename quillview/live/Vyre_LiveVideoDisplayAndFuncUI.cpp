/*
 * Receives the live pane's window events, menu and tool bar actions, decoded frames and stream or
 * device notices, and hands them to helper objects that do the work. The helpers are given the
 * pane or functions that lead back to it, so the order of building and taking down matters. Frames
 * and stream notices return to the user-interface thread through queued signals before pictures
 * are saved or the controller is used. The controller is looked up by view id at each use and may
 * be absent.
 */
#include "Vyre_LiveVideoDisplayAndFuncUI.h"

#include "CAppLiveAndTalkbackStreamCtrl.h"
#include "CAudioDeviceManager.h"
#include "CLiveProgramServices.h"
#include "CLivePreviewOPCtrl.h"
#include "CTXBar.h"
#include "CVideoDisplayWndManager.h"
#include "LivePaneClock.h"
#include "LivePaneLayout.h"
#include "LivePaneMenus.h"
#include "LivePaneMouse.h"
#include "LivePaneSnapshots.h"
#include "LivePaneStreamEvents.h"
#include "LivePaneToolBar.h"
#include "PTZCtrlDlg.h"
#include "TalkbackDlg.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "widgets/DisplayFrame.h"
#include "widgets/VideoToolbar.h"

#include <QAction>

const char* const Vyre_LiveVideoDisplayAndFuncUI::MIME_LIVE_DATA = "Quillon/LiveData";

Vyre_LiveVideoDisplayAndFuncUI::Vyre_LiveVideoDisplayAndFuncUI(QWidget* parent, unsigned int viewId)
    : Vyre_VideoBaseUI(parent), m_dwViewID(viewId), m_pToolbar(new VideoToolbar(this)),
      m_pTXBar(nullptr), m_pPTZ(nullptr), m_pTalkback(nullptr)
{
    m_pToolBarJob.reset(new LivePaneToolBar(*this, m_pToolbar));
    m_pMenus.reset(new LivePaneMenus(*this));

    m_pTXBar = new CTXBar(this);
    m_pTXBar->connectTo(this);
    connect(m_pTXBar, &CTXBar::sig_AudioStatuChange, this,
            &Vyre_LiveVideoDisplayAndFuncUI::slot_AudioStatuChange);
    m_pTalkback = new TalkbackDlg(this);
    m_pTalkback->SetServices(CLiveProgramServices::Instance());
    m_pTalkback->hide();
    m_pPTZ = new PTZCtrlDlg(false, this);
    m_pPTZ->SetServices(CLiveProgramServices::Instance());
    m_pPTZ->SetCellSource(CLiveProgramServices::Instance());
    m_pPTZ->SetWorkMode(PTZCtrlDlg::FOLLOW_VIEW_SELECTION);
    m_pPTZ->SetViewID(m_dwViewID);
    m_pPTZ->hide();

    // The mouse helper takes a reference to the layout, so the layout is built first.
    m_pLayout.reset(new LivePaneLayout(*this));
    m_pMouse.reset(new LivePaneMouse(*this, *m_pLayout));
    // The helper gets a lookup function instead of a controller pointer, so each call finds the
    // present controller or null. The last function turns a taken frame into sig_SnapPic, whose
    // queued connection brings it to the user-interface thread.
    m_pSnapshots.reset(new LivePaneSnapshots(
        *this, *this, [this]() -> CLiveVideoOPCtrl* { return Controller(); },
        [this](QSharedPointer<CDecodeFrameData> frame, unsigned int channel, int cell) {
            emit sig_SnapPic(frame, channel, cell);
        }));
    // The dialog pointer is passed by value, so m_pPTZ has to be set by now; the lambda reads
    // m_pLayout only when it is called.
    m_pStreamEvents.reset(new LivePaneStreamEvents(
        [this]() -> CLiveVideoOPCtrl* { return Controller(); }, m_pPTZ,
        [this] { m_pLayout->UpdateAudioUnderCursor(); }));
    m_pClock.reset(new LivePaneClock(*this));

    setMouseTracking(true);
    // Queued connections copy their arguments through Qt's meta-type system, so the types are
    // registered before the connections that carry them.
    RegisterLiveEventMetaType();
    connect(this, &Vyre_LiveVideoDisplayAndFuncUI::sig_SnapPic, this,
            &Vyre_LiveVideoDisplayAndFuncUI::slot_SnapPicture, Qt::QueuedConnection);
    connect(this, &Vyre_LiveVideoDisplayAndFuncUI::sig_OPResultNotify, this,
            &Vyre_LiveVideoDisplayAndFuncUI::slot_OPResultNotify, Qt::QueuedConnection);
    // The bar's child widgets receive mouse events of their own, so the filter goes on each of
    // them as well. findChildren is recursive, but widgets added to the bar later are not covered.
    m_pTXBar->installEventFilter(this);
    for (QWidget* button : m_pTXBar->findChildren<QWidget*>())
        button->installEventFilter(this);
    // The pane joins its sources last, when the helpers that Update reaches exist. It has more
    // than one observer base, hence the qualified call and the cast, which say which one is meant.
    CAudioDeviceManager* audio = CAudioDeviceManager::GetInstance();
    audio->CObservable<MV_INTERACTION_DEF::event_notify_param>::AddObserver(this);
    CAppLiveAndTalkbackStreamCtrl::GetInstance()->AddObserver(
        static_cast<CSyncObserver<MV_INTERACTION_DEF::event_notify_param>*>(this));
}

Vyre_LiveVideoDisplayAndFuncUI::~Vyre_LiveVideoDisplayAndFuncUI()
{
    // The clock stops first, so that no tick works on a pane being taken apart.
    m_pClock->Stop();
    // Before any member goes, and with no lock of the pane held: a player or stream task owner
    // calling Update now is waited for (the frame may still take the snapshot lock), and none
    // calls afterwards.
    CSyncObserver<CDecodeFrameData*>::DetachFromAll();
    CSyncObserver<MV_INTERACTION_DEF::event_notify_param>::DetachFromAll();
    CAudioDeviceManager::GetInstance()
        ->CObservable<MV_INTERACTION_DEF::event_notify_param>::DeleteObserver(this);
}

QWidget* Vyre_LiveVideoDisplayAndFuncUI::VideoArea() const { return m_pDisplayFrame; }

ToolbarButton* Vyre_LiveVideoDisplayAndFuncUI::SplitButton(int id) const
{
    return m_pToolBarJob->SplitButton(id);
}

ToolbarButton* Vyre_LiveVideoDisplayAndFuncUI::CloseAllButton() const
{
    return m_pToolBarJob->CloseAllButton();
}

VideoGridSelectBox* Vyre_LiveVideoDisplayAndFuncUI::SplitBox() const
{
    return m_pToolBarJob->SplitBox();
}

QString Vyre_LiveVideoDisplayAndFuncUI::SnapFolder() const { return m_pSnapshots->Folder(); }

bool Vyre_LiveVideoDisplayAndFuncUI::GetSnapInfo(int cell, SnapInfo& info)
{
    return m_pSnapshots->GetSnapInfo(cell, info);
}

CLivePreviewOPCtrl* Vyre_LiveVideoDisplayAndFuncUI::Controller() const
{
    return CLiveProgramServices::LiveController(m_dwViewID);
}

bool Vyre_LiveVideoDisplayAndFuncUI::IsFullScreen() const
{
    // A view id without an element counts as not full screen.
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element && element->IsFullScreen();
}

bool Vyre_LiveVideoDisplayAndFuncUI::IsViewShown() const
{
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    return element && element->IsShowView();
}

// Maps the point from the pane into the display frame, whose coordinates the grid is asked in.
// Without a controller the answer is -1, which stands for no cell.
int Vyre_LiveVideoDisplayAndFuncUI::CellAt(const QPoint& panePoint) const
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return -1;
    return ctrl->GetVideoDisplayWndManager()->GetIndexByPoint(m_pDisplayFrame->mapFrom(this, panePoint));
}

QString Vyre_LiveVideoDisplayAndFuncUI::MakeSnapFileName(const QString& folder,
                                                         const QString& channelName,
                                                         unsigned long long time)
{
    return LivePaneSnapshots::FileName(folder, channelName, time);
}

QByteArray Vyre_LiveVideoDisplayAndFuncUI::EncodeDragValue(int value)
{
    return LivePaneMouse::EncodeDragValue(value);
}

// The side panels decode their drops through this call too, by way of FilterDrop; false leaves the
// drop without effect.
bool Vyre_LiveVideoDisplayAndFuncUI::DecodeDragValue(const QByteArray& bytes, int& value)
{
    return LivePaneMouse::DecodeDragValue(bytes, value);
}

// ---- tool bar ----

void Vyre_LiveVideoDisplayAndFuncUI::slot_clicked(ToolbarButton* button)
{
    m_pToolBarJob->Clicked(button);
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_selectedGrid(int count)
{
    m_pToolBarJob->SelectedGrid(count);
}

// ---- layout ----

void Vyre_LiveVideoDisplayAndFuncUI::resizeEvent(QResizeEvent* event)
{
    Vyre_VideoBaseUI::resizeEvent(event);
    m_pLayout->Resize();
}

void Vyre_LiveVideoDisplayAndFuncUI::paintEvent(QPaintEvent* event)
{
    Vyre_VideoBaseUI::paintEvent(event);
    // Painted after the base class, so the selection lies on top of what that has drawn.
    m_pLayout->PaintSelection();
}

void Vyre_LiveVideoDisplayAndFuncUI::hideEvent(QHideEvent* event)
{
    Vyre_VideoBaseUI::hideEvent(event);
    m_pTXBar->hide();
}

// ---- mouse ----

void Vyre_LiveVideoDisplayAndFuncUI::mousePressEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mousePressEvent(event);
    m_pMouse->Press(event);
}

void Vyre_LiveVideoDisplayAndFuncUI::mouseMoveEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mouseMoveEvent(event);
    m_pMouse->Move(event);
}

void Vyre_LiveVideoDisplayAndFuncUI::mouseReleaseEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mouseReleaseEvent(event);
    m_pMouse->Release(event);
}

void Vyre_LiveVideoDisplayAndFuncUI::mouseDoubleClickEvent(QMouseEvent* event)
{
    Vyre_VideoBaseUI::mouseDoubleClickEvent(event);
    m_pMouse->DoubleClick(event);
}

bool Vyre_LiveVideoDisplayAndFuncUI::eventFilter(QObject* watched, QEvent* event)
{
    // The mouse helper is asked first; what it claims goes no further, and the rest follows the
    // base class.
    if (m_pMouse->Filter(watched, event))
        return true;
    return Vyre_VideoBaseUI::eventFilter(watched, event);
}

// ---- menus and actions ----

void Vyre_LiveVideoDisplayAndFuncUI::contextMenuEvent(QContextMenuEvent* event)
{
    m_pMenus->ContextMenu(event);
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_ClosePreview() { m_pMenus->ClosePreview(); }

void Vyre_LiveVideoDisplayAndFuncUI::slot_CarmeraConfig() { m_pMenus->CameraConfig(); }

void Vyre_LiveVideoDisplayAndFuncUI::slot_ExitFullScreen() { m_pMenus->ExitFullScreen(); }

void Vyre_LiveVideoDisplayAndFuncUI::slot_OpenAudio() { m_pMenus->OpenAudio(); }

void Vyre_LiveVideoDisplayAndFuncUI::slot_CloseAudio() { m_pMenus->CloseAudio(); }

void Vyre_LiveVideoDisplayAndFuncUI::slot_AudioStatuChange(bool on) { m_pMenus->SetAudio(on); }

void Vyre_LiveVideoDisplayAndFuncUI::slot_zoomOut() { m_pMenus->ZoomOut(); }

void Vyre_LiveVideoDisplayAndFuncUI::slot_DispalyWithWindowSize()
{
    m_pMenus->DisplayWithWindowSize();
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_changeCHStream()
{
    // sender() is valid only while a slot runs for a signal, so it is read here and passed on. If
    // the sender is not a QAction, the helper gets null.
    m_pMenus->ChangeStream(qobject_cast<QAction*>(sender()));
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_PTZCtrl() { m_pMenus->PTZCtrl(); }

void Vyre_LiveVideoDisplayAndFuncUI::slot_PTZTalkBack() { m_pMenus->TalkBack(); }

void Vyre_LiveVideoDisplayAndFuncUI::slot_PTZTalkBack(quint32 nodeId)
{
    m_pMenus->TalkBack(nodeId);
}

// ---- snapshots ----

void Vyre_LiveVideoDisplayAndFuncUI::slot_Snap() { m_pSnapshots->Snap(); }

// The first step of a snapshot: the frame is taken on the calling thread, leaves the helper
// through sig_SnapPic and is saved in slot_SnapPicture. Writing the picture here would hold up the
// thread that delivers the frames.
void Vyre_LiveVideoDisplayAndFuncUI::Update(CDecodeFrameData* frame,
                                            CSyncObservable<CDecodeFrameData*>*)
{
    m_pSnapshots->TakeFrame(frame);
}

// The shared pointer keeps the frame alive while the queued signal waits for the user-interface
// thread.
void Vyre_LiveVideoDisplayAndFuncUI::slot_SnapPicture(QSharedPointer<CDecodeFrameData> frame,
                                                      tuint32 channel, int cell)
{
    m_pSnapshots->SavePicture(frame, channel, cell);
}

// ---- events ----

void Vyre_LiveVideoDisplayAndFuncUI::Update(
    MV_INTERACTION_DEF::event_notify_param event,
    CSyncObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // The view manager belongs to the user-interface thread: the controller is looked up there.
    emit sig_OPResultNotify(event);
}

// Runs some time after the notice was sent, so the view may have changed or lost its controller in
// between.
void Vyre_LiveVideoDisplayAndFuncUI::slot_OPResultNotify(MV_INTERACTION_DEF::event_notify_param event)
{
    m_pStreamEvents->StreamEvent(event);
}

// Differs from the overload above only in the type of the source: notices from a CSyncObservable
// are queued, those from a CObservable are handled at once.
void Vyre_LiveVideoDisplayAndFuncUI::Update(MV_INTERACTION_DEF::event_notify_param event,
                                            CObservable<MV_INTERACTION_DEF::event_notify_param>*)
{
    // The grid's events come on the GUI thread, where it lays its cells out.
    if (LivePaneLayout::MovesCellFrame(event.dwEvent))
        update();
    m_pStreamEvents->DeviceEvent(event);
}

// ---- clock and the rest ----

void Vyre_LiveVideoDisplayAndFuncUI::slot_OnTimer() { m_pClock->Tick(); }

void Vyre_LiveVideoDisplayAndFuncUI::slot_FrameRepaint(int cell)
{
    // A repaint request is dropped when the view has no controller.
    if (CLivePreviewOPCtrl* ctrl = Controller())
        ctrl->RefreshPlay(cell);
}

void Vyre_LiveVideoDisplayAndFuncUI::slot_DeleteNode(tuint32 node)
{
    if (CLivePreviewOPCtrl* ctrl = Controller()) {
        std::list<int> cells;
        ctrl->CloseStream(static_cast<unsigned int>(node), cells);
    }
}
