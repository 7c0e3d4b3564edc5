/*
 * Builds the context menu for the cell under the pointer and carries out what its entries ask for.
 * Choosing the cell and acting on it are separate steps: ContextMenu makes the cell the grid's
 * current selection, and the handlers later read that selection back, so it is the state they
 * share. Lasting entries are actions made once in the constructor, while stream entries are made
 * anew for each menu. PTZCtrl and TalkBack check the user's right before opening their panels, and
 * handlers that need the controller do nothing without one.
 */
#include "LivePaneMenus.h"

#include "CLiveProgramServices.h"
#include "CLivePreviewOPCtrl.h"
#include "CNodeStreamHelper.h"
#include "CTXBar.h"
#include "CVideoDisplayWndManager.h"
#include "PTZCtrlDlg.h"
#include "TalkbackDlg.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "device/NodeInfoHelper.h"
#include "funcpage/CFunPageShortcutManager.h"
#include "funcpage/FuncPageCmdID.h"
#include "funcpage/FuncPageJumpParam.h"
#include "shell/CMonitorViewManager.h"
#include "shell/PageActivation.h"
#include "user/RIGHT_TYPE_DEF.h"
#include "widgets/QluMenu.h"
#include "widgets/UiText.h"
#include "widgets/VideoToolbar.h"
#include "widgets/Vyre_MessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Courier.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>

#include <vector>

using UiText::Text;

namespace {

// Returns a null string when the node is not found, which PTZCtrl uses to leave out its message.
// The buffer is one byte longer than the size passed on and starts zeroed, so 128 bytes of name
// still end in a zero.
QString NodeFullName(unsigned int nodeId, int bytes)
{
    COneNodeIterator nodes(nodeId);
    CLocalNode* node = nodes.GetNode();
    if (!node)
        return QString();
    std::vector<char> name(static_cast<size_t>(bytes) + 1, 0);
    node->GetNodeFullName(name.data(), bytes);
    return QString::fromUtf8(name.data());
}

} // namespace

LivePaneMenus::LivePaneMenus(Vyre_LiveVideoDisplayAndFuncUI& pane) : m_Pane(pane)
{
    using Pane = Vyre_LiveVideoDisplayAndFuncUI;
    m_pSnapAction = Action("IDCS_SNAP", &Pane::slot_Snap);
    m_pClosePreviewAction = Action("IDCS_CLOSE_PREVIEW", &Pane::slot_ClosePreview);
    m_pCameraConfigAction = Action("IDCS_CAMERA_CONFIG", &Pane::slot_CarmeraConfig);
    // The cast picks the overload without arguments; the bare name would be ambiguous to the
    // compiler.
    m_pTalkbackAction =
        Action("IDCS_PTZ_TALKBACK", static_cast<void (Pane::*)()>(&Pane::slot_PTZTalkBack));
    m_pPTZAction = Action("IDCS_PTZ_CTRL", &Pane::slot_PTZCtrl);
    m_pCloseAudioAction = Action("IDCS_CLOSE_AUDIO", &Pane::slot_CloseAudio);
    m_pOpenAudioAction = Action("IDCS_OPEN_AUDIO", &Pane::slot_OpenAudio);
}

// The action is a child of the pane, which deletes it, so the pointers kept here need no cleanup
// and stay valid from one menu to the next.
QAction* LivePaneMenus::Action(const char* textId, void (Vyre_LiveVideoDisplayAndFuncUI::*slot)())
{
    auto* action = new QAction(Text(textId), &m_Pane);
    QObject::connect(action, &QAction::triggered, &m_Pane, slot);
    return action;
}

// Adds one checkable entry per stream of the channel, ticking the one in use. The entries belong
// to the menu and go with it; the stream type travels as the action's data, from which
// ChangeStream reads it. Channel 0 means no channel and adds nothing.
void LivePaneMenus::AddStreamEntries(QMenu* menu, unsigned int channel, int currentType)
{
    if (channel == 0)
        return;
    std::list<std::pair<int, QString>> streams;
    CNodeStreamHelper(channel).GetStreamStr(streams);
    for (const auto& stream : streams) {
        QAction* entry = menu->addAction(stream.second);
        entry->setCheckable(true);
        entry->setData(stream.first);
        entry->setChecked(stream.first == currentType);
        QObject::connect(entry, &QAction::triggered, &m_Pane,
                         &Vyre_LiveVideoDisplayAndFuncUI::slot_changeCHStream);
    }
}

