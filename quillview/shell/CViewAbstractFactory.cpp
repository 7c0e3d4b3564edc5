#include "CViewAbstractFactory.h"

#include "CViewOPCtrlBase.h"
#include "CViewTopWidget.h"
#include "CViewUIManagerBase.h"

bool CViewAbstractFactory::CreateViewUI(unsigned int, CViewUIManagerBase*&, QWidget*)
{
    QV_ASSERT(!"CreateViewUI must be overridden");
    return false;
}

bool CViewAbstractFactory::DestroyViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement)
{
    QV_ASSERT(pViewUIElement && pViewUIElement->GetViewTopWnd());
    if (!pViewUIElement)
        return false;
    pViewUIElement->ClearViewWndElements();
    delete pViewUIElement->GetViewTopWnd();
    delete pViewUIElement;
    pViewUIElement = nullptr;
    UnRegisterAndDestoryFuncPage(viewID);
    return true;
}

CViewOPCtrlBase* CViewAbstractFactory::CreateOPCtrl(unsigned int)
{
    QV_ASSERT(!"CreateOPCtrl must be overridden");
    return nullptr;
}

void CViewAbstractFactory::DestroyOPCtrl(CViewOPCtrlBase*&) {}

bool CViewAbstractFactory::CreateAndRegisterFuncPage(unsigned int, CViewUIManagerBase*, QWidget*)
{
    return true;
}

void CViewAbstractFactory::UnRegisterAndDestoryFuncPage(unsigned int) {}

void CViewAbstractFactory::DeleteOPCtrl(CViewOPCtrlBase*& pCtrl)
{
    delete pCtrl;
    pCtrl = nullptr;
}

bool CViewAbstractFactory::BuildTopWidget(unsigned int viewID, CViewUIManagerBase* window,
                                          QWidget* parent, unsigned int topElementID)
{
    CViewTopWidget* top = new CViewTopWidget(parent, viewID);
    // A view starts hidden and shows when its tab does: otherwise every view of the area would
    // show when the main window does, and once video cells make them native windows, views of
    // other tabs would cover the current one and take its clicks.
    top->hide();
    window->SetViewTopWnd(top);
    window->AddElementToViewWnd(topElementID, top);
    CreateAndRegisterFuncPage(viewID, window, top);
    return true;
}
