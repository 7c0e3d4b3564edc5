// Placeholder until the system settings subsystem lands: the page registered as
// CMDID_IMPORT_SYSTEM_CONFIG, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class ResumeCfgDlg : public TitleLineViewBase
{
public:
    explicit ResumeCfgDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_RESTORE_SYSTEM"));
    }
};
