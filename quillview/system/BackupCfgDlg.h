// Writes the client's configuration into an export file at once (CExImportDataManager), the
// settings written to their ini files first; when they cannot be, nothing is exported.
#pragma once

#include "PathChoicePage.h"

class BackupCfgDlg : public PathChoicePage
{
    Q_OBJECT
public:
    explicit BackupCfgDlg(QWidget* parent);

    void slot_Browse() { slot_browse(); }

protected slots:
    void slot_Enter() override;

protected:
    QString askPath() override;
    // The transient note of the result.
    virtual void showResult(const QString& text);
};
