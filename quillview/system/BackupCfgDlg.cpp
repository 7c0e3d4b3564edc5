/*
 * Asks for a target file and, on Enter, saves the live settings and exports them. The two refusals
 * return early and leave the page as it was; an attempt that gets past them clears the page
 * whether it succeeded or not.
 */
#include "BackupCfgDlg.h"

#include "CExImportDataManager.h"

#include "config/CAppHelper.h"
#include "config/CLocalConfigManager.h"
#include "widgets/AlertMessageBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <QFileDialog>

using UiText::Text;

BackupCfgDlg::BackupCfgDlg(QWidget* parent)
    : PathChoicePage(parent, {"IDCS_BACKUP_SYSTEM_CONFIG_DATA", "IDCS_BACKUP_SYSTEM_CONFIG_DATA_ILLUSTRATE",
                              "IDCS_EXPORT_PATH", "IDCS_SELECT_FILE"})
{
}

QString BackupCfgDlg::askPath()
{
    // A cancelled dialog gives an empty string.
    return QFileDialog::getSaveFileName(this, Text("IDCS_SAVE_AS"), m_ExportFolder.StartFolder(),
                                        Text("IDCS_BACKUP_FILE") + QStringLiteral(" (*.dat)"));
}

void BackupCfgDlg::showResult(const QString& text) { AlertMessageBox::message(text); }

void BackupCfgDlg::slot_Enter()
{
    const QString path = m_pPathEdit->text();
    if (path.isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_FILE_NAME_EMPTY"), this);
        return;
    }
    // Tested before Remember, so a refused path does not become the folder the next dialog starts
    // in.
    if (ExportFolder::IsProgramFile(path)) {
        Vyre_MessageBox::Error(Text("IDCS_EXPORT_OVER_PROGRAM_FILE").arg(path), this);
        return;
    }
    m_ExportFolder.Remember(path);
    ShowWaitWnd(Text("IDCS_EXPORTING_DATA"));
    // The settings on disk must be the current ones before they are copied: an export of the
    // ones last written would pass for the current configuration, so none is made.
    QStringList unwritten;
    QString note;
    // ExportData runs only after every setting was saved; otherwise the note names the files
    // collected in unwritten.
    if (CLocalConfigManager::GetInstance()->SaveAllConfig(&unwritten))
        note = CExImportDataManager::GetResultMsgByErrorCode(CExImportDataManager().ExportData(path));
    else
        note = Text("IDCS_EXPORT_SETTINGS_NOT_WRITTEN_S").arg(CAppHelper::ShownFiles(unwritten));
    HiddenWaitWnd();
    showResult(note);
    // Done after a failure as well, so another attempt starts with choosing a path again.
    m_pOKBtn->setEnabled(false);
    m_pPathEdit->clear();
    TitleViewBase::slot_Enter();
}
