/*
 * Gives the shared pattern page what is particular to a telephone number: texts, length limit,
 * pattern, getter and change function. It then lays out the row and buttons itself.
 */
#include "UserModifyTelephoneDlg.h"

#include "UserAccountRules.h"

#include "widgets/FormRow.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"

#include "Tessel.h"
#include "Warden.h"

#include <QResizeEvent>

namespace {

const FormRow::Columns kColumns = {0, 235, 245, 200, 0, 0, 26, 30, -1};

} // namespace

UserModifyTelephoneDlg::UserModifyTelephoneDlg(QWidget* parent)
    : UserModifyPatternDlg(parent, {"IDCS_CHANGE_USER_TELEPHONE_S", "IDCS_CHANGE_USER_TELEPHONE_ILLUSTREATE", "IDCS_TELEPHONE", "phoneEdit", UserAccountRules::MaxPhoneChars,
                                    UserAccountRules::PhonePattern(), "IDCS_PROMPT_INVALID_TEL", &CUserNode::GetPhoneNum, &TESSEL_ModifyUserPhone})
{
    // The height is the buttons' lower edge: 105 + 32 = 137.
    m_pBodyWidget->setMinimumSize(1024, 137);
}

void UserModifyTelephoneDlg::resizeEvent(QResizeEvent* event)
{
    // The base lays out first, so the positions set below are the ones that stay.
    UserModifyPatternDlg::resizeEvent(event);
    FormRow(m_pLabel, m_pEdit).Place(kColumns, 40);
    m_pOKBtn->setGeometry(550, 105, 90, 32);
    m_pCancelBtn->setGeometry(425, 105, 90, 32);
}
