// Placeholder until the system settings subsystem lands: the page registered as
// CMDID_BACKUP_PATH_SETUP, shown as a plain page of its base.
#pragma once

#include "funcpage/TitleLineViewBase.h"

#include "Lexa.h"

class BackupPathSetDlg : public TitleLineViewBase
{
public:
    explicit BackupPathSetDlg(QWidget* parent) : TitleLineViewBase(parent, false)
    {
        setMainTitle(LANGUAGE_SRC_GetResourceString("IDCS_BACKUP_FILE_PATH"));
    }
};
