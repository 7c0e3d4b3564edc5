// The window object of an alarm preview view: it registers with the alarm preview controller's
// display grid, the player manager and the controller, and registers the page's video pane with
// the display grid; its event face keeps the empty default.
#pragma once

#include "shell/CViewUIManagerBase.h"
#include "shell/MV_INTERACTION_DEF.h"

#include "Observer.h"

class CAlarmPreviewOPCtrl;

class CAlarmPreviewViewWnds : public CViewUIManagerBase
{
    Q_OBJECT
public:
    enum : unsigned int
    {
        ELEMENT_TOP = 0x4001,
        ELEMENT_PAGE = 0x4002,
        ELEMENT_DISPLAY_FRAME = 0x4003,
    };

    explicit CAlarmPreviewViewWnds(unsigned int viewID);

    bool RegisterNotify() override;
    void UnRegisterNotify() override;

private:
    CAlarmPreviewOPCtrl* Controller() const;
    CObserver<MV_INTERACTION_DEF::event_notify_param>* VideoPane() const;
};
