/*
 * Builds the local log window under TOP_ELEMENT_ID; a CNULLOPCtrl fills the place of the view's
 * controller.
 */
#include "CViewLogFactory.h"

#include "system/CLocalLogViewWnd.h"
#include "shell/CNULLOPCtrl.h"

bool CViewLogFactory::CreateViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement,
                       QWidget* pParentWnd)
{
    return CreateViewUIOf<CLocalLogViewWnd>(viewID, pViewUIElement, pParentWnd, TOP_ELEMENT_ID);
}

CViewOPCtrlBase* CViewLogFactory::CreateOPCtrl(unsigned int viewID)
{
    return new CNULLOPCtrl(viewID);
}
