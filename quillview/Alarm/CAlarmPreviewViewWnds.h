// The window object of an alarm preview view: it registers with the alarm preview controller's
// display grid, the player manager and the controller; its event face keeps the empty default.
#pragma once

#include "shell/CViewUIManagerBase.h"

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
};
