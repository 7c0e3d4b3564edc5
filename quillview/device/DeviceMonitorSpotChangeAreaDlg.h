// Placeholder until the device management subsystem lands: the page registered as
// CMDID_MONITOR_SPOT_CHANGE_AREA, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class DeviceMonitorSpotChangeAreaDlg : public TitleLineViewBase
{
public:
    explicit DeviceMonitorSpotChangeAreaDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_CHANGE_MP_AREA"));
    }
};
