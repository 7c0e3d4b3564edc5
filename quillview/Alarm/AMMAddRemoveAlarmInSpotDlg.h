// Placeholder until the alarm subsystem lands: the page registered as
// CMDID_ADD_REMOVE_ALARM_IN_SPOT, shown as a plain page of its base.
#pragma once

#include "funcpage/TreeItemExchangeBaseDlg.h"

#include "Lexa.h"

class AMMAddRemoveAlarmInSpotDlg : public TreeItemExchangeBaseDlg
{
public:
    explicit AMMAddRemoveAlarmInSpotDlg(QWidget* parent) : TreeItemExchangeBaseDlg(parent)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_ADD_REMOVE_ALARMIN_IN_AREA"));
    }
};
