/*
 * Leads from a chosen file to a restart in fixed steps: check the file, ask the user, write the
 * request, restart. Each step that fails or is declined ends slot_Enter, so the program restarts
 * only with a request on record. The path comes from the base page's field, which askPath fills.
 */
#include "ResumeCfgDlg.h"

#include "CExImportDataManager.h"

#include "config/CAppBasicConfig.h"
#include "widgets/QluLineEdit.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CUserNode.h"
#include "CSingleton.h"
#include "CUserIterator.h"

#include <QApplication>
#include <QFileDialog>

using UiText::Text;

ResumeCfgDlg::ResumeCfgDlg(QWidget* parent)
    : PathChoicePage(parent, {"IDCS_RESTORE_SYSTEM", "IDCS_RESTORE_SYSTEM_ILLUSTRATE",
                              "IDCS_IMPORT_FILE", "IDCS_BROWSE"})
{
}

QString ResumeCfgDlg::askPath()
{
    return QFileDialog::getOpenFileName(this, QString(), QString(),
                                        Text("IDCS_RESTORE_FILE") + QStringLiteral(" (*.dat)"));
}

bool ResumeCfgDlg::confirmRestart()
{
    return Vyre_MessageBox::Choice(Text("IDCS_PROMPT_IMPORT_DATA_RESTART_SYSTEM"), this)
           & Vyre_MessageBox::Yes;
}

void ResumeCfgDlg::restartProgram()
{
    // Set before the windows close, since closing the last one can end the event loop, and the
    // property has to be in place by then.
    qApp->setProperty("restart", true);
    QApplication::closeAllWindows();
}

void ResumeCfgDlg::slot_Enter()
{
    const QString path = m_pPathEdit->text();
    if (path.isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_FILE_NAME_EMPTY"), this);
        return;
    }
    CExImportDataManager imports;
    // Checked before the question, so a rejected file never gets as far as asking about a restart.
    const int result = imports.CheckFile(path);
    if (result != CExImportDataManager::IMPORT_SUCCESS) {
        CExImportDataManager::ShowResultMessage(result, this);
        return;
    }
    if (!confirmRestart())
        return;

    _IMPORT_INFO_ info;
    info.nFlag = 1;
    info.strPath = path;
    {
        CUserIterator users(CSingleton<CAppBasicConfig>::GetInstance()->GetCurrLoginUserID());
        // When the iterator yields no user, strUserName keeps its initial value and the request is
        // still written.
        if (CUserNode* user = users.GetNext()) {
            char name[256] = {0};
            user->GetAccountName(name, sizeof(name));
            info.strUserName = QString::fromUtf8(name);
        }
    }
    // A restart without the written request would have nothing to carry out, so a failed write
    // keeps the program running.
    if (!imports.WriteResumeCfg(info)) {
        Vyre_MessageBox::Error(Text("IDCS_OPEN_FILE_FAILED"), this);
        return;
    }
    restartProgram();
}
