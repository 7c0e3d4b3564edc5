/*
 * Collects the super administrator's name and password together with up to two question and answer
 * pairs. slot_register checks the name and the repeated password first, then passes the filled-in
 * answers to CAppBasicConfig, and finally keeps the name and password in members. It creates no
 * user itself: accepting the dialog only means that the entries are ready for the caller.
 */
#include "RegisterAdminUserDlg.h"

#include "CAppBasicConfig.h"
#include "UserDlgWidgets.h"

#include "widgets/FormRow.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <CSingleton.h>

#include <QApplication>
#include <QResizeEvent>

using UiText::Text;

using W = UserDlgWidgets;

namespace {

// Labels are 140 wide; fields start at x 170 and are 220 wide.
const FormRow::Columns kColumns = {0, 140, 170, 220, 0, 0, 26};

} // namespace

// Both combos list the questions in this order, and the constructor preselects by index, so
// reordering changes the defaults.
const char* const RegisterAdminUserDlg::QUESTION_IDS[13] = {
    "IDCS_MOTHER_BIRTHDAY",
    "IDCS_FATHER_BIRTHDAY",
    "IDCS_SPOUSE_BIRTHDAY",
    "IDCS_UNIVERSITY_STUDENT_NUMBER",
    "IDCS_HIGH_SCHOOL_TEACHER_NAME",
    "IDCS_MIDDLE_SCHOOL_NAME",
    "IDCS_CHILD_LIVE_PLACE",
    "IDCS_BEST_FRIEND_BIRTHDAY",
    "IDCS_FAVORITE_MOVIE",
    "IDCS_FAVORITE_SONG",
    "IDCS_FAVORITE_NOVEL",
    "IDCS_FAVORITE_STAR",
    "IDCS_FAVORITE_FOOD",
};

RegisterAdminUserDlg::RegisterAdminUserDlg(QWidget* parent)
    : CustomDialog(parent)
{
    m_pNameLabel = FormRow::Label("IDCS_USER_NAME", this);
    m_pName = new QluLineEdit(this);
    m_pName->setObjectName(QStringLiteral("nameEdit"));
    m_pName->setMaxLength(MaxNameLength);
    m_pPasswordLabel = FormRow::Label("IDCS_PASSWORD", this);
    m_pPassword = W::PasswordEdit("passwordEdit", this);
    m_pConfirmLabel = FormRow::Label("IDCS_CONFIRM_PASSWORD", this);
    m_pConfirm = W::PasswordEdit("confirmEdit", this);
    m_pPrompt = new QluLabel(Text("IDCS_PROMPT_REGISTER_INFO"), this);
    m_pPrompt->setObjectName(QStringLiteral("promptLabel"));
    m_pPrompt->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pPrompt->setWordWrap(true);
    m_pQuestion1Label = FormRow::Label("IDCS_QUESTION_ONE", this);
    // The combos start on different entries, 0 here and 1 for the second, so the untouched form
    // offers two distinct questions.
    m_pQuestion1 = QuestionCombo("question1Combo", 0);
    m_pAnswer1Label = FormRow::Label("IDCS_ANSWER", this);
    m_pAnswer1 = new QluLineEdit(this);
    m_pAnswer1->setObjectName(QStringLiteral("answer1Edit"));
    m_pQuestion2Label = FormRow::Label("IDCS_QUESTION_TWO", this);
    m_pQuestion2 = QuestionCombo("question2Combo", 1);
    m_pAnswer2Label = FormRow::Label("IDCS_ANSWER", this);
    m_pAnswer2 = new QluLineEdit(this);
    m_pAnswer2->setObjectName(QStringLiteral("answer2Edit"));
    m_pRegister = W::Button("IDCS_REGISTER", "registerButton", this, true);
    m_pCancel = W::Button("IDCS_CANCEL", "cancelButton", this);

    resize(520, 470);
    setTitle(Text("IDCS_REGISTER_SUPER_USER"));
    m_pName->setFocus();
    connect(m_pRegister, &QluPushButton::clicked, this, &RegisterAdminUserDlg::slot_register);
    connect(m_pCancel, &QluPushButton::clicked, this, &RegisterAdminUserDlg::slot_cancel);
}

QluComboBox* RegisterAdminUserDlg::QuestionCombo(const char* objectName, int selected)
{
    auto* combo = new QluComboBox(this);
    combo->setObjectName(QLatin1String(objectName));
    combo->setEditable(false);
    for (const char* id : QUESTION_IDS)
        combo->addItem(Text(id));
    combo->setCurrentIndex(selected);
    return combo;
}

void RegisterAdminUserDlg::slot_register()
{
    // Both checks come before anything is written, so a refused entry leaves the configuration as
    // it was. An empty password passes if the confirmation is empty too.
    if (m_pName->text().isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_LOGIN_INVALID_USER"), this);
        return;
    }
    if (m_pConfirm->text() != m_pPassword->text()) {
        Vyre_MessageBox::Error(Text("IDCS_PASSWORD_NOT_SAME"), this);
        return;
    }
    // Each answer costs one slow hash.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CAppBasicConfig* config = CSingleton<CAppBasicConfig>::GetInstance();
    // An empty answer skips its pair and leaves that group's setting alone. Both may be empty, and
    // the registration is still accepted. What is handed over is the question's displayed text in
    // the current language, not its id.
    if (!m_pAnswer1->text().isEmpty())
        config->SetPWDProtectedGroup1(m_pQuestion1->currentText(), m_pAnswer1->text());
    if (!m_pAnswer2->text().isEmpty())
        config->SetPWDProtectedGroup2(m_pQuestion2->currentText(), m_pAnswer2->text());
    QApplication::restoreOverrideCursor();
    // Copied before accept(), so the values are ready when exec() returns.
    m_strUserName = m_pName->text();
    m_strPassword = m_pPassword->text();
    accept();
}

void RegisterAdminUserDlg::slot_cancel()
{
    reject();
}

void RegisterAdminUserDlg::resizeEvent(QResizeEvent* event)
{
    // The rows keep fixed places; only the prompt below follows the width. At the initial 520 it
    // gets qMin(500, 450) = 450 and ends at x 500, and it reaches its full 500 from a width of
    // 570.
    CustomDialog::resizeEvent(event);
    FormRow(m_pNameLabel, m_pName).Place(kColumns, 70);
    FormRow(m_pPasswordLabel, m_pPassword).Place(kColumns, 110);
    FormRow(m_pConfirmLabel, m_pConfirm).Place(kColumns, 150);
    FormRow(m_pQuestion1Label, m_pQuestion1).Place(kColumns, 240);
    FormRow(m_pAnswer1Label, m_pAnswer1).Place(kColumns, 280);
    FormRow(m_pQuestion2Label, m_pQuestion2).Place(kColumns, 320);
    FormRow(m_pAnswer2Label, m_pAnswer2).Place(kColumns, 360);
    // Never past the right border, where the text would be cut.
    m_pPrompt->setGeometry(50, 185, qMin(500, event->size().width() - 70), 52);
    m_pCancel->setGeometry(160, 410, 90, 32);
    m_pRegister->setGeometry(275, 410, 90, 32);
}
