/*
 * Changes a device's login password. Both fields start empty, and slot_Enter turns them into UTF-8
 * byte arrays, which it checks for length, for equality and against the stored password before
 * saving. Each path that leaves slot_Enter after the arrays are filled zeroes them first, so a new
 * early return must do the same.
 */
#include "DeviceModifyPassword.h"

#include "CDeviceLookup.h"
#include "widgets/QluLineEdit.h"
#include "widgets/UiText.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"

#include <cstring>

using UiText::Text;

namespace {

// The limit applies to UTF-8 bytes in slot_Enter and to characters in the two editors.
const int kPasswordBytes = 32;

// data() detaches a QByteArray that shares its buffer, so the zeros reach this array's own copy
// and no other. Call it on arrays that have not been copied.
void Wipe(QByteArray& bytes)
{
    if (!bytes.isEmpty())
        std::memset(bytes.data(), 0, static_cast<size_t>(bytes.size()));
}

} // namespace

DeviceModifyPassword::DeviceModifyPassword(QWidget* parent) : DeviceModifyBaseDlg(parent)
{
    setMainTitle(Text("IDCS_CHANGE_DEVICE_LOADING_PSW"));
    setChildTitle(Text("IDCS_CHANGE_DEVICE_PSW_ILLUSTRATE"));
    m_pPasswordEdit = new QluLineEdit(m_pBodyWidget);
    m_pPasswordEdit->setObjectName(QStringLiteral("passwordEdit"));
    m_pConfirmEdit = new QluLineEdit(m_pBodyWidget);
    m_pConfirmEdit->setObjectName(QStringLiteral("confirmEdit"));
    for (QluLineEdit* edit : {m_pPasswordEdit, m_pConfirmEdit}) {
        edit->setEchoMode(QLineEdit::Password);
        // setMaxLength counts characters, so 32 two-byte letters fit the field but make 64 bytes.
        // That is why slot_Enter measures again after the conversion.
        edit->setMaxLength(kPasswordBytes);
    }
    AddRow(FormRow::Label("IDCS_PASSWORD", m_pBodyWidget), m_pPasswordEdit,
           FormRow::Hint(Text("IDCS_PASSWORD_INFO").arg(kPasswordBytes), m_pBodyWidget));
    AddRow(FormRow::Label("IDCS_CONFIRM_PASSWORD", m_pBodyWidget), m_pConfirmEdit);
}

void DeviceModifyPassword::LoadDevice(CLocalNode* device)
{
    // The stored password is not loaded into the form. Clearing also removes what was typed for a
    // device opened earlier.
    m_pPasswordEdit->clear();
    m_pConfirmEdit->clear();
    m_pPasswordEdit->setFocus();
    setMainTitle(Text("IDCS_CHANGE_DEVICE_PSW").arg(CDeviceLookup::Name(device)));
}

void DeviceModifyPassword::slot_Enter()
{
    COneNodeIterator it(m_dwNodeId);
    CLocalNode* device = it.GetNode();
    if (!device || !device->IsPU())
        return;
    QByteArray password = m_pPasswordEdit->text().toUtf8();
    QByteArray confirm = m_pConfirmEdit->text().toUtf8();
    // A cut password would never log in: refuse it and say why.
    if (password.size() > kPasswordBytes || confirm.size() > kPasswordBytes) {
        Wipe(password);
        Wipe(confirm);
        Refuse("IDCS_PASSWORD_TOO_LONG_S", QString::number(kPasswordBytes));
        return;
    }
    // The confirmation is needed for this comparison only and is wiped right after it, ahead of
    // the branches.
    const bool same = password == confirm;
    Wipe(confirm);
    if (!same) {
        Wipe(password);
        Refuse("IDCS_PASSWORD_NOT_SAME");
        return;
    }
    // Zeroed first, so the comparison below sees an empty string if nothing is written.
    // QByteArray(stored) reads up to the first zero byte.
    char stored[kPasswordBytes * 4] = {};
    device->GetPassword(stored, sizeof(stored));
    const bool unchanged = password == QByteArray(stored);
    std::memset(stored, 0, sizeof(stored));
    // The same password again starts no save and requests no drop, so the running connection stays
    // up.
    if (unchanged) {
        Wipe(password);
        OpenCommandPage();
        return;
    }
    const unsigned int id = m_dwNodeId;
    // A device gone meanwhile appends nothing: the page goes back. Once the stores hold the
    // change the SDK logs in again with the stored values.
    if (Commit("IDCS_UPDATING_PSW", [&](CConfigPack& pack) {
            TESSEL_ModifyDevLoginUserpwd(pack, id, password.constData());
            return true;
        }))
        DropConnectionOnceStored();
    // Wiped only after Commit has returned, because the block passed to it reads these bytes by
    // reference.
    Wipe(password);
    m_pPasswordEdit->clear();
    m_pConfirmEdit->clear();
}
