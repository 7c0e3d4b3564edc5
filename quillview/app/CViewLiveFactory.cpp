/*
 * Pairs the live window, built under TOP_ELEMENT_ID, with a new preview controller that is handed
 * the shared CAppLogCtrl instance.
 */
#include "CViewLiveFactory.h"

#include "live/CLiveViewWnd.h"
#include "live/CLivePreviewOPCtrl.h"
#include "system/CAppLogCtrl.h"

bool CViewLiveFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement,
                       QWidget* pParentWnd)
{
    return CreateViewUIOf<CLiveViewWnd>(viewID, pViewUIElement, pParentWnd, TOP_ELEMENT_ID);
}

CViewOPCtrlBase* CViewLiveFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CLivePreviewOPCtrl(viewID, CAppLogCtrl::GetInstance());
}
