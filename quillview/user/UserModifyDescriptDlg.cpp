#include "UserModifyDescriptDlg.h"

#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "widgets/QluLabel.h"
#include "widgets/QluPlainTextEdit.h"
#include "widgets/QluPushButton.h"

#include "CConfigPack.h"
#include "Tessel.h"
#include "Warden.h"

#include <QResizeEvent>

UserModifyDescriptDlg::UserModifyDescriptDlg(QWidget* parent)
    : UserModifyPageBase(parent, "IDCS_CHANG_ACCOUNT_DESCRIPTION_S",
                         "IDCS_CHANG_ACCOUNT_DESCRIPTION_ILLUSTRATE", GUARD_ANY_USER)
{
    m_pBodyWidget->setMinimumSize(1024, 232);
    m_pLabel = UserDlgWidgets::FieldLabel("IDCS_ACCOUNT_DESCRIPTION", m_pBodyWidget);
    m_pEdit = new QluPlainTextEdit(m_pBodyWidget);
    m_pEdit->setObjectName(QStringLiteral("descriptionEdit"));
    m_pHint = new QluLabel(UserDlgWidgets::Text("IDCS_DESCRIPTION_INFO"), m_pBodyWidget);
    connect(m_pEdit, &QPlainTextEdit::textChanged, this,
            [this] { UserAccountRules::HoldDescriptionLength(m_pEdit); });
}

void UserModifyDescriptDlg::LoadUser(CUserNode* user)
{
    char text[512] = {};
    user->GetDescription(text, sizeof(text));
    m_pEdit->setPlainText(QString::fromUtf8(text));
}

void UserModifyDescriptDlg::slot_Enter()
{
    const QByteArray field =
        UserAccountRules::CutUtf8(m_pEdit->toPlainText().trimmed(),
                                  UserAccountRules::MaxDescriptionBytes)
            .toUtf8();
    SaveChange(
        [this, &field](CConfigPack& pack, CUserNode*) {
            TESSEL_ModifyUserDesc(pack, m_dwUserID, field.constData());
        },
        "IDCS_UPDATA_DATA");
}

void UserModifyDescriptDlg::resizeEvent(QResizeEvent* event)
{
    UserModifyPageBase::resizeEvent(event);
    m_pLabel->setGeometry(0, 25, 240, 30);
    m_pEdit->setGeometry(250, 25, 400, 150);
    m_pHint->setGeometry(672, 142, 250, 30);
    m_pOKBtn->setGeometry(640, 200, 90, 32);
    m_pCancelBtn->setGeometry(515, 200, 90, 32);
}
