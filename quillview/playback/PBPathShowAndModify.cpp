#include "PBPathShowAndModify.h"

#include "live/LivePaneSnapshots.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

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
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        Vyre_MessageBox::Error(Text("IDCS_BACKUP_PATH_ERROR"), nullptr);
    setPath(ShownFolder(folder));
}

QString PBPathShowAndModify::ShownFolder(const QString& stored)
{
    return stored.endsWith(QLatin1Char('/')) ? stored : stored + QLatin1Char('/');
}

bool PBPathShowAndModify::IsAcceptedFolder(const QString& folder)
{
    return !folder.isEmpty() && QDir::isAbsolutePath(folder);
}

bool PBPathShowAndModify::AskFolder(QWidget* parent, QString& folder)
{
    PBPathShowAndModify dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    folder = dialog.selectPath();
    return IsAcceptedFolder(folder);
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
    if (!chosen.isEmpty())
        setPath(chosen);
}

void PBPathShowAndModify::slot_enter()
{
    const QString folder = selectPath();
    if (!IsAcceptedFolder(folder)) {
        Vyre_MessageBox::Error(Text("IDCS_SELECT_PATH_ERROR"), nullptr);
        return;
    }
    // Downloads into a missing folder would write nothing and end as a full disk.
    if (!QFileInfo(folder).isDir()) {
        Vyre_MessageBox::Error(Text("IDCS_BACKUP_PATH_ERROR"), nullptr);
        return;
    }
    accept();
}
