/*
 * Answers the live windows' questions by forwarding them to the program's singletons, node helpers
 * and text tables, and reads the grid and the selected cell's facts from a view's live controller.
 * The grid and cell queries share one lookup, from view id to view element to its controller, and
 * give null or false when a step of it fails. An alarm preview skips that lookup, so it gets no
 * grid and no selected cell.
 */
#include "CLiveProgramServices.h"

#include "CLivePreviewOPCtrl.h"
#include "CVideoDisplayWndManager.h"
#include "device/CGetStringByNodeType.h"
#include "device/NodeInfoHelper.h"
#include "device/CErrorCodeString.h"
#include "shell/CMonitorViewManager.h"
#include "shell/CViewElement.h"
#include "config/CAppBasicConfig.h"

#include "CSingleton.h"

CLiveProgramServices* CLiveProgramServices::Instance()
{
    static CLiveProgramServices services;
    return &services;
}

unsigned int CLiveProgramServices::GetCurrLoginUserID()
{
    return CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID();
}

bool CLiveProgramServices::SupportFunPTZTrajectory(unsigned int channel)
{
    return channel != 0 && CNodeInfoHelper(channel).SupportFunPTZTrajectory() != 0;
}

bool CLiveProgramServices::SupportFunPTZOther(unsigned int channel)
{
    return channel != 0 && CNodeInfoHelper(channel).SupportFunPTZOther() != 0;
}

QString CLiveProgramServices::GetErrorCodeString(unsigned int code)
{
    return CErrorCodeString::GetErrorCodeString(code);
}

QString CLiveProgramServices::GetStringByNodeType(unsigned int type)
{
    return CGetStringByNodeType::GetStringByNodeType(static_cast<int>(type));
}

CLivePreviewOPCtrl* CLiveProgramServices::LiveController(unsigned int viewId)
{
    CViewElement* element = CMonitorViewManager::GetInstance()->GetViewContentByID(viewId);
    // A controller of another class, or a null one, comes out of the cast as null, so callers need
    // a single test.
    return element ? dynamic_cast<CLivePreviewOPCtrl*>(element->m_pViewOPCtrl) : nullptr;
}

CObservable<MV_INTERACTION_DEF::event_notify_param>*
CLiveProgramServices::GetCellGrid(unsigned int viewId, bool alarmPreview)
{
    CLivePreviewOPCtrl* ctrl = alarmPreview ? nullptr : LiveController(viewId);
    return ctrl ? ctrl->GetVideoDisplayWndManager() : nullptr;
}

bool CLiveProgramServices::GetSelectedCell(unsigned int viewId, bool alarmPreview,
                                           PTZ_SELECTED_CELL& cell)
{
    CLivePreviewOPCtrl* ctrl = alarmPreview ? nullptr : LiveController(viewId);
    if (!ctrl)
        return false;
    const int selected = ctrl->GetVideoDisplayWndManager()->GetCurSel();
    CLivePreviewOPCtrl::CLivePreviewIterator it(ctrl, static_cast<short>(selected));
    // On false the caller's cell is left unwritten; nothing is read from the iterator before this
    // test.
    if (selected < 0 || !it.HasNext())
        return false;
    const unsigned int pos = it.GetNext();
    cell.bHasImage = it.IsHasImage(pos);
    cell.bGroupDwell = it.IsCHGroupDwell(pos);
    cell.bSchemeDwell = ctrl->IsCHGroupSchemeDwell();
    // Cleared first because the result of GetChannelID is ignored: if the call leaves the id
    // unset, the caller sees 0 and not an old value.
    cell.dwChannelID = 0;
    it.GetChannelID(pos, cell.dwChannelID);
    return true;
}
