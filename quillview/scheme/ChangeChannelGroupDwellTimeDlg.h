// Changes the dwell time of a channel group.
#pragma once

#include "DwellTimePage.h"

#include "config/CCfgItem_DWellSolution.h"

// Sets up the shared dwell time page for channel groups: the constructor passes the group type and
// the text ids, and DwellTimePage does the work.
class ChangeChannelGroupDwellTimeDlg : public DwellTimePage
{
public:
    explicit ChangeChannelGroupDwellTimeDlg(QWidget* parent)
        : DwellTimePage(DWELL_ITEM_TYPE_GROUP,
                       "IDCS_MP_DWELL_TIME_S",
                       "IDCS_MP_DWELL_TIME_ILLUSTRATE",
                       "IDCS_DWELL_TIME_INTERVAL",
                       parent)
    {
    }
};