void LivePaneMenus::ContextMenu(QContextMenuEvent* event)
{
    // Accepted before any check, so that a click beside the cells is not passed on to the parent
    // widget either.
    event->accept();
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    const int cell = m_Pane.CellAt(event->pos());
    if (cell < 0)
        return;
    // Selecting comes before the menu opens because the handlers act on the current selection, not
    // on the position of the click.
    ctrl->GetVideoDisplayWndManager()->SetCurSel(cell);
    m_Pane.update();
    QluMenu menu(&m_Pane);
    CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(cell));
    const unsigned int pos = it.HasNext() ? it.GetNext() : 0;
    // An attached cell gets one of three menus. With a picture of a dwelling group: snapshot and
    // close. With a picture of a single channel: the full set. Without a picture, but with a
    // single channel whose connect state is not 0: streams, camera configuration and close.
    if (!ctrl->IsCHGroupSchemeDwell() && it.IsAttached(pos)) {
        unsigned int channel = 0;
        it.GetChannelID(pos, channel);
        const bool group = it.IsCHGroupDwell(pos);
        if (it.IsHasImage(pos)) {
            if (group) {
                menu.addAction(m_pSnapAction);
            } else {
                menu.addAction(m_pSnapAction);
                // Talkback is a function of the device, PTZ and sound are functions of the
                // channel, so the channel's node is looked up for its device id. If the node is
                // gone, device stays 0 and talkback is left out.
                unsigned int device = 0;
                {
                    COneNodeIterator nodes(channel);
                    if (CLocalNode* node = nodes.GetNode())
                        device = node->GetDevID();
                }
                if (device && CNodeInfoHelper(device).SupportFunTalkback())
                    menu.addAction(m_pTalkbackAction);
                if (channel && CNodeInfoHelper(channel).SupportPTZCtrl())
                    menu.addAction(m_pPTZAction);
                AddStreamEntries(&menu, channel, it.GetStreamType(pos));
                menu.addAction(m_pCameraConfigAction);
                if (channel && CNodeInfoHelper(channel).SupportAudioCtrl())
                    menu.addAction(it.IsAudioOpened(pos) ? m_pCloseAudioAction : m_pOpenAudioAction);
            }
        } else if (!group && channel && COURIER_GetConnectState(channel) != 0) {
            AddStreamEntries(&menu, channel, it.GetStreamType(pos));
            menu.addAction(m_pCameraConfigAction);
        }
        // Outside the picture test, so a cell that is attached but shows nothing can still be
        // closed.
        menu.addAction(m_pClosePreviewAction);
    }
    // Runs its own event loop until the menu closes. The chosen entry's slot is called before this
    // returns, while the stream entries still exist.
    menu.exec(event->globalPos());
}

// The panel and the tool bar are hidden even when there is no controller or no selected cell;
// closing the stream needs both.
void LivePaneMenus::ClosePreview()
{
    m_Pane.PTZPanel()->hide();
    m_Pane.CellToolBar()->hide();
    if (CLivePreviewOPCtrl* ctrl = m_Pane.Controller()) {
        const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
        if (cell >= 0)
            ctrl->CloseStream(cell);
    }
}

// Leaves full screen first, because the jump leads to another page. That happens even if the
// selected cell then turns out to have no channel and the jump is dropped.
void LivePaneMenus::CameraConfig()
{
    if (m_Pane.IsFullScreen())
        ExitFullScreen();
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (!ctrl->GetImageInfo(cell, info) || info.dwNodeID == 0)
        return;
    m_Pane.CellToolBar()->hide();
    _tagFunc_Page_Jump_Param param;
    CFunPageShortcutManager::GetInstance()->ExecuteShortcut(
        FUNC_PAGE_CMD_ID::CMDID_CHANGE_AND_DELETE_AREA, info.dwNodeID, param);
}

void LivePaneMenus::ExitFullScreen()
{
    emit m_Pane.hideGatherCtrl(false);
    m_Pane.ToolBar()->show();
    CMonitorViewManager::GetInstance()->ShowView(m_Pane.ViewID());
    // Comes last, when the tool bar and the normal view are back in place.
    if (CLivePreviewOPCtrl* ctrl = m_Pane.Controller())
        ctrl->ResetAllStream();
}

