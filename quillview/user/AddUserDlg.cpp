#include "AddUserDlg.h"

#include "UserAccountRules.h"
#include "UserDlgWidgets.h"

#include "funcpage/CWorkerCall.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLabel.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPlainTextEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/QluRadioButton.h"
#include "widgets/Vyre_MessageBox.h"

#include "CConfigPack.h"
#include "Tessel.h"
#include "Warden.h"

#include <QButtonGroup>
#include <QRegularExpressionValidator>
#include <QResizeEvent>

#include <memory>

namespace {

QString Text(const char* id) { return UserDlgWidgets::Text(id); }

QluLabel* Hint(const QString& text, QWidget* parent)
{
    auto* label = new QluLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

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
    body->setMinimumSize(1024, 462);

    m_pNameLabel = UserDlgWidgets::FieldLabel("IDCS_ADD_USER_NAME", body);
    m_pNameEdit = Edit("nameEdit", UserAccountRules::MaxNameChars, body);
    m_pNameHint = Hint(Text("IDCS_USER_NAME_INFO"), body);
    m_pPasswordLabel = UserDlgWidgets::FieldLabel("IDCS_PASSWORD", body);
    m_pPasswordEdit = UserDlgWidgets::PasswordEdit("passwordEdit", body);
    m_pPasswordHint =
        Hint(Text("IDCS_PASSWORD_INFO").arg(UserDlgWidgets::MaxPasswordLength), body);
    m_pConfirmLabel = UserDlgWidgets::FieldLabel("IDCS_CONFIRM_PASSWORD", body);
    m_pConfirmEdit = UserDlgWidgets::PasswordEdit("confirmEdit", body);

    m_pTypeLabel = UserDlgWidgets::FieldLabel("IDCS_ACCOUNT_TYPE", body);
    m_pAdminRadio = new QluRadioButton(Text("IDCS_ADMINISTRATOR"), body);
    m_pAdminRadio->setObjectName(QStringLiteral("adminRadio"));
    m_pOperatorRadio = new QluRadioButton(Text("IDCS_OPERATOR"), body);
    m_pOperatorRadio->setObjectName(QStringLiteral("operatorRadio"));
    auto* typeGroup = new QButtonGroup(this);
    typeGroup->addButton(m_pAdminRadio);
    typeGroup->addButton(m_pOperatorRadio);

    m_pRightLabel = UserDlgWidgets::FieldLabel("IDCS_INITIAL_PERMISSION", body);
    m_pDefaultRightRadio = new QluRadioButton(Text("IDCS_DEFAULT_PERMISSION"), body);
    m_pDefaultRightRadio->setObjectName(QStringLiteral("defaultRightRadio"));
    m_pNoRightRadio = new QluRadioButton(Text("IDCS_NO_ANY_PERMISSION"), body);
    m_pNoRightRadio->setObjectName(QStringLiteral("noRightRadio"));
    auto* rightGroup = new QButtonGroup(this);
    rightGroup->addButton(m_pDefaultRightRadio);
    rightGroup->addButton(m_pNoRightRadio);

    m_pLockCheck = new QluCheckBox(Text("IDCS_LOCK_ACCOUNT"), body);
    m_pLockCheck->setObjectName(QStringLiteral("lockCheck"));

    m_pEmailLabel = UserDlgWidgets::FieldLabel("IDCS_EMAIL", body);
    m_pEmailEdit = Edit("emailEdit", UserAccountRules::MaxEmailChars, body);
    m_pEmailEdit->setValidator(
        new QRegularExpressionValidator(UserAccountRules::EmailPattern(), m_pEmailEdit));
    m_pEmailHint = Hint(Text("IDCS_EMAIL_LEN_LIMIT"), body);
    m_pPhoneLabel = UserDlgWidgets::FieldLabel("IDCS_TELEPHONE", body);
    m_pPhoneEdit = Edit("phoneEdit", UserAccountRules::MaxPhoneChars, body);
    m_pPhoneEdit->setValidator(
        new QRegularExpressionValidator(UserAccountRules::PhonePattern(), m_pPhoneEdit));
    m_pPhoneHint = Hint(Text("IDCS_PHONE_LEN_LIMIT"), body);
    m_pDescriptionLabel = UserDlgWidgets::FieldLabel("IDCS_ACCOUNT_DESCRIPTION", body);
    m_pDescriptionEdit = new QluPlainTextEdit(body);
    m_pDescriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    m_pDescriptionHint = Hint(Text("IDCS_DESCRIPTION_INFO"), body);
    connect(m_pDescriptionEdit, &QPlainTextEdit::textChanged, this,
            &AddUserDlg::slot_checkAccountDescription);
}

void AddUserDlg::showEvent(QShowEvent* event)
{
    TitleLineViewBase::showEvent(event);
    for (QluLineEdit* edit :
         {m_pNameEdit, m_pPasswordEdit, m_pConfirmEdit, m_pEmailEdit, m_pPhoneEdit})
        edit->clear();
    m_pDescriptionEdit->clear();
    m_pAdminRadio->setChecked(true);
    m_pDefaultRightRadio->setChecked(true);
    m_pLockCheck->setChecked(false);
    m_pNameEdit->setFocus();
}

void AddUserDlg::slot_checkAccountDescription()
{
    UserAccountRules::HoldDescriptionLength(m_pDescriptionEdit);
}

const char* AddUserDlg::CheckInput(QString& name) const
{
    name = m_pNameEdit->text().trimmed();
    if (name.isEmpty())
        return "IDCS_PROMPT_INPUT_USER_NAME";
    name = UserAccountRules::CutUtf8(name, UserAccountRules::MaxNameBytes);
    CUserIterator sameName(name.toUtf8().constData());
    if (sameName.HasUser())
        return "IDCS_PROMPT_USER_NAME_EXIST";
    if (m_pPasswordEdit->text() != m_pConfirmEdit->text())
        return "IDCS_PASSWORD_NOT_SAME";
    const QString email = m_pEmailEdit->text();
    if (!email.isEmpty() && !UserAccountRules::IsValidEmail(email))
        return "IDCS_PROMPT_INVALID_EMAIL";
    const QString phone = m_pPhoneEdit->text();
    if (!phone.isEmpty() && !UserAccountRules::IsValidPhone(phone))
        return "IDCS_PROMPT_INVALID_TEL";
    return nullptr;
}

void AddUserDlg::slot_Enter()
{
    if (!UserAccountRules::MayManageAccounts()) {
        Vyre_MessageBox::Error(Text("IDCS_NO_ACCOUNT_PERMISSION"), this);
        return;
    }
    QString name;
    if (const char* refusal = CheckInput(name)) {
        Vyre_MessageBox::Error(Text(refusal), this);
        return;
    }
    const QByteArray nameUtf8 = name.toUtf8();
    const QByteArray password = m_pPasswordEdit->text().toUtf8();
    const QByteArray email = m_pEmailEdit->text().toUtf8();
    const QByteArray phone = m_pPhoneEdit->text().toUtf8();
    const QByteArray description = m_pDescriptionEdit->toPlainText().toUtf8();
    const signed char administrator = m_pAdminRadio->isChecked() ? 1 : 0;
    const signed char locked = m_pLockCheck->isChecked() ? 1 : 0;
    const signed char defaultRights = m_pDefaultRightRadio->isChecked() ? 1 : 0;
    ShowWaitWnd(Text("IDCS_SAVING_DATA"));
    // The password's stored form costs a key derivation: the pack is filled on a worker.
    CWorkerCall::Run(
        this,
        [=] {
            auto pack = std::make_shared<CConfigPack>();
            TESSEL_CreateUser(*pack, nameUtf8.constData(), password.constData(), administrator,
                              locked, email.constData(), phone.constData(),
                              description.constData(), defaultRights);
            return pack;
        },
        [this](const std::shared_ptr<CConfigPack>& pack) {
            AdoptConfigPack(pack->GetSelfCopy());
            SaveConfig();
        });
}

void AddUserDlg::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    struct Line
    {
        int y;
        QWidget* label;
        QWidget* input;
        QWidget* hint;
    };
    const Line lines[] = {
        {30, m_pNameLabel, m_pNameEdit, m_pNameHint},
        {70, m_pPasswordLabel, m_pPasswordEdit, m_pPasswordHint},
        {110, m_pConfirmLabel, m_pConfirmEdit, nullptr},
        {250, m_pEmailLabel, m_pEmailEdit, m_pEmailHint},
        {290, m_pPhoneLabel, m_pPhoneEdit, m_pPhoneHint},
    };
    for (const Line& line : lines) {
        line.label->setGeometry(0, line.y, 275, 28);
        line.input->setGeometry(293, line.y, 198, 28);
        if (line.hint)
            line.hint->setGeometry(503, line.y, 290, 28);
    }
    m_pTypeLabel->setGeometry(0, 150, 275, 24);
    m_pAdminRadio->setGeometry(293, 150, 180, 24);
    m_pOperatorRadio->setGeometry(480, 150, 180, 24);
    m_pRightLabel->setGeometry(0, 180, 275, 24);
    m_pDefaultRightRadio->setGeometry(293, 180, 180, 24);
    m_pNoRightRadio->setGeometry(480, 180, 180, 24);
    m_pLockCheck->setGeometry(293, 210, 250, 24);
    m_pDescriptionLabel->setGeometry(0, 330, 275, 28);
    m_pDescriptionEdit->setGeometry(293, 330, 450, 80);
    m_pDescriptionHint->setGeometry(760, 380, 200, 28);
    m_pOKBtn->setGeometry(775, 430, 90, 32);
    m_pCancelBtn->setGeometry(655, 430, 90, 32);
}
