/*
 * Builds the function pane's window under TOP_ELEMENT_ID and gives the view a CNULLOPCtrl to fill
 * the controller's place.
 */
#include "CViewFuncPaneFactory.h"

#include "funcpage/CFuncPaneViewWnd.h"
#include "shell/CNULLOPCtrl.h"

bool CViewFuncPaneFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement,
                       QWidget* pParentWnd)
{
    return CreateViewUIOf<CFuncPaneViewWnd>(viewID, pViewUIElement, pParentWnd, TOP_ELEMENT_ID);
}

CViewOPCtrlBase* CViewFuncPaneFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CNULLOPCtrl(viewID);
}