void LivePaneMenus::OpenAudio()
{
    if (CLivePreviewOPCtrl* ctrl = m_Pane.Controller())
        ctrl->OpenAudio(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

void LivePaneMenus::CloseAudio()
{
    if (CLivePreviewOPCtrl* ctrl = m_Pane.Controller())
        ctrl->CloseAudio(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

void LivePaneMenus::SetAudio(bool on)
{
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    if (cell < 0)
        return;
    if (on)
        ctrl->OpenAudio(cell);
    else
        ctrl->CloseAudio(cell);
}

void LivePaneMenus::ZoomOut()
{
    if (CLivePreviewOPCtrl* ctrl = m_Pane.Controller())
        ctrl->ZoomIn(ctrl->GetVideoDisplayWndManager()->GetCurSel(), 2);
}

void LivePaneMenus::DisplayWithWindowSize()
{
    if (CLivePreviewOPCtrl* ctrl = m_Pane.Controller())
        ctrl->ZoomReset(ctrl->GetVideoDisplayWndManager()->GetCurSel());
}

void LivePaneMenus::ChangeStream(QAction* entry)
{
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!entry || !ctrl)
        return;
    const int type = entry->data().toInt();
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    // Data that is missing or not a number reads as 0 and falls outside 1 to 5, so no such value
    // is cast to the stream type.
    if (type >= 1 && type <= 5 && cell >= 0)
        ctrl->ChangeCHStream(cell, static_cast<ZORM_DEFINE::ULMO_STREAM_TYPE>(type));
}

// False has two meanings, told apart by channel: it is left untouched when there is no controller
// or no channel in the cell, and set when the right is missing. Callers therefore start it at 0.
bool LivePaneMenus::CheckCurSelChannelRight(unsigned long long mask, unsigned int& channel)
{
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return false;
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    if (!ctrl->GetImageInfo(ctrl->GetVideoDisplayWndManager()->GetCurSel(), info) ||
        info.dwNodeID == 0)
        return false;
    channel = info.dwNodeID;
    return CLiveProgramServices::Instance()->CheckLoginUserRight(channel, mask);
}

void LivePaneMenus::PTZCtrl()
{
    PTZCtrlDlg* ptz = m_Pane.PTZPanel();
    // A panel already on screen stays where the user put it.
    if (ptz->isVisible())
        return;
    unsigned int channel = 0;
    if (CheckCurSelChannelRight(RIGHT_TYPE_DEF::MONITOR_SPOT_RIGHT_PTZ, channel)) {
        if (CNodeInfoHelper(channel).SupportPTZCtrl()) {
            ptz->move(QCursor::pos());
            ptz->show();
        } else {
            Vyre_MessageBox::Error(Text("IDCS_NOT_SUPPORTFUNC"), nullptr);
        }
        return;
    }
    // The right is missing here, or there was no channel at all. With channel still 0 nothing is
    // said.
    if (channel != 0) {
        const QString name = NodeFullName(channel, 128);
        if (!name.isNull())
            Vyre_MessageBox::Error(Text("IDCS_NO_PERMISSION_MP_PTZ_CTRL").arg(name), nullptr);
    }
}

void LivePaneMenus::TalkBack()
{
    CLivePreviewOPCtrl* ctrl = m_Pane.Controller();
    if (!ctrl)
        return;
    const int cell = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(cell));
    if (cell < 0 || !it.HasNext())
        return;
    const unsigned int pos = it.GetNext();
    unsigned int channel = 0;
    it.GetChannelID(pos, channel);
    // A cell whose group dwells has no fixed channel to talk to, so it is passed over like one
    // without a picture.
    if (it.IsHasImage(pos) && !it.IsCHGroupDwell(pos))
        TalkBack(channel);
}

// Accepts a node id and goes on with the id of its device: right, dialog and refusal message all
// use the device, not the channel.
void LivePaneMenus::TalkBack(unsigned int nodeId)
{
    unsigned int device = 0;
    {
        COneNodeIterator nodes(nodeId);
        CLocalNode* node = nodes.GetNode();
        if (!node)
            return;
        device = node->GetDevID();
    }
    if (CLiveProgramServices::Instance()->CheckLoginUserRight(device,
                                                             RIGHT_TYPE_DEF::DEVICE_RIGHT_TALKBACK)) {
        TalkbackDlg* talk = m_Pane.Talkback();
        // AttachNode is called even when the dialog is already open; showing and activating it are
        // then skipped.
        if (talk->AttachNode(device) && talk->isHidden()) {
            talk->show();
            // Opened by the user's choice in the menu: the keyboard goes with it (Escape ends it).
            PageActivation::Activate(talk);
        }
        return;
    }
    Vyre_MessageBox::Error(Text("IDCS_NO_PERMISSION_DEVICE_TALKBACK").arg(NodeFullName(device, 64)),
                           nullptr);
}
