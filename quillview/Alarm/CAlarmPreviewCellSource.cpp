/*
 * Answers the PTZ panel by looking up the view, casting its controller to the alarm preview type
 * and reading that controller's grid. No view state is kept between calls, so each answer reflects
 * the view as it is now. A missing view, another kind of controller or alarmPreview false gives
 * null or false.
 */
#include "CAlarmPreviewCellSource.h"

#include "CAlarmPreviewOPCtrl.h"
#include "live/CVideoDisplayWndManager.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"

CAlarmPreviewCellSource* CAlarmPreviewCellSource::Instance()
{
    static CAlarmPreviewCellSource source;
    return &source;
}

CAlarmPreviewOPCtrl* CAlarmPreviewCellSource::Controller(unsigned int viewId)
{
    CViewElement* view = CMonitorViewManager::GetInstance()->GetViewContentByID(viewId);
    return view ? dynamic_cast<CAlarmPreviewOPCtrl*>(view->m_pViewOPCtrl) : nullptr;
}

CObservable<MV_INTERACTION_DEF::event_notify_param>*
CAlarmPreviewCellSource::GetCellGrid(unsigned int viewId, bool alarmPreview)
{
    CAlarmPreviewOPCtrl* ctrl = alarmPreview ? Controller(viewId) : nullptr;
    return ctrl ? ctrl->GetVideoDisplayWndManager() : nullptr;
}

bool CAlarmPreviewCellSource::GetSelectedCell(unsigned int viewId, bool alarmPreview,
                                              PTZ_SELECTED_CELL& cell)
{
    CAlarmPreviewOPCtrl* ctrl = alarmPreview ? Controller(viewId) : nullptr;
    if (!ctrl)
        return false;
    const int selected = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    CLiveVideoOPCtrl::_Preview_Image_info_ info;
    // No selection, or a selected cell without image info, answers false and leaves the caller's
    // cell untouched.
    if (selected < 0 || !ctrl->GetImageInfo(selected, info))
        return false;
    cell.bHasImage = ctrl->IsHasImage(selected);
    cell.bGroupDwell = false;
    cell.bSchemeDwell = false;
    // Zeroed first, so the id stays 0 unless GetChannelID sets one.
    cell.dwChannelID = 0;
    ctrl->GetChannelID(selected, cell.dwChannelID);
    return true;
}
