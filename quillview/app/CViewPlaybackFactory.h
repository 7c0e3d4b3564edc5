// Playback views: the playback page with its time scale, and the playback controller.
#pragma once

#include "shell/CViewAbstractFactory.h"

class CViewPlaybackFactory : public CViewAbstractFactory
{
public:
    static const unsigned int TOP_ELEMENT_ID = 0x2001;

    bool CreateViewUI(unsigned int viewID, CViewUIManagerBase*& pViewUIElement,
                      QWidget* pParentWnd) override;
    CViewOPCtrlBase* CreateOPCtrl(unsigned int viewID) override;
    void DestroyOPCtrl(CViewOPCtrlBase*& pCtrl) override { DeleteOPCtrl(pCtrl); }
    // The registration table (quillview/funcpage).
    bool CreateAndRegisterFuncPage(unsigned int viewID, CViewUIManagerBase* uiManager,
                                   QWidget* parent) override;
    void UnRegisterAndDestoryFuncPage(unsigned int viewID) override;
};
