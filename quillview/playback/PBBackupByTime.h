// Placeholder until the playback subsystem lands: the backup-by-time panel, one process-wide
// instance (CSingleton<PBBackupByTime>) created on first use without a parent, shown and hidden
// by its command object.
#pragma once

#include "funcpage/CustomLayerDialog.h"

#include "Lexa.h"

class PBBackupByTime : public CustomLayerDialog
{
public:
    explicit PBBackupByTime(QWidget* parent = nullptr) : CustomLayerDialog(parent)
    {
        setTitle(LANGUAGE_SRC_GetResourceString("IDCS_BACKUP_RECORD"));
        resize(420, 300);
    }
};
