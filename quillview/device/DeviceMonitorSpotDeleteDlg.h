// Placeholder until the device management subsystem lands: the page registered as
// CMDID_DELETE_MONITOR_SPOT_FROM_AREA, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class DeviceMonitorSpotDeleteDlg : public TitleLineViewBase
{
public:
    explicit DeviceMonitorSpotDeleteDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_DELETE_MONITOR"));
    }
};
