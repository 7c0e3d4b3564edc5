// Placeholder until the schemes subsystem lands: the page registered as
// CMDID_CHANGE_CAMERA_GOURP_MONITOR_SPOT, shown as a plain page of its base.
#pragma once

#include "funcpage/TreeItemExchangeBaseDlg.h"

#include "Lexa.h"

class ChangeChannelGroupMonitorSpotDlg : public TreeItemExchangeBaseDlg
{
public:
    explicit ChangeChannelGroupMonitorSpotDlg(QWidget* parent) : TreeItemExchangeBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_ADD_OR_REMOVE_MP_FROM_GROUP"));
    }
};
