#include "UserModifyEmailDlg.h"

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

UserModifyEmailDlg::UserModifyEmailDlg(QWidget* parent)
    : UserModifyPageBase(parent, "IDCS_CHANG_USER_EMAIL_S", "IDCS_CHANG_USER_EMAIL_ILLUSTRATE", GUARD_ANY_USER)
{
    m_pBodyWidget->setMinimumSize(1024, 149);
    m_pLabel = UserDlgWidgets::FieldLabel("IDCS_EMAIL", m_pBodyWidget);
    m_pEdit = new QluLineEdit(m_pBodyWidget);
    m_pEdit->setObjectName(QStringLiteral("emailEdit"));
    m_pEdit->setMaxLength(UserAccountRules::MaxEmailChars);
    m_pEdit->setValidator(new QRegularExpressionValidator(UserAccountRules::EmailPattern(), m_pEdit));
}

void UserModifyEmailDlg::LoadUser(CUserNode* user)
{
    char text[128] = {};
    user->GetEmail(text, sizeof(text));
    m_pEdit->setText(QString::fromUtf8(text));
}

void UserModifyEmailDlg::slot_Enter()
{
    const QString text = m_pEdit->text();
    if (!text.isEmpty() && !UserAccountRules::IsValidEmail(text)) {
        ShowError("IDCS_PROMPT_INVALID_EMAIL");
        return;
    }
    QByteArray field = text.toUtf8();
    field.truncate(127);
    SaveChange(
        [this, &field](CConfigPack& pack, CUserNode*) {
            TESSEL_ModifyUserEmail(pack, m_dwUserID, field.constData());
        },
        "IDCS_UPDATA_DATA");
}

void UserModifyEmailDlg::resizeEvent(QResizeEvent* event)
{
    UserModifyPageBase::resizeEvent(event);
    m_pLabel->setGeometry(0, 49, 255, 30);
    m_pEdit->setGeometry(265, 50, 250, 26);
    m_pOKBtn->setGeometry(575, 117, 90, 32);
    m_pCancelBtn->setGeometry(455, 117, 90, 32);
}
