// The backup folder: the second folder of the path item.
#pragma once

#include "FolderSetPage.h"

class BackupPathSetDlg : public FolderSetPage
{
    Q_OBJECT
public:
    explicit BackupPathSetDlg(QWidget* parent)
        : FolderSetPage(parent, {"IDCS_BACKUP_PATH", "IDCS_BACKUP_PATH_ILLUSTRATE", "IDCS_BACKUP_PATH_TEXT", "IDCS_SELECT_FILE"},
                        RECORD_FOLDER)
    {
    }
};
