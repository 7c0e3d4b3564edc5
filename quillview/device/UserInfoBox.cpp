/*
 * Edits one user record held in m_User. The caller sets the levels, and the record when changing a
 * user, before the dialog is shown; FillForm() then copies them into the fields on show.
 * slot_Enter() checks name, password and MAC in turn, stops at the first failure with the dialog
 * open, and otherwise writes the fields back for getUserInfo(). Since a refused OK may already
 * have stored the name, the record should be read only after acceptance.
 */
#include "UserInfoBox.h"

#include "config/CAppHelper.h"
#include "widgets/FormRow.h"
#include "widgets/MyMacAddrEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluComboBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/QluPushButton.h"
#include "widgets/UiText.h"
#include "widgets/Vyre_MessageBox.h"

#include <Lexa.h>

#include <QLabel>
#include <QShowEvent>

using UiText::Text;

namespace {

// The row of the least privileged level a device offers: "normal" where it has one, else its
// last level that is not "admin"; -1 when it offers "admin" alone.
int LeastPrivileged(const XML_DEVICE_INFO::ID_VALUE_LIST& levels)
{
    // row counts along the list, and FillForm() adds one item per level in the same order, so the
    // result is also the box's index. {admin, advance, normal} gives 2, {admin, advance} gives 1,
    // an empty list gives -1.
    int row = 0;
    int least = -1;
    for (const XML_DEVICE_INFO::_ID_VALUE_& level : levels) {
        if (level.value == QLatin1String("normal"))
            return row;
        if (level.value != QLatin1String("admin"))
            least = row;
        ++row;
    }
    return least;
}

} // namespace

namespace DEVICE {

UserInfoBox::UserInfoBox(int deviceType, int nameLimit, int passwordLimit, QWidget* parent)
    : CustomDialog(parent)
    , m_nDeviceType(deviceType)
    , m_nNameLimit(nameLimit)
    , m_nPasswordLimit(passwordLimit)
{
    // slot_Enter() reads the MAC field even when binding is off, so an added user starts with a
    // full address instead of an empty text.
    m_User.mac = QStringLiteral("00:00:00:00:00:00");
    const char* const captions[5] = {"IDCS_USER_NAME", "IDCS_USER_GROUPS", "IDCS_PASSWORD",
                                     "IDCS_CONFIRM_PASSWORD", "IDCS_MAC"};
    for (int i = 0; i < 5; ++i) {
        m_pLabels[i] = new QLabel(Text(captions[i]), this);
        m_pLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pLabels[i]->setProperty("skinText", "caption");
    }
    m_pName = new QluLineEdit(this);
    m_pName->setObjectName(QStringLiteral("nameEdit"));
    // Counts characters, while slot_Enter() applies the same limit in UTF-8 bytes and so has to
    // cut again: with a limit of 4, "éééé" fits here but takes 8 bytes.
    m_pName->setMaxLength(nameLimit);
    m_pLevel = new QluComboBox(this);
    m_pLevel->setObjectName(QStringLiteral("levelBox"));
    m_pPassword = new QluLineEdit(this);
    m_pPassword->setObjectName(QStringLiteral("passwordEdit"));
    m_pConfirm = new QluLineEdit(this);
    m_pConfirm->setObjectName(QStringLiteral("confirmEdit"));
    for (QluLineEdit* edit : {m_pPassword, m_pConfirm}) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setMaxLength(passwordLimit);
    }
    m_pBind = new QluCheckBox(Text("IDCS_MAC_BIND"), this);
    m_pBind->setObjectName(QStringLiteral("bindBox"));
    m_pMac = new MyMacAddrEdit(this);
    m_pMac->setObjectName(QStringLiteral("macEdit"));
    m_pOk = new QluPushButton(Text("IDCS_OK"), this);
    m_pOk->setObjectName(QStringLiteral("okButton"));
    m_pOk->setDefault(true);
    m_pCancel = new QluPushButton(Text("IDCS_CANCEL"), this);
    m_pCancel->setObjectName(QStringLiteral("cancelButton"));
    setTitle(Text("IDCS_USER_INFO"));
    resize(430, 370);
    connect(m_pOk, &QluPushButton::clicked, this, &UserInfoBox::slot_Enter);
    connect(m_pCancel, &QluPushButton::clicked, this, &UserInfoBox::slot_cancel);
    connect(m_pBind, &QluCheckBox::toggled, this, &UserInfoBox::slot_enableMacAddress);
}

void UserInfoBox::setUserInfo(const XML_DEVICE_INFO::_USER_ITEM_INFO_& user)
{
    m_User = user;
    // Nothing sets this back to false, so a box used for one change cannot serve to add a user
    // later.
    m_bExisting = true;
}

void UserInfoBox::setUserTypeList(const XML_DEVICE_INFO::ID_VALUE_LIST& levels)
{
    m_Levels = levels;
}

void UserInfoBox::getUserInfo(XML_DEVICE_INFO::_USER_ITEM_INFO_& user) const
{
    user = m_User;
}

