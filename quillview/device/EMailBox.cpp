#include "EMailBox.h"

#include "config/CAppHelper.h"
#include "widgets/FormRow.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/Vyre_MessageBox.h"

#include <Lexa.h>

#include <QLabel>
#include <QRegularExpression>

namespace DEVICE {

EMailBox::EMailBox(bool showName, int nameLimit, int addressLimit, QWidget* parent)
    : CustomDialog(parent)
    , m_bShowName(showName)
    , m_nNameLimit(nameLimit)
    , m_nAddressLimit(addressLimit)
{
    m_pNameLabel = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_USER_NAME"), this);
    m_pName = new QluLineEdit(this);
    m_pName->setObjectName(QStringLiteral("nameEdit"));
    m_pName->setMaxLength(nameLimit);
    m_pAddressLabel = new QLabel(LANGUAGE_SRC_GetResourceString("IDCS_EMAIL_ADDRESS"), this);
    m_pAddress = new QluLineEdit(this);
    m_pAddress->setObjectName(QStringLiteral("addressEdit"));
    m_pAddress->setMaxLength(addressLimit);
    for (QLabel* label : {m_pNameLabel, m_pAddressLabel}) {
        label->setProperty("skinText", "caption");
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_pNameLabel->setVisible(showName);
    m_pName->setVisible(showName);
    m_pSave = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_SAVE"), this);
    m_pSave->setObjectName(QStringLiteral("saveButton"));
    m_pSave->setDefault(true);
    m_pCancel = new QluPushButton(LANGUAGE_SRC_GetResourceString("IDCS_CANCEL"), this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    resize(450, 250);
    connect(m_pSave, &QluPushButton::clicked, this, &EMailBox::slot_save);
    connect(m_pCancel, &QluPushButton::clicked, this, &EMailBox::slot_cancel);
}

void EMailBox::SetEmailInfo(const QString& name, const QString& address)
{
    m_strName = name;
    m_strAddress = address;
    m_pName->setText(name);
    m_pAddress->setText(address);
}

void EMailBox::GetEmailInfo(QString& name, QString& address) const
{
    name = m_strName;
    address = m_strAddress;
}

bool EMailBox::IsValidAddress(const QString& address)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[a-zA-Z0-9_.+-]+@([a-zA-Z0-9-]+\\.)+[a-zA-Z0-9]{2,}$"));
    return pattern.match(address).hasMatch();
}

void EMailBox::slot_save()
{
    if (m_bShowName) {
        QString name = m_pName->text().trimmed();
        if (name.isEmpty()) {
            Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_LOGIN_INVALID_USER"), this);
            return;
        }
        CAppHelper::StringCutBytesByUTF8(name, m_nNameLimit);
        m_strName = name;
    }
    QString address = m_pAddress->text().trimmed();
    CAppHelper::StringCutBytesByUTF8(address, m_nAddressLimit);
    m_strAddress = address;
    if (address.isEmpty() || !IsValidAddress(address)) {
        Vyre_MessageBox::Error(LANGUAGE_SRC_GetResourceString("IDCS_DEVC_PROMPT_INVALID_EMAIL"), this);
        return;
    }
    accept();
}

void EMailBox::slot_cancel()
{
    reject();
}

void EMailBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const FormRow::Columns columns = {10, 120, 140, 250, 0, 0, 26};
    FormRow(m_pNameLabel, m_pName).Place(columns, 70);
    FormRow(m_pAddressLabel, m_pAddress).Place(columns, m_bShowName ? 115 : 90);
    m_pCancel->setGeometry(120, 180, 90, 30);
    m_pSave->setGeometry(240, 180, 90, 30);
}

} // namespace DEVICE
