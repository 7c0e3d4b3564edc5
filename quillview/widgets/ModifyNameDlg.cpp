/*
 * Builds a dialog with one name field, OK and Cancel. The caller may fill the field with setName
 * and reads the result with getName once the dialog is accepted. OK goes through slot_ButtonOK,
 * which can keep the dialog open, while Cancel rejects at once.
 */
#include "ModifyNameDlg.h"

#include "config/CAppHelper.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <Lexa.h>

ModifyNameDlg::ModifyNameDlg(const QString& title, QWidget* parent)
    : CustomDialog(parent)
{
    m_pCaption = new QluLabel(LANGUAGE_SRC_GetResourceString("IDCS_NAME"), this);
    m_pCaption->setAlignment(Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVCenter);
    m_pName = new QluLineEdit(this);
    m_pName->setObjectName(QStringLiteral("nameEdit"));
    // Counts UTF-16 units, not bytes, so it only bounds the typing: 60 Chinese characters of three
    // bytes each fit here but take 180 bytes in UTF-8, and getName has to cut them to 20.
    m_pName->setMaxLength(MaxNameBytes);
    m_pOk = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    // Lets Enter in the name field act as a click on OK.
    m_pOk->setDefault(true);
    m_pCancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));

    resize(420, 170);
    setTitle(title);
    m_pName->setFocus();
    connect(m_pOk, &QluPushButton::clicked, this, &ModifyNameDlg::slot_ButtonOK);
    connect(m_pCancel, &QluPushButton::clicked, this, &ModifyNameDlg::reject);
}

void ModifyNameDlg::setName(const QString& name)
{
    m_pName->setText(name);
    m_pName->selectAll();
}

QString ModifyNameDlg::getName() const
{
    QString name = m_pName->text().trimmed();
    CAppHelper::StringCutBytesByUTF8(name, MaxNameBytes);
    return name;
}

void ModifyNameDlg::slot_ButtonOK()
{
    // Trims just as getName does, so what is tested here is what the caller will read.
    if (m_pName->text().trimmed().isEmpty()) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_NAME_INVALID_PAGE_NAME_EMPTY"), this);
        return;
    }
    accept();
}

void ModifyNameDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    // The caption ends at 105, ten pixels before the field.
    m_pCaption->setGeometry(0, 65, 105, 26);
    m_pName->setGeometry(115, 65, 235, 26);
    m_pCancel->setGeometry(145, 120, 90, 32);
    m_pOk->setGeometry(265, 120, 90, 32);
}
