// Live views: the live page and its video pane, with the live preview controller that
// writes operation-log records through the application log.
#pragma once

#include "shell/CViewAbstractFactory.h"

class CViewLiveFactory : public CViewAbstractFactory
{
public:
    static const unsigned int TOP_ELEMENT_ID = 0x1001;

    bool CreateViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement,
                      QWidget* pParentWnd) override;
    CViewOPCtrlBase* CreateOPCtrl(unsigned int viewID) override;
    void DestroyOPCtrl(CViewOPCtrlBase*& pCtrl) override { DeleteOPCtrl(pCtrl); }
    // The registration table (quillview/funcpage).
    bool CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* uiManager,
                                   QWidget* parent) override;
    void UnRegisterAndDestoryFuncPage(unsigned int viewID) override;
};
