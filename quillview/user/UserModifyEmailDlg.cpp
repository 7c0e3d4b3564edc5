/*
 * Supplies the texts, limit, pattern, reader and pack function that make the pattern page an
 * e-mail page, and places its controls; loading, checking and saving are inherited.
 */
#include "UserModifyEmailDlg.h"

#include "UserAccountRules.h"

#include "widgets/FormRow.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "Tessel.h"
#include "Warden.h"

#include <QResizeEvent>

namespace {

const FormRow::Columns kColumns = {0, 255, 265, 250, 0, 0, 26, 30, -1};

} // namespace

// The base keeps the pattern as a reference inside its Field, so the object EmailPattern() refers
// to must live as long as the page.
UserModifyEmailDlg::UserModifyEmailDlg(QWidget* parent)
    : UserModifyPatternDlg(parent, {"IDCS_CHANG_USER_EMAIL_S", "IDCS_CHANG_USER_EMAIL_ILLUSTRATE", "IDCS_EMAIL", "emailEdit", UserAccountRules::MaxEmailChars,
                                    UserAccountRules::EmailPattern(), "IDCS_PROMPT_INVALID_EMAIL", &CUserNode::GetEmail, &TESSEL_ModifyUserEmail})
{
    m_pBodyWidget->setMinimumSize(1024, 149);
}

void UserModifyEmailDlg::resizeEvent(QResizeEvent* event)
{
    UserModifyPatternDlg::resizeEvent(event);
    FormRow(m_pLabel, m_pEdit).Place(kColumns, 50);
    m_pOKBtn->setGeometry(575, 117, 90, 32);
    m_pCancelBtn->setGeometry(455, 117, 90, 32);
}
