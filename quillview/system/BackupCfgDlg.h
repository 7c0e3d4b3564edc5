// Placeholder until the system settings subsystem lands: the page registered as
// CMDID_EXPORT_SYSTEM_CONFIG, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class BackupCfgDlg : public TitleLineViewBase
{
public:
    explicit BackupCfgDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_BACKUP_SYSTEM_CONFIG_DATA"));
    }
};
