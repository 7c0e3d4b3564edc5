/*
 * Collects the data of a new local user, checks it and commits it as a configuration pack. Each
 * show resets the form, and while the user types, length limits and validators hold back unfit
 * input. OK tests the permission first and then the fields through CheckInput, which also yields
 * the name to be stored. Only when both pass are the values copied out of the widgets and handed
 * to a worker that fills the pack.
 */
#include "AddUserDlg.h"

#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "widgets/FormRow.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPlainTextEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluRadioButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "Tessel.h"
#include "Warden.h"

#include <QButtonGroup>
#include <QRegularExpressionValidator>
#include <QResizeEvent>

using UiText::Text;

namespace {

// The text rows, the rows of two choices, the lock box and the description.
const FormRow::Columns kTexts = {0, 275, 293, 198, 503, 290, 28};
const FormRow::Columns kChoices = {0, 275, 293, 180, 480, 180, 24};
// This row has no label and no third part, so those columns are zero; the box starts at 293, in
// line with the inputs above it.
const FormRow::Columns kLock = {0, 0, 293, 250, 0, 0, 24};
const FormRow::Columns kDescription = {0, 275, 293, 450, 0, 0, 80, 28, 0};

// The limit set here counts characters, not UTF-8 bytes, so CheckInput still has to cut the name
// by bytes.
QluLineEdit* Edit(const char* name, int maxLength, QWidget* parent)
{
    auto* edit = new QluLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

AddUserDlg::AddUserDlg(QWidget* parent) : TitleLineViewBase(parent, true)
{
    setMainTitle(Text("IDCS_CREATE_ACCOUNT"));
    setChildTitle(Text("IDCS_CREATE_ACCOUNT_ILLUSTRATE"));
    QWidget* body = m_pBodyWidget;
    // 462 is the lower edge of the two buttons, which resizeEvent puts at 430 with a height of 32.
    body->setMinimumSize(1024, 462);

    m_pNameLabel = FormRow::Label("IDCS_ADD_USER_NAME", body);
    m_pNameEdit = Edit("nameEdit", UserAccountRules::MaxNameChars, body);
    m_pNameHint = FormRow::Hint("IDCS_USER_NAME_INFO", body);
    m_pPasswordLabel = FormRow::Label("IDCS_PASSWORD", body);
    m_pPasswordEdit = UserDlgWidgets::PasswordEdit("passwordEdit", body);
    m_pPasswordHint =
        FormRow::Hint(Text("IDCS_PASSWORD_INFO").arg(UserDlgWidgets::MaxPasswordLength), body);
    m_pConfirmLabel = FormRow::Label("IDCS_CONFIRM_PASSWORD", body);
    m_pConfirmEdit = UserDlgWidgets::PasswordEdit("confirmEdit", body);

    m_pTypeLabel = FormRow::Label("IDCS_ACCOUNT_TYPE", body);
    m_pAdminRadio = new QluRadioButton(Text("IDCS_ADMINISTRATOR"), body);
    m_pAdminRadio->setObjectName(QStringLiteral("adminRadio"));
    m_pOperatorRadio = new QluRadioButton(Text("IDCS_OPERATOR"), body);
    m_pOperatorRadio->setObjectName(QStringLiteral("operatorRadio"));
    // All four radio buttons have the same parent, and Qt would treat them as one exclusive set.
    // With a group for each pair, choosing the operator type leaves the chosen permission alone.
    auto* typeGroup = new QButtonGroup(this);
    typeGroup->addButton(m_pAdminRadio);
    typeGroup->addButton(m_pOperatorRadio);

    m_pRightLabel = FormRow::Label("IDCS_INITIAL_PERMISSION", body);
    m_pDefaultRightRadio = new QluRadioButton(Text("IDCS_DEFAULT_PERMISSION"), body);
    m_pDefaultRightRadio->setObjectName(QStringLiteral("defaultRightRadio"));
    m_pNoRightRadio = new QluRadioButton(Text("IDCS_NO_ANY_PERMISSION"), body);
    m_pNoRightRadio->setObjectName(QStringLiteral("noRightRadio"));
    auto* rightGroup = new QButtonGroup(this);
    rightGroup->addButton(m_pDefaultRightRadio);
    rightGroup->addButton(m_pNoRightRadio);

    m_pLockCheck = new QluCheckBox(Text("IDCS_LOCK_ACCOUNT"), body);
    m_pLockCheck->setObjectName(QStringLiteral("lockCheck"));

    m_pEmailLabel = FormRow::Label("IDCS_EMAIL", body);
    m_pEmailEdit = Edit("emailEdit", UserAccountRules::MaxEmailChars, body);
    // The validator stops characters that can no longer lead to a match, but a half-typed address
    // may stay in the field. CheckInput therefore tests the finished text again. The edit owns the
    // validator and deletes it with itself.
    m_pEmailEdit->setValidator(
        new QRegularExpressionValidator(UserAccountRules::EmailPattern(), m_pEmailEdit));
    m_pEmailHint = FormRow::Hint("IDCS_EMAIL_LEN_LIMIT", body);
    m_pPhoneLabel = FormRow::Label("IDCS_TELEPHONE", body);
    m_pPhoneEdit = Edit("phoneEdit", UserAccountRules::MaxPhoneChars, body);
    m_pPhoneEdit->setValidator(
        new QRegularExpressionValidator(UserAccountRules::PhonePattern(), m_pPhoneEdit));
    m_pPhoneHint = FormRow::Hint("IDCS_PHONE_LEN_LIMIT", body);
    m_pDescriptionLabel = FormRow::Label("IDCS_ACCOUNT_DESCRIPTION", body);
    m_pDescriptionEdit = new QluPlainTextEdit(body);
    m_pDescriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    m_pDescriptionHint = FormRow::Hint("IDCS_DESCRIPTION_INFO", body);
    // QPlainTextEdit has no maximum length of its own, so the limit is applied after each change
    // of the text.
    connect(m_pDescriptionEdit, &QPlainTextEdit::textChanged, this,
            &AddUserDlg::slot_checkAccountDescription);
}

void AddUserDlg::showEvent(QShowEvent* event)
{
    TitleLineViewBase::showEvent(event);
    // The page object outlives a single use, so without this the previous user's data, passwords
    // included, would still stand in the form.
    for (QluLineEdit* edit :
         {m_pNameEdit, m_pPasswordEdit, m_pConfirmEdit, m_pEmailEdit, m_pPhoneEdit})
        edit->clear();
    m_pDescriptionEdit->clear();
    // Checking one button of a group clears its partner, so setting the administrator and
    // default-permission buttons resets both pairs.
    m_pAdminRadio->setChecked(true);
    m_pDefaultRightRadio->setChecked(true);
    m_pLockCheck->setChecked(false);
    m_pNameEdit->setFocus();
}

void AddUserDlg::slot_checkAccountDescription()
{
    UserAccountRules::HoldDescriptionLength(m_pDescriptionEdit);
}

// Tests run in a fixed order and stop at the first refusal, so the user sees one message at a
// time. The name is written even when a later test refuses; the caller uses it only after a null
// result.
const char* AddUserDlg::CheckInput(QString& name) const
{
    // Trimming comes before the empty test, so a name made of spaces alone is refused as missing.
    name = m_pNameEdit->text().trimmed();
    if (name.isEmpty())
        return "IDCS_PROMPT_INPUT_USER_NAME";
    // A name within the character limit can still be too long in bytes, since a letter such as é
    // takes two in UTF-8. The cut comes before the lookup so that the name tested is the one
    // stored: two long names that differ only past the cut count as the same.
    name = UserAccountRules::CutUtf8(name, UserAccountRules::MaxNameBytes);
    CUserIterator sameName(name.toUtf8().constData());
    if (sameName.HasUser())
        return "IDCS_PROMPT_USER_NAME_EXIST";
    // Compared exactly as typed, without trimming, so a space at either end counts as part of the
    // password.
    if (m_pPasswordEdit->text() != m_pConfirmEdit->text())
        return "IDCS_PASSWORD_NOT_SAME";
    const QString email = m_pEmailEdit->text();
    // The e-mail address is optional: an empty field passes, and only a filled one has to be
    // valid.
    if (!email.isEmpty() && !UserAccountRules::IsValidEmail(email))
        return "IDCS_PROMPT_INVALID_EMAIL";
    const QString phone = m_pPhoneEdit->text();
    if (!phone.isEmpty() && !UserAccountRules::IsValidPhone(phone))
        return "IDCS_PROMPT_INVALID_TEL";
    return nullptr;
}

void AddUserDlg::slot_Enter()
{
    // Asked at each OK and not when the page is shown, so a permission lost while the form is open
    // still counts.
    if (!UserAccountRules::MayManageAccounts()) {
        Vyre_MessageBox::Error(Text("IDCS_NO_ACCOUNT_PERMISSION"), this);
        return;
    }
    QString name;
    // The returned string ID is both the test and the message: null goes on to saving, anything
    // else is shown and the form stays filled.
    if (const char* refusal = CheckInput(name)) {
        Vyre_MessageBox::Error(Text(refusal), this);
        return;
    }
    // Widgets may be read only on the GUI thread, so everything the worker needs is taken out here
    // as plain values. The lambda captures them by copy and does not depend on the form
    // afterwards.
    const QByteArray nameUtf8 = name.toUtf8();
    const QByteArray password = m_pPasswordEdit->text().toUtf8();
    const QByteArray email = m_pEmailEdit->text().toUtf8();
    const QByteArray phone = m_pPhoneEdit->text().toUtf8();
    const QByteArray description = m_pDescriptionEdit->toPlainText().toUtf8();
    const signed char administrator = m_pAdminRadio->isChecked() ? 1 : 0;
    const signed char locked = m_pLockCheck->isChecked() ? 1 : 0;
    const signed char defaultRights = m_pDefaultRightRadio->isChecked() ? 1 : 0;
    // The password's stored form costs a key derivation: the pack is filled on a worker.
    CommitOnWorker("IDCS_SAVING_DATA", [=](CConfigPack& pack) {
        // These pointers lead into the byte arrays captured by the lambda, so they stay valid for
        // the whole call.
        TESSEL_CreateUser(pack, nameUtf8.constData(), password.constData(), administrator, locked,
                          email.constData(), phone.constData(), description.constData(),
                          defaultRights);
        return true;
    });
}

void AddUserDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    // Rows of 28 stand 40 apart, while the choice and lock rows of 24 stand 30 apart at 150, 180
    // and 210. A new row means moving everything below it and raising the body's minimum height.
    FormRow(m_pNameLabel, m_pNameEdit, m_pNameHint).Place(kTexts, 30);
    FormRow(m_pPasswordLabel, m_pPasswordEdit, m_pPasswordHint).Place(kTexts, 70);
    FormRow(m_pConfirmLabel, m_pConfirmEdit).Place(kTexts, 110);
    FormRow(m_pTypeLabel, m_pAdminRadio, m_pOperatorRadio).Place(kChoices, 150);
    FormRow(m_pRightLabel, m_pDefaultRightRadio, m_pNoRightRadio).Place(kChoices, 180);
    FormRow(nullptr, m_pLockCheck).Place(kLock, 210);
    FormRow(m_pEmailLabel, m_pEmailEdit, m_pEmailHint).Place(kTexts, 250);
    FormRow(m_pPhoneLabel, m_pPhoneEdit, m_pPhoneHint).Place(kTexts, 290);
    FormRow(m_pDescriptionLabel, m_pDescriptionEdit).Place(kDescription, 330);
    // The hint stands beside the text's lower end.
    m_pDescriptionHint->setGeometry(760, 380, 200, 28);
    m_pOKBtn->setGeometry(775, 430, 90, 32);
    m_pCancelBtn->setGeometry(655, 430, 90, 32);
}
