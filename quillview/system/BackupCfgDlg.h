// Writes the client's configuration into an export file at once (CExImportDataManager), the
// settings written to their ini files first; when they cannot be, nothing is exported. The file
// dialog starts in the user's home or the last export's folder, and a file of the program's own
// is refused (ExportFolder).
#pragma once

#include "ExportFolder.h"
#include "PathChoicePage.h"

class BackupCfgDlg : public PathChoicePage
{
    Q_OBJECT
public:
    explicit BackupCfgDlg(QWidget* parent);

    void slot_Browse() { slot_browse(); }
    const ExportFolder& exportFolder() const { return m_ExportFolder; }

protected slots:
    void slot_Enter() override;

protected:
    QString askPath() override;
    // The transient note of the result.
    virtual void showResult(const QString& text);

private:
    ExportFolder m_ExportFolder;
};
