/*
 * Renames a user. The base page fills the field through LoadUser when it opens; slot_Enter then
 * cleans the text, refuses an empty or taken name and passes the rest to SaveChange. The order
 * matters, since the search for a namesake must use exactly the bytes that will be stored.
 */
#include "UserModifyNameDlg.h"

#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "widgets/FormRow.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CConfigPack.h"
#include "Tessel.h"
#include "Warden.h"

#include <QResizeEvent>

using UiText::Text;

namespace {

const FormRow::Columns kColumns = {0, 220, 231, 198, 438, 300, 26, 30, -1};

} // namespace

UserModifyNameDlg::UserModifyNameDlg(QWidget* parent)
    : UserModifyPageBase(parent, "IDCS_CHANGE_USER_ACCOUNT_NAME_S",
                         "IDCS_CHANGE_USER_ACCOUNT_NAME_ILLUSTRATE", GUARD_ANY_USER)
{
    m_pBodyWidget->setMinimumSize(1024, 162);
    m_pLabel = FormRow::Label("IDCS_ADD_USER_NAME", m_pBodyWidget);
    m_pEdit = new QluLineEdit(m_pBodyWidget);
    m_pEdit->setObjectName(QStringLiteral("nameEdit"));
    // Counts characters, whereas the stored name is limited in bytes, so slot_Enter still has to
    // cut.
    m_pEdit->setMaxLength(UserAccountRules::MaxNameChars);
    m_pHint = FormRow::Hint("IDCS_USER_NAME_INFO", m_pBodyWidget);
}

void UserModifyNameDlg::LoadUser(CUserNode* user)
{
    char name[128] = {};
    user->GetAccountName(name, sizeof(name));
    m_pEdit->setText(QString::fromUtf8(name));
    m_pEdit->selectAll();
    m_pEdit->setFocus();
}

void UserModifyNameDlg::slot_Enter()
{
    // Trimming comes first, so a name of blanks alone counts as empty.
    QString name = m_pEdit->text().trimmed();
    if (name.isEmpty()) {
        ShowError("IDCS_PROMPT_NAME_EMPTY");
        return;
    }
    // Cut before the search below: two long names that differ only past the limit would otherwise
    // pass as different and be stored alike.
    name = UserAccountRules::CutUtf8(name, UserAccountRules::MaxNameBytes);
    const QByteArray utf8 = name.toUtf8();
    CUserIterator sameName(utf8.constData());
    CUserNode* other = sameName.GetNext();
    // A match with the user's own id is no conflict, so pressing OK on an unchanged name is
    // accepted.
    if (other && other->GetID() != m_dwUserID) {
        ShowError("IDCS_PROMPT_USER_NAME_EXIST");
        return;
    }
    SaveChange(
        [this, &utf8](CConfigPack& pack, CUserNode*) {
            TESSEL_ModifyUserName(pack, m_dwUserID, utf8.constData());
        },
        "IDCS_UPDATA_DATA");
}

void UserModifyNameDlg::resizeEvent(QResizeEvent* event)
{
    UserModifyPageBase::resizeEvent(event);
    FormRow(m_pLabel, m_pEdit, m_pHint).Place(kColumns, 40);
    m_pOKBtn->setGeometry(530, 130, 90, 32);
    m_pCancelBtn->setGeometry(412, 130, 90, 32);
}
