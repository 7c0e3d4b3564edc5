/*
 * Sets a new password for the account named at construction once a stored question has been
 * answered. slot_findPassword goes through the wait, the answer and the comparison of the two new
 * texts in that order, and only then lets ResetSuperUserPWD write to the database. The failure
 * count belongs to COnlineUserManager, not to the dialog, so closing and reopening the dialog does
 * not clear it. The dialog is accepted only after a successful save; after a failure it stays open
 * for another try.
 */
#include "FindPWDDlg.h"

#include "CAppBasicConfig.h"
#include "COnlineUserManager.h"
#include "UserDlgWidgets.h"

#include "Database/CDatabaseManager.h"
#include "Database/CUserInfoItem.h"
#include "widgets/FormRow.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <CConfigPack.h>
#include <CSingleton.h>
#include <DatabaseRecords.h>
#include <Tessel.h>

#include <QResizeEvent>

#include <cstring>
#include <list>

using UiText::Text;

using W = UserDlgWidgets;

namespace {

const FormRow::Columns kColumns = {0, 130, 145, 220, 0, 0, 26};

} // namespace

FindPWDDlg::FindPWDDlg(QString userName, QWidget* parent)
    : CustomDialog(parent)
    , m_strUserName(userName)
{
    m_pQuestionLabel = FormRow::Label("IDCS_QUESTION", this);
    m_pQuestion = new QluComboBox(this);
    m_pQuestion->setObjectName(QStringLiteral("questionCombo"));
    m_pAnswerLabel = FormRow::Label("IDCS_ANSWER", this);
    m_pAnswer = new QluLineEdit(this);
    m_pAnswer->setObjectName(QStringLiteral("answerEdit"));
    m_pNewLabel = FormRow::Label("IDCS_NEW_PSW", this);
    m_pNew = W::PasswordEdit("newPasswordEdit", this);
    m_pConfirmLabel = FormRow::Label("IDCS_CONFIRM_PASSWORD", this);
    m_pConfirm = W::PasswordEdit("confirmEdit", this);
    m_pRetrieve = W::Button("IDCS_RETRIEVE_PSW", "retrieveButton", this, true);
    m_pCancel = W::Button("IDCS_CANCEL", "cancelButton", this);

    CAppBasicConfig* config = CSingleton<CAppBasicConfig>::GetInstance();
    QString question, answer;
    config->GetPWDProtectedGroup1(question, answer);
    // A question is offered only when its answer is set too. With neither pair complete the box
    // stays empty.
    if (!question.isEmpty() && !answer.isEmpty())
        m_pQuestion->addItem(question, 1);
    config->GetPWDProtectedGroup2(question, answer);
    if (!question.isEmpty() && !answer.isEmpty())
        m_pQuestion->addItem(question, 2);
    if (m_pQuestion->count() > 0)
        m_pQuestion->setCurrentIndex(0);

    resize(515, 310);
    setTitle(Text("IDCS_RETRIEVE_PSW"));
    m_pAnswer->setFocus();
    connect(m_pRetrieve, &QluPushButton::clicked, this, &FindPWDDlg::slot_findPassword);
    connect(m_pCancel, &QluPushButton::clicked, this, &FindPWDDlg::slot_cancel);
}

void FindPWDDlg::slot_findPassword()
{
    CPasswordRetryDelay& delay = CSingleton<COnlineUserManager>::GetInstance()->GetRetryDelay(
        COnlineUserManager::ATTEMPT_RECOVERY);
    // Asked before the answer is looked at, so an attempt made during the wait is neither checked
    // nor counted.
    if (!W::MayTryPassword(delay, this))
        return;
    const int pair = CSingleton<CAppBasicConfig>::GetInstance()->MatchPWDProtected(
        m_pQuestion->currentText(), m_pAnswer->text());
    // 0 stands for no matching pair, and only this case lengthens the wait.
    if (pair == 0) {
        delay.Failed();
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_PSW_FAIL_ANSWER_WRONG"), this);
        return;
    }
    // The count covers answers only. A right answer clears it at once, and differing new passwords
    // or a failed save do not add to it.
    delay.Succeeded();
    if (m_pNew->text() != m_pConfirm->text()) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_PSW_FAIL_TWICE_DIF"), this);
        return;
    }
    if (!ResetSuperUserPWD(m_pNew->text())) {
        Vyre_MessageBox::Error(Text("IDCS_PROMPT_PSW_FAIL_SAVE"), this);
        return;
    }
    Vyre_MessageBox::Information(Text("IDCS_PROMPT_PSW_SUCCESS_USE_NEW"), this);
    accept();
}

void FindPWDDlg::slot_cancel()
{
    reject();
}

bool FindPWDDlg::ResetSuperUserPWD(QString newPassword)
{
    CDatabaseManager* database = CSingleton<CDatabaseManager>::GetInstance();
    CUserInfoItem item;
    if (!database->LoadOneUserInfo(m_strUserName, item))
        return false;
    // Starting from the loaded record keeps the user's other fields as they are in the modify
    // below; only the password field is replaced.
    CONFIGPACK_STRUCT::_user_info record = item;

    QByteArray text = newPassword.toUtf8();
    // The field is cleared in full first, so that no bytes of the old hash can remain behind the
    // new one.
    std::memset(record.password, 0, sizeof(record.password));
    const bool hashed =
        TESSEL_HashUserPassword(text.constData(), record.password, sizeof(record.password));
    // Done before the result is tested, so the plain copy is wiped on the failure path as well.
    text.fill('\0');
    if (!hashed)
        return false;

    // The pack holds a single modify record. The caller sees the same false for an unknown user, a
    // failed hash and a failed write, and shows one message for all three.
    CConfigPack pack;
    pack.AddListItemInfo(std::list<CONFIGPACK_STRUCT::_user_info>(1, record),
                         CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO,
                         CONFIGPACK_STRUCT::OPERATOR_MODIFY, 0);
    return database->UpdateDataToDataBase(&pack);
}

void FindPWDDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    FormRow(m_pQuestionLabel, m_pQuestion).Place(kColumns, 75);
    FormRow(m_pAnswerLabel, m_pAnswer).Place(kColumns, 110);
    FormRow(m_pNewLabel, m_pNew).Place(kColumns, 155);
    FormRow(m_pConfirmLabel, m_pConfirm).Place(kColumns, 190);
    // The retrieve button is wider: its caption is the dialog's title.
    m_pCancel->setGeometry(130, 240, 100, 32);
    m_pRetrieve->setGeometry(245, 240, 140, 32);
}
