// The program's answers to what the talk, broadcast and PTZ windows ask: the logged-in user
// and the user store's rights check, the channel's PTZ functions, the texts of device errors
// and device types, and the operation log that the main window hands over while it runs; and,
// for the PTZ panel, the live view's display grid and the facts of its selected cell, read from
// the view's live controller.
//
// User-interface thread only. One instance serves every live view.
#pragma once

#include "CLiveServices.h"
#include "CPTZCellSource.h"

class CLivePreviewOPCtrl;

class CLiveProgramServices : public CLiveServices, public CPTZCellSource
{
public:
    static CLiveProgramServices* Instance();

    unsigned int GetCurrLoginUserID() override;
    bool SupportFunPTZTrajectory(unsigned int channel) override;
    bool SupportFunPTZOther(unsigned int channel) override;
    QString GetErrorCodeString(unsigned int code) override;
    QString GetStringByNodeType(unsigned int type) override;
    CLiveLogHooks* GetLogHooks() override { return m_pLogHooks; }
    // The program's log (the application log controller) from its start to its quit; null
    // afterwards.
    void SetLogHooks(CLiveLogHooks* hooks) { m_pLogHooks = hooks; }

    CObservable<MV_INTERACTION_DEF::event_notify_param>* GetCellGrid(unsigned int viewId,
                                                                   bool alarmPreview) override;
    bool GetSelectedCell(unsigned int viewId, bool alarmPreview, PTZ_SELECTED_CELL& cell) override;

    // The live controller of the view; null when the view has none or another kind.
    static CLivePreviewOPCtrl* LiveController(unsigned int viewId);

private:
    CLiveLogHooks* m_pLogHooks = nullptr;
};
