// Changes the dwell time of a dwell scheme.
#pragma once

#include "DwellTimePage.h"

#include "config/CCfgItem_DWellSolution.h"

// Adds no behaviour of its own: it hands the scheme item type and its text keys to DwellTimePage,
// which does the page's work.
class SchemeModifyDwellTimeDlg : public DwellTimePage
{
public:
    explicit SchemeModifyDwellTimeDlg(QWidget* parent)
        : DwellTimePage(DWELL_ITEM_TYPE_SOLUTION,
                       "IDCS_CHANGE_SCHEME_DWELL_TIME_S",
                       "IDCS_CHANGE_SCHEME_DWELL_TIME_ILLUSTRATE",
                       "IDCS_CYCLE_TIME",
                       parent)
    {
    }
};
