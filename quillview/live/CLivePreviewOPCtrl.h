// Placeholder until the live view subsystem lands: the controller of a live view. It does
// nothing yet: no cells, no streams.
#pragma once

#include "CVideoDisplayWndManager.h"
#include "shell/CViewOPCtrlBase.h"

#include "live/MV_INTERACTION_DEF.h"
#include "Observer.h"

class CHelperBase;

class CLivePreviewOPCtrl : public CViewOPCtrlBase,
                           public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    // The cells in cell order.
    class CLivePreviewIterator
    {
    public:
        explicit CLivePreviewIterator(CLivePreviewOPCtrl* ctrl)
            : m_nCount(ctrl ? ctrl->GetVideoDisplayWndManager()->GetRegionCellCount() : 0)
        {
        }
        bool HasNext() const { return m_nCell + 1 < m_nCount; }
        // Steps to the next cell and returns it.
        int GetNext() { return ++m_nCell; }
        bool IsHasImage(int) const { return false; }
        bool GetChannelID(int, unsigned int&) const { return false; }

    private:
        int m_nCount;
        int m_nCell = -1;
    };

    CLivePreviewOPCtrl(unsigned int viewID, CHelperBase* helper)
        : CViewOPCtrlBase(viewID), m_pHelper(helper)
    {
    }

    int Initial(CViewElement*) override { return 0; }
    int Quit() override { return 0; }
    int Resume() override { return 0; }
    int Suspend() override { return 0; }

    CVideoDisplayWndManager* GetVideoDisplayWndManager() { return &m_DisplayWndManager; }
    bool IsCHGroupSchemeDwell() const { return false; }
    virtual int GetAttachedCount() { return 0; }

private:
    CHelperBase* m_pHelper;
    CVideoDisplayWndManager m_DisplayWndManager;
};
