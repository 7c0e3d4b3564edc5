// Placeholder until the alarm subsystem lands: the controller of an alarm preview view. It
// does nothing yet.
#pragma once

#include "live/CVideoDisplayWndManager.h"
#include "shell/CViewOPCtrlBase.h"

#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

class CHelperBase;

class CAlarmPreviewOPCtrl : public CViewOPCtrlBase,
                            public CObservable<MV_INTERACTION_DEF::event_notify_param>
{
public:
    CAlarmPreviewOPCtrl(unsigned int viewID, CHelperBase* helper)
        : CViewOPCtrlBase(viewID), m_pHelper(helper)
    {
    }

    int Initial(CViewElement*) override { return 0; }
    int Quit() override { return 0; }
    int Resume() override { return 0; }
    int Suspend() override { return 0; }

    CVideoDisplayWndManager* GetVideoDisplayWndManager() { return &m_DisplayWndManager; }

private:
    CHelperBase* m_pHelper;
    CVideoDisplayWndManager m_DisplayWndManager;
};
