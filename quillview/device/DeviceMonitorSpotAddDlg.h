// Placeholder until the device management subsystem lands: the page registered as
// CMDID_ADD_MONITOR_SPOT_TO_AREA, shown as a plain page of its base.
#pragma once

#include "funcpage/TreeItemExchangeBaseDlg.h"

#include "Lexa.h"

class DeviceMonitorSpotAddDlg : public TreeItemExchangeBaseDlg
{
public:
    explicit DeviceMonitorSpotAddDlg(QWidget* parent) : TreeItemExchangeBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_ADD_REMOVE_MP_IN_AREA"));
    }
};
