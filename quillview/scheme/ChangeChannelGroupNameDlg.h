// Renames a channel group.
#pragma once

#include "DwellRenamePage.h"

#include "config/CCfgItem_DWellSolution.h"

// Sets up the shared rename page for channel groups; the constructor passes only the type and text
// ids, and DwellRenamePage does the rest.
class ChangeChannelGroupNameDlg : public DwellRenamePage
{
public:
    explicit ChangeChannelGroupNameDlg(QWidget* parent)
        : DwellRenamePage(DWELL_ITEM_TYPE_GROUP,
                         "IDCS_CHANGE_MP_GROUP_NAME_S",
                         "IDCS_CHANGE_MP_GROUP_NAME_ILLUSTRATE",
                         parent)
    {
    }
};
