#include "UserModifyTelephoneDlg.h"

#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "CConfigPack.h"
#include "Tessel.h"
#include "Warden.h"

#include <QRegularExpressionValidator>
#include <QResizeEvent>

UserModifyTelephoneDlg::UserModifyTelephoneDlg(QWidget* parent)
    : UserModifyPageBase(parent, "IDCS_CHANGE_USER_TELEPHONE_S", "IDCS_CHANGE_USER_TELEPHONE_ILLUSTREATE", GUARD_ANY_USER)
{
    m_pBodyWidget->setMinimumSize(1024, 137);
    m_pLabel = UserDlgWidgets::FieldLabel("IDCS_TELEPHONE", m_pBodyWidget);
    m_pEdit = new QluLineEdit(m_pBodyWidget);
    m_pEdit->setObjectName(QStringLiteral("phoneEdit"));
    m_pEdit->setMaxLength(UserAccountRules::MaxPhoneChars);
    m_pEdit->setValidator(new QRegularExpressionValidator(UserAccountRules::PhonePattern(), m_pEdit));
}

void UserModifyTelephoneDlg::LoadUser(CUserNode* user)
{
    char text[128] = {};
    user->GetPhoneNum(text, sizeof(text));
    m_pEdit->setText(QString::fromUtf8(text));
}

void UserModifyTelephoneDlg::slot_Enter()
{
    const QString text = m_pEdit->text();
    if (!text.isEmpty() && !UserAccountRules::IsValidPhone(text)) {
        ShowError("IDCS_PROMPT_INVALID_TEL");
        return;
    }
    QByteArray field = text.toUtf8();
    field.truncate(127);
    SaveChange(
        [this, &field](CConfigPack& pack, CUserNode*) {
            TESSEL_ModifyUserPhone(pack, m_dwUserID, field.constData());
        },
        "IDCS_UPDATA_DATA");
}

void UserModifyTelephoneDlg::resizeEvent(QResizeEvent* event)
{
    UserModifyPageBase::resizeEvent(event);
    m_pLabel->setGeometry(0, 39, 235, 30);
    m_pEdit->setGeometry(245, 40, 200, 26);
    m_pOKBtn->setGeometry(550, 105, 90, 32);
    m_pCancelBtn->setGeometry(425, 105, 90, 32);
}
