// The snapshot folder: the third folder of the path item.
#pragma once

#include "FolderSetPage.h"

class CapturePathSetDlg : public FolderSetPage
{
    Q_OBJECT
public:
    explicit CapturePathSetDlg(QWidget* parent)
        : FolderSetPage(parent, {"IDCS_SNAP_PATH", "IDCS_SNAP_PATH_ILLUSTRATE", "IDCS_PATH_SNAP", "IDCS_BROWSE"},
                        CAPTURE_FOLDER)
    {
    }
};
