/*
 * Keeps a live view's toolbar in step with its grid and controller. RegisterNotify subscribes this
 * object and the video pane, UnRegisterNotify undoes both, and Update passes each event through
 * OnGuiThread to HandleEvent, which is where widgets are touched. Widgets are looked up by element
 * id on each use, and the lookups tolerate a missing one.
 */
#include "CLiveViewWnd.h"

#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "CLiveViewChannels.h"
#include "CViewEventSources.h"
#include "CLivePreviewOPCtrl.h"
#include "CVideoDisplayWndManager.h"
#include "Vyre_LiveVideoDisplayAndFuncUI.h"
#include "widgets/ToolbarButton.h"
#include "widgets/VideoToolbar.h"
#include "widgets/AlertMessageBox.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Lexa.h"
#include "QvAssert.h"

#include <QThread>
#include <QWidget>

using MV_INTERACTION_DEF::event_notify_param;

CLiveViewWnd::CLiveViewWnd(unsigned int viewID) : CViewUIManagerBase(viewID) {}

unsigned int CLiveViewWnd::SplitButtonElementID(tuint64 cellCount)
{
    switch (cellCount) {
    case 1: return ELEMENT_SPLIT_1;
    case 4: return ELEMENT_SPLIT_4;
    case 9: return ELEMENT_SPLIT_9;
    case 16: return ELEMENT_SPLIT_16;
    case 25: return ELEMENT_SPLIT_25;
    case 36: return ELEMENT_SPLIT_36;
    default: return 0;
    }
}

CLivePreviewOPCtrl* CLiveViewWnd::Controller() const { return ControllerOf<CLivePreviewOPCtrl>(); }

void CLiveViewWnd::SaveAsChannelGroup()
{
    CLiveViewChannels::OpenChannelGroupPage(CLiveViewChannels::Collect(Controller()));
}

bool CLiveViewWnd::RegisterNotify()
{
    // A view without content has nothing to observe and counts as success; content without a
    // controller is a failure.
    if (!CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID))
        return true;
    CLivePreviewOPCtrl* ctrl = Controller();
    QV_ASSERT(ctrl);
    QV_ASSERT(GetViewWndElement(ELEMENT_PAGE));
    if (!ctrl)
        return false;
    ObserveViewSources(ctrl, this, true);
    // The pane subscribes to the grid directly, apart from this object's own sources, so
    // UnRegisterNotify has to remove it separately.
    if (CObserver<event_notify_param>* pane = VideoPane())
        ctrl->GetVideoDisplayWndManager()->AddObserver(pane);
    return true;
}

void CLiveViewWnd::UnRegisterNotify()
{
    CLivePreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    ObserveViewSources(ctrl, this, false);
    if (CObserver<event_notify_param>* pane = VideoPane())
        ctrl->GetVideoDisplayWndManager()->DeleteObserver(pane);
}

CObserver<event_notify_param>* CLiveViewWnd::VideoPane() const
{
    // The pane is found as the parent of the display frame, so putting another widget between them
    // would make this return null and the pane would not be subscribed.
    QWidget* area = GetViewWndElement(ELEMENT_DISPLAY_FRAME);
    return area ? dynamic_cast<Vyre_LiveVideoDisplayAndFuncUI*>(area->parentWidget()) : nullptr;
}

void CLiveViewWnd::Update(event_notify_param event, CObservable<event_notify_param>*)
{
    OnGuiThread(event, [this](const event_notify_param& e) { HandleEvent(e); });
}

void CLiveViewWnd::SetButtonsEnabled(unsigned int first, unsigned int last, bool enabled)
{
    // Walks the numeric id range, so the element ids must stay consecutive: ELEMENT_SPLIT_1 to
    // ELEMENT_GRID_SELECT is 0x1005 to 0x100B, seven ids. A new id placed inside that range would
    // be switched as well.
    for (unsigned int id = first; id <= last; ++id)
        if (QWidget* button = GetViewWndElement(id))
            button->setEnabled(enabled);
}

void CLiveViewWnd::HandleEvent(const event_notify_param& event)
{
    switch (event.dwEvent) {
    case 257:
    case 258:
    case 259:
        if (auto* bar = qobject_cast<VideoToolbar*>(GetViewWndElement(ELEMENT_TOOLBAR))) {
            // Parameter 2 is read as the cell count: 9 gives ELEMENT_SPLIT_9, while 6 gives id 0
            // and so a null default button.
            const unsigned int buttonID = SplitButtonElementID(event.ullParam2);
            QWidget* button = buttonID ? GetViewWndElement(buttonID) : nullptr;
            bar->setDefault(qobject_cast<ToolbarButton*>(button));
        }
        break;
    case 264: // a channel-group or scheme dwell opened
        SetButtonsEnabled(ELEMENT_SPLIT_1, ELEMENT_GRID_SELECT, false);
        SetButtonsEnabled(ELEMENT_PTZ, ELEMENT_PTZ, true);
        break;
    case 265: // the dwell closed
        SetButtonsEnabled(ELEMENT_SPLIT_1, ELEMENT_GRID_SELECT, true);
        SetButtonsEnabled(ELEMENT_PTZ, ELEMENT_PTZ, false);
        break;
    case 515: {
        CLivePreviewOPCtrl* ctrl = Controller();
        // During a dwell the PTZ button keeps the state set by event 264, whatever the attached
        // count; otherwise it is enabled only while something is attached.
        if (ctrl && !ctrl->IsCHGroupSchemeDwell())
            SetButtonsEnabled(ELEMENT_PTZ, ELEMENT_PTZ, ctrl->GetAttachedCount() != 0);
        break;
    }
    case 785: { // opening a channel was refused for lack of rights
        COneNodeIterator nodes(static_cast<unsigned int>(event.ullParam1));
        CLocalNode* node = nodes.GetNode();
        if (!node)
            break;
        char name[128] = {0};
        node->GetNodeFullName(name, sizeof(name));
        AlertMessageBox::message(LANGUAGE_SRC_GetResourceString("IDCS_NO_PERMISSION_MP_PREVIEW")
                                     .arg(QString::fromUtf8(name)));
        break;
    }
    default:
        break;
    }
}
