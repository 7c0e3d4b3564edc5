// The controller of an alarm preview view; so far the rule that picks the cell of a newly
// alarmed channel. The grid and its cells are still those of a plain view.
#pragma once

#include "live/CVideoDisplayWndManager.h"
#include "shell/CViewOPCtrlBase.h"

#include "shell/MV_INTERACTION_DEF.h"
#include "Observer.h"

#include <map>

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

    // The cell for a newly alarmed channel, given which cells hold a channel (records of cells
    // at or beyond cellCount never count as free): the first free cell below cellCount, else
    // the cell after lastReplace, wrapping to 0 after the last; lastReplace then names it. It
    // is not reset when cells become free or the count changes.
    static int ChooseCell(const std::map<int, bool>& attached, int cellCount, int& lastReplace);

private:
    CHelperBase* m_pHelper;
    CVideoDisplayWndManager m_DisplayWndManager;
};
