// Alarm preview views: their page and the alarm preview controller, which writes no
// operation-log records.
#pragma once

#include "shell/CViewAbstractFactory.h"

class CViewAlarmPreviewFactory : public CViewAbstractFactory
{
public:
    static const unsigned int TOP_ELEMENT_ID = 0x4001;

    bool CreateViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement,
                      QWidget* pParentWnd) override;
    CViewOPCtrlBase* CreateOPCtrl(unsigned int viewID) override;
    void DestroyOPCtrl(CViewOPCtrlBase*& pCtrl) override { DeleteOPCtrl(pCtrl); }
    // The registration table (quillview/funcpage).
    bool CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* uiManager,
                                   QWidget* parent) override;
    void UnRegisterAndDestoryFuncPage(unsigned int viewID) override;
};
