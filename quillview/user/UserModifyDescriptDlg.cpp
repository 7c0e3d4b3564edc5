/*
 * Edits a user's description in a multi-line field. The base page looks the user up and calls
 * LoadUser on opening; slot_Enter turns the text into bytes and hands SaveChange a function that
 * packs them. Length is limited twice, in characters while typing and in UTF-8 bytes at OK.
 */
#include "UserModifyDescriptDlg.h"

#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "widgets/FormRow.h"
#include "widgets/QluLabel.h"
#include "widgets/QluPlainTextEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"

#include "CConfigPack.h"
#include "Tessel.h"
#include "Warden.h"

#include <QResizeEvent>

using UiText::Text;

namespace {

const FormRow::Columns kColumns = {0, 240, 250, 400, 0, 0, 150, 30, 0};

} // namespace

UserModifyDescriptDlg::UserModifyDescriptDlg(QWidget* parent)
    : UserModifyPageBase(parent, "IDCS_CHANG_ACCOUNT_DESCRIPTION_S",
                         "IDCS_CHANG_ACCOUNT_DESCRIPTION_ILLUSTRATE", GUARD_ANY_USER)
{
    m_pBodyWidget->setMinimumSize(1024, 232);
    m_pLabel = FormRow::Label("IDCS_ACCOUNT_DESCRIPTION", m_pBodyWidget);
    m_pEdit = new QluPlainTextEdit(m_pBodyWidget);
    m_pEdit->setObjectName(QStringLiteral("descriptionEdit"));
    m_pHint = FormRow::Hint("IDCS_DESCRIPTION_INFO", m_pBodyWidget);
    // QPlainTextEdit has no maximum length of its own, so the limit is applied after each change,
    // including the one LoadUser makes.
    connect(m_pEdit, &QPlainTextEdit::textChanged, this,
            [this] { UserAccountRules::HoldDescriptionLength(m_pEdit); });
}

void UserModifyDescriptDlg::LoadUser(CUserNode* user)
{
    char text[512] = {};
    user->GetDescription(text, sizeof(text));
    m_pEdit->setPlainText(QString::fromUtf8(text));
    // Opened to type into: typing replaces the stored text, as on the name page.
    m_pEdit->selectAll();
    m_pEdit->setFocus();
}

void UserModifyDescriptDlg::slot_Enter()
{
    // Trimmed before the cut, so outer blanks do not use up the byte limit. The cut is still
    // needed after the typing limit: 200 two-byte characters pass as 200 characters but take 400
    // bytes.
    const QByteArray field =
        UserAccountRules::CutUtf8(m_pEdit->toPlainText().trimmed(),
                                  UserAccountRules::MaxDescriptionBytes)
            .toUtf8();
    // The function holds field by reference, so it has to run before SaveChange returns.
    SaveChange(
        [this, &field](CConfigPack& pack, CUserNode*) {
            TESSEL_ModifyUserDesc(pack, m_dwUserID, field.constData());
        },
        "IDCS_UPDATA_DATA");
}

void UserModifyDescriptDlg::resizeEvent(QResizeEvent* event)
{
    UserModifyPageBase::resizeEvent(event);
    FormRow(m_pLabel, m_pEdit).Place(kColumns, 25);
    // The hint stands under the text's right end.
    m_pHint->setGeometry(672, 142, 250, 30);
    m_pOKBtn->setGeometry(640, 200, 90, 32);
    m_pCancelBtn->setGeometry(515, 200, 90, 32);
}
