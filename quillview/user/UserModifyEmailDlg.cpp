#include "UserModifyEmailDlg.h"

#include "UserAccountRules.h"

#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "Tessel.h"
#include "Warden.h"

#include <QResizeEvent>

UserModifyEmailDlg::UserModifyEmailDlg(QWidget* parent)
    : UserModifyPatternDlg(parent, {"IDCS_CHANG_USER_EMAIL_S", "IDCS_CHANG_USER_EMAIL_ILLUSTRATE", "IDCS_EMAIL", "emailEdit", UserAccountRules::MaxEmailChars,
                                    UserAccountRules::EmailPattern(), "IDCS_PROMPT_INVALID_EMAIL", &CUserNode::GetEmail, &TESSEL_ModifyUserEmail})
{
    m_pBodyWidget->setMinimumSize(1024, 149);
}

void UserModifyEmailDlg::resizeEvent(QResizeEvent* event)
{
    UserModifyPatternDlg::resizeEvent(event);
    m_pLabel->setGeometry(0, 49, 255, 30);
    m_pEdit->setGeometry(265, 50, 250, 26);
    m_pOKBtn->setGeometry(575, 117, 90, 32);
    m_pCancelBtn->setGeometry(455, 117, 90, 32);
}
