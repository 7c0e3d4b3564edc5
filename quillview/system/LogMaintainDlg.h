// Placeholder until the system settings subsystem lands: the page registered as
// CMDID_LOG_MAINTAIN_SET, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleViewBase.h"

#include "Lexa.h"

class LogMaintainDlg : public TitleViewBase
{
public:
    explicit LogMaintainDlg(QWidget* parent) : TitleViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_LOG_MAINTENANCE"));
    }
};
