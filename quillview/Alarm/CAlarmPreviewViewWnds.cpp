/*
 * Connects an alarm preview view's windows to the sources of their events and takes them off
 * again. RegisterNotify and UnRegisterNotify mirror each other: both find the controller, pass
 * this object to ObserveViewSources, and add or remove the video pane at the display grid. A step
 * added to one needs its counterpart in the other.
 */
#include "CAlarmPreviewViewWnds.h"

#include "CAlarmPreviewOPCtrl.h"
#include "Vyre_AlarmVideoDisplayandFuncUI.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "live/CViewEventSources.h"
#include "live/CVideoDisplayWndManager.h"

#include "QvAssert.h"

CAlarmPreviewViewWnds::CAlarmPreviewViewWnds(unsigned int viewID) : CViewUIManagerBase(viewID) {}

CAlarmPreviewOPCtrl* CAlarmPreviewViewWnds::Controller() const { return ControllerOf<CAlarmPreviewOPCtrl>(); }

bool CAlarmPreviewViewWnds::RegisterNotify()
{
    // A view the manager does not know has nothing to register with; that counts as success.
    if (!CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID))
        return true;
    CAlarmPreviewOPCtrl* ctrl = Controller();
    QV_ASSERT(ctrl);
    QV_ASSERT(GetViewWndElement(ELEMENT_PAGE));
    if (!ctrl)
        return false;
    ObserveViewSources(ctrl, this, true);
    if (CObserver<MV_INTERACTION_DEF::event_notify_param>* pane = VideoPane())
        ctrl->GetVideoDisplayWndManager()->AddObserver(pane);
    return true;
}

void CAlarmPreviewViewWnds::UnRegisterNotify()
{
    CAlarmPreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    ObserveViewSources(ctrl, this, false);
    if (CObserver<MV_INTERACTION_DEF::event_notify_param>* pane = VideoPane())
        ctrl->GetVideoDisplayWndManager()->DeleteObserver(pane);
}

CObserver<MV_INTERACTION_DEF::event_notify_param>* CAlarmPreviewViewWnds::VideoPane() const
{
    // The registered element is the frame inside the pane, so the pane is its parent. A missing
    // frame or a parent of another type gives null, and both callers then skip the pane.
    QWidget* area = GetViewWndElement(ELEMENT_DISPLAY_FRAME);
    return area ? dynamic_cast<Vyre_AlarmVideoDisplayandFuncUI*>(area->parentWidget()) : nullptr;
}