void UserInfoBox::showEvent(QShowEvent* event)
{
    // A window brought back from the task bar keeps what the operator typed.
    if (!event->spontaneous())
        FillForm();
    CustomDialog::showEvent(event);
}

void UserInfoBox::FillForm()
{
    m_pName->setText(m_User.name);
    m_pPassword->setText(m_User.password);
    m_pConfirm->setText(m_User.password);
    m_pBind->setChecked(m_User.bind);
    m_pMac->setText(m_User.mac);
    // setChecked() emits toggled only on a change, so for an unbound user in a new box the slot
    // would not run and the MAC field would stay enabled.
    slot_enableMacAddress(m_User.bind);

    // Undoes the lock that an earlier showing may have left; the admin case below sets it again if
    // needed.
    m_pName->setEnabled(true);
    m_pLevel->setEnabled(true);
    m_pLevel->clear();
    for (const XML_DEVICE_INFO::_ID_VALUE_& level : m_Levels) {
        QString caption = level.value;
        if (level.value == QLatin1String("normal")) {
            caption = Text("IDCS_DEVC_NORMAL_USER");
        } else if (level.value == QLatin1String("advance")) {
            caption = Text("IDCS_DEVC_ADVANCE_USER");
        } else if (level.value == QLatin1String("admin")) {
            // In the cases not handled here, such as an NVR, the item shows the plain text "admin"
            // and both fields stay open.
            if (m_nDeviceType == DEVICE_IPC) {
                caption = Text("IDCS_DEVC_ADMINISTRATOR");
            } else if (m_nDeviceType == DEVICE_DVR && m_bExisting && level.id == m_User.level) {
                // The administrator of a DVR keeps name and level. Not an added user, whose empty
                // record's level 0 is often the admin level's id.
                caption = Text("IDCS_DEVC_ADMINISTRATOR");
                m_pName->setEnabled(false);
                m_pLevel->setEnabled(false);
            }
        }
        // The id travels as item data, so findData() and slot_Enter() do not depend on the
        // caption's language.
        m_pLevel->addItem(caption, level.id);
    }
    // An added user starts at the least privileged level, never at the level whose id the
    // empty record's 0 happens to be (a recorder's "admin").
    const int current = m_bExisting ? m_pLevel->findData(m_User.level) : LeastPrivileged(m_Levels);
    // With -1 the box keeps the first item, which it selected itself when that item was added;
    // setting -1 would leave no level selected.
    if (current >= 0)
        m_pLevel->setCurrentIndex(current);
}

void UserInfoBox::slot_enableMacAddress(bool bound)
{
    m_pMac->setEnabled(bound);
}

void UserInfoBox::slot_Enter()
{
    QString name = m_pName->text().trimmed();
    if (name.isEmpty()) {
        Vyre_MessageBox::Error(Text("IDCS_USER_NAME_EMPTY"), this);
        m_pName->setFocus();
        return;
    }
    // Cut after trimming, so leading spaces do not use up bytes.
    CAppHelper::StringCutBytesByUTF8(name, m_nNameLimit);
    m_User.name = name;
    // Passwords are taken as typed (not trimmed) and never cut: a cut one would not be the
    // password the operator knows.
    const QString password = m_pPassword->text();
    const QString confirm = m_pConfirm->text();
    if (password.toUtf8().size() > m_nPasswordLimit || confirm.toUtf8().size() > m_nPasswordLimit) {
        Vyre_MessageBox::Error(Text("IDCS_PASSWORD_TOO_LONG_D").arg(m_nPasswordLimit), this);
        m_pPassword->setFocus();
        return;
    }
    if (password != confirm) {
        Vyre_MessageBox::Error(Text("IDCS_DEVC_PASSWORD_NOT_SAME"), this);
        m_pPassword->setFocus();
        return;
    }
    QString mac;
    if (!m_pMac->GetAddress(mac)) {
        Vyre_MessageBox::Error(Text("IDCS_INVALID_MAC_ADDRESS"), this);
        m_pMac->setFocus();
        return;
    }
    m_User.password = password;
    // Works for a disabled box too, so a DVR administrator keeps the level. An empty level list
    // gives 0.
    m_User.level = m_pLevel->currentData().toInt();
    m_User.bind = m_pBind->isChecked();
    m_User.mac = mac;
    accept();
}

void UserInfoBox::slot_cancel()
{
    reject();
}

void UserInfoBox::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const FormRow::Columns columns = {10, 130, 150, 220, 0, 0, 26};
    FormRow(m_pLabels[0], m_pName).Place(columns, 60);
    FormRow(m_pLabels[1], m_pLevel).Place(columns, 100);
    FormRow(m_pLabels[2], m_pPassword).Place(columns, 140);
    FormRow(m_pLabels[3], m_pConfirm).Place(columns, 180);
    // Has no caption, so it is placed by hand between the rows at 180 and 260.
    m_pBind->setGeometry(150, 222, 220, 24);
    FormRow(m_pLabels[4], m_pMac).Place(columns, 260);
    m_pCancel->setGeometry(110, 315, 90, 30);
    m_pOk->setGeometry(230, 315, 90, 30);
}

} // namespace DEVICE
