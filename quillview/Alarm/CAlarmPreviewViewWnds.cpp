#include "CAlarmPreviewViewWnds.h"

#include "CAlarmPreviewOPCtrl.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "live/CViewEventSources.h"

#include "QvAssert.h"

CAlarmPreviewViewWnds::CAlarmPreviewViewWnds(unsigned int viewID) : CViewUIManagerBase(viewID) {}

CAlarmPreviewOPCtrl* CAlarmPreviewViewWnds::Controller() const { return ControllerOf<CAlarmPreviewOPCtrl>(); }

bool CAlarmPreviewViewWnds::RegisterNotify()
{
    if (!CMonitorViewManager::GetInstance()->GetViewContentByID(m_dwViewID))
        return true;
    CAlarmPreviewOPCtrl* ctrl = Controller();
    QV_ASSERT(ctrl);
    QV_ASSERT(GetViewWndElement(ELEMENT_PAGE));
    if (!ctrl)
        return false;
    ObserveViewSources(ctrl, this, true);
    // The page's alarm video pane registers with the display grid here once the video pane is
    // in the widget set.
    return true;
}

void CAlarmPreviewViewWnds::UnRegisterNotify()
{
    CAlarmPreviewOPCtrl* ctrl = Controller();
    if (!ctrl)
        return;
    ObserveViewSources(ctrl, this, false);
}
