/*
 * Shows one folder of the path record and writes the record back with that folder changed. Each
 * showing reads the record again into m_PathInfo; editedField() picks the field that both the
 * showing and OK work on, and slot_Enter() completes and checks the path before it touches the
 * record.
 */
#include "FolderSetPage.h"

#include "LocalSettingStore.h"

#include "config/CCfgItem_PathSet.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CFieldText.h"

#include <QFileDialog>

#include <cstring>

using UiText::Text;

namespace {

const unsigned int PATH_ITEM = 266;
const unsigned long PATH_BLOCK = 0x20003;

} // namespace

FolderSetPage::FolderSetPage(QWidget* parent, const Texts& texts, FOLDER folder)
    : PathChoicePage(parent, texts), m_Folder(folder)
{
    std::memset(&m_PathInfo, 0, sizeof(m_PathInfo));
}

char* FolderSetPage::editedField()
{
    return m_Folder == CAPTURE_FOLDER ? m_PathInfo.szCapturePath : m_PathInfo.szRecordPath;
}

QString FolderSetPage::askPath()
{
    return QFileDialog::getExistingDirectory(this, QString(), m_pPathEdit->text(),
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void FolderSetPage::showEvent(QShowEvent* event)
{
    PathChoicePage::showEvent(event);
    QDomDocument doc;
    // When the item cannot be read, the record keeps what it held: the constructor's zeroes, so an
    // empty path and OK disabled, or the last values.
    if (LocalSettingStore::ReadItem(PATH_ITEM, doc))
        CCfgItem_PathSet::xmlExplain(m_PathInfo, doc);
    m_pPathEdit->setText(CFieldText::Read(editedField(), sizeof(m_PathInfo.szRecordPath)));
    m_pOKBtn->setEnabled(!m_pPathEdit->text().isEmpty());
}

void FolderSetPage::slot_Enter()
{
    QString folder = m_pPathEdit->text();
    if (folder.isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_EMPTY_PATH"), this);
        return;
    }
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Checked with the slash added, so "/a" counts as "/a/", and before the write, so a refused
    // path leaves the record unchanged.
    if (!LocalSettingStore::FitsField(folder, sizeof(m_PathInfo.szRecordPath))) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_PATH_TOO_LONG"), this);
        return;
    }
    CFieldText::Write(editedField(), sizeof(m_PathInfo.szRecordPath), folder);
    LocalSettingStore::Store(*this, m_PathInfo, PATH_BLOCK, true);
}
