// Renames a dwell scheme.
#pragma once

#include "DwellRenamePage.h"

#include "config/CCfgItem_DWellSolution.h"

// Sets up the inherited rename page for items of the solution type, passing it two text keys;
// everything else is inherited.
class SchemeModifyNameDlg : public DwellRenamePage
{
public:
    explicit SchemeModifyNameDlg(QWidget* parent)
        : DwellRenamePage(DWELL_ITEM_TYPE_SOLUTION,
                         "IDCS_CHANGE_SCHEME_NAME",
                         "IDCS_CHANGE_SCHEME_NAME_ILLUSTRATE",
                         parent)
    {
    }
};
