/*
 * Subscribes an alarm preview's window set to its event sources: the controller's video display
 * manager, the shared player manager and the controller itself. The controller is looked up by
 * view ID on each call rather than stored.
 */
#include "CAlarmPreviewViewWnds.h"

#include "Alarm/CAlarmPreviewOPCtrl.h"
#include "CMonitorViewManager.h"
#include "CViewElement.h"
#include "live/CPlayerManager.h"

#include "QvAssert.h"

CAlarmPreviewViewWnds::CAlarmPreviewViewWnds(unsigned int viewID) : CViewUIManagerBase(viewID) {}

CAlarmPreviewOPCtrl* CAlarmPreviewViewWnds::Controller() const
{
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID);
    // Null for an unknown view, and also for a view whose controller is of another type.
    return element ? dynamic_cast<CAlarmPreviewOPCtrl*>(element->m_pViewOPCtrl) : nullptr;
}

bool CAlarmPreviewViewWnds::RegisterNotify()
{
    // A view the manager doesn't know counts as success with nothing registered; false means the
    // view exists but has no suitable controller.
    if (!CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID))
        return true;
    CAlarmPreviewOPCtrl* ctrl = Controller();
    QV_ASSERT(ctrl);
    QV_ASSERT(GetViewWndElement(ELEMENT_PAGE));
    if (!ctrl)
        return false;
    ctrl->GetVideoDisplayWndManager()->AddObserver(this);
    CPlayerManager::GetInstance()->AddObserver(this);
    ctrl->AddObserver(this);
    // The page's alarm video pane registers with the display grid here once the video pane is
    // in the widget set.
    return true;
}

void CAlarmPreviewViewWnds::UnRegisterNotify()
{
    CAlarmPreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    ctrl->GetVideoDisplayWndManager()->DeleteObserver(this);
    CPlayerManager::GetInstance()->DeleteObserver(this);
    ctrl->DeleteObserver(this);
}
