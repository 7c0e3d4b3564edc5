/*
 * Shows the operator the folder for downloads and lets them change it in a modal dialog. The
 * constructor puts the stored folder into the path edit, browsing replaces only that text, and OK
 * checks it, creates the folder if needed and writes it back to the settings before accepting. The
 * path edit holds the only working copy, so cancelling after a browse leaves the setting as it
 * was. AskFolder runs this whole sequence and hands the result to its caller.
 */
#include "PBPathShowAndModify.h"

#include "config/CCfgItem_PathSet.h"
#include "funcpage/CSavePath.h"
#include "config/LocalCfgStruct.h"
#include "live/LivePaneSnapshots.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "CFieldText.h"
#include "ConfigPackItemID.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

using UiText::Text;

PBPathShowAndModify::PBPathShowAndModify(QWidget* parent)
    : CustomDialog(parent), m_pLabel(new QLabel(Text("IDCS_TARGET_PATH"), this)),
      m_pPathEdit(new QluLineEdit(this)), m_pBrowseButton(new QluPushButton(Text("IDCS_BROWSE"), this)),
      m_pOkButton(new QluPushButton(Text("IDCS_OK"), this)),
      m_pCancelButton(new QluPushButton(Text("IDCS_CANCEL"), this))
{
    setTitle(Text("IDCS_BACKUP"));
    setFixedSize(600, 300);
    m_pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pLabel->setProperty("skinText", "playbackCaption");
    m_pLabel->setGeometry(20, 130, 100, 26);
    // Read-only, so the text changes only through setPath and a half-typed path never reaches the
    // checks.
    m_pPathEdit->setReadOnly(true);
    m_pPathEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pPathEdit->setGeometry(130, 130, 340, 26);
    m_pBrowseButton->setGeometry(480, 128, 90, 30);
    m_pOkButton->setGeometry(370, 210, 90, 30);
    m_pOkButton->setDefault(true);
    m_pCancelButton->setGeometry(150, 210, 90, 30);
    connect(m_pBrowseButton, &QluPushButton::clicked, this, &PBPathShowAndModify::slot_browse);
    connect(m_pOkButton, &QluPushButton::clicked, this, &PBPathShowAndModify::slot_enter);
    connect(m_pCancelButton, &QluPushButton::clicked, this, &PBPathShowAndModify::reject);

    QString folder;
    LivePaneSnapshots::ReadPathFolder(folder, true);
    LivePaneSnapshots::MakeDefaultFolder(folder, CCfgItem_PathSet::DefaultRecordFolder());
    // Either message appears while the dialog is still being built and neither stops it, so the
    // operator can still browse to another folder.
    if (folder.isEmpty())
        Vyre_MessageBox::Error(Text("IDCS_BACKUP_PATH_ERROR"), nullptr);
    else if (!QFileInfo(folder).isDir())
        Vyre_MessageBox::Error(Text("IDCS_BACKUP_FOLDER_MISSING_S").arg(folder), nullptr);
    setPath(ShownFolder(folder));
}

QString PBPathShowAndModify::ShownFolder(const QString& stored)
{
    return stored.endsWith(QLatin1Char('/')) ? stored : stored + QLatin1Char('/');
}

// A relative path would depend on the process's current directory, so it is refused.
bool PBPathShowAndModify::IsAcceptedFolder(const QString& folder)
{
    return !folder.isEmpty() && QDir::isAbsolutePath(folder);
}

// On cancel it returns false and leaves the caller's folder untouched.
bool PBPathShowAndModify::AskFolder(QWidget* parent, QString& folder)
{
    PBPathShowAndModify dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    folder = dialog.selectPath();
    return IsAcceptedFolder(folder);
}

// Counts UTF-8 bytes, not characters, with the trailing slash included; the strict comparison
// leaves a byte for the terminating zero. In an 8-byte field "D:/rec" becomes 7 bytes and fits,
// while "D:/recs" becomes 8 and does not.
bool PBPathShowAndModify::FitsSetting(const QString& folder)
{
    return ShownFolder(folder).toUtf8().size() < static_cast<int>(sizeof(_tagPath_Info::szRecordPath));
}

// True also covers the cases where nothing had to be written; false means too long or not stored.
bool PBPathShowAndModify::KeepFolder(const QString& folder)
{
    _tagPath_Info paths;
    if (!LivePaneSnapshots::ReadPathRecord(paths))
        return true; // no setting to keep it in
    const QString kept = ShownFolder(folder);
    // cleanPath drops the trailing slash, so "D:/rec" and "D:/rec/" count as the same folder and
    // cause no write.
    if (QDir::cleanPath(CFieldText::Read(paths.szRecordPath)) == QDir::cleanPath(kept))
        return true;
    if (!FitsSetting(folder))
        return false;
    // Only this field changes; the rest of the record goes back as it was read, because the whole
    // structure is packed.
    CFieldText::Write(paths.szRecordPath, kept);
    CConfigPack pack;
    pack.AddArrayItemInfo(&paths, 1, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_PATH_INFO,
                          CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
    // As the folder settings page stores it: through the save path's local settings, every item
    // written to its file; the settings answer at once.
    bool written = false;
    // The answer writes to a local by reference, so it must arrive before Save returns; without an
    // answer the result stays false.
    CSavePath::Current().Settings().Save(
        pack, true, CSaveAnswer([&written](const CSaveOutcome& outcome) { written = outcome.Stored(); }));
    return written;
}

QString PBPathShowAndModify::selectPath() const
{
    return m_pPathEdit->text();
}

void PBPathShowAndModify::setPath(const QString& folder)
{
    m_pPathEdit->setText(folder);
}

void PBPathShowAndModify::slot_browse()
{
    const QString chosen = QFileDialog::getExistingDirectory(
        this, QString(), selectPath(), QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled chooser returns an empty string, which keeps the current path.
    if (!chosen.isEmpty())
        setPath(chosen);
}

// Each early return leaves the dialog open for another choice.
void PBPathShowAndModify::slot_enter()
{
    const QString folder = selectPath();
    if (!IsAcceptedFolder(folder)) {
        Vyre_MessageBox::Error(Text("IDCS_SELECT_PATH_ERROR"), nullptr);
        return;
    }
    // The folder taken becomes the setting: one it cannot hold is refused, as the folder
    // settings page refuses it, before anything is made.
    if (!FitsSetting(folder)) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_PATH_TOO_LONG"), nullptr);
        return;
    }
    // Downloads into a missing folder would write nothing: it is made, or another is chosen.
    if (!QFileInfo(folder).isDir()) {
        if (Vyre_MessageBox::Choice(Text("IDCS_CREATE_FOLDER_S").arg(folder), nullptr) != Vyre_MessageBox::Yes)
            return;
        // mkpath also creates missing parents; it fails when a plain file already has that name.
        if (!QDir().mkpath(folder)) {
            Vyre_MessageBox::Error(Text("IDCS_CREATE_FOLDER_FAIL_S").arg(folder), nullptr);
            return;
        }
    }
    // Not written, the folder is the setting in force all the same until the program ends.
    if (!KeepFolder(folder))
        Vyre_MessageBox::Error(Text("IDCS_DEVC_SAVE_DATA_FAIL"), nullptr);
    accept();
}
