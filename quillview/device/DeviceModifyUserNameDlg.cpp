/*
 * Changes the login user name of a device. LoadDevice fills the field; slot_Enter trims, refuses
 * an empty name, cuts to the byte limit and compares with the name the device holds now. There is
 * no duplicate check, so several devices may use the same user name. A started save registers the
 * connection drop, because the name is login data.
 */
#include "DeviceModifyUserNameDlg.h"

#include "CDeviceLookup.h"
#include "config/CAppHelper.h"
#include "widgets/QluLineEdit.h"
#include "widgets/UiText.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"

using UiText::Text;

DeviceModifyUserNameDlg::DeviceModifyUserNameDlg(QWidget* parent) : DeviceModifyBaseDlg(parent)
{
    setMainTitle(Text("IDCS_CHANGE_DEVICE_USER_NAME"));
    setChildTitle(Text("IDCS_CHANGE_DEVICE_USER_NAME_ILLUSTRATE"));
    m_pUserEdit = new QluLineEdit(m_pBodyWidget);
    m_pUserEdit->setObjectName(QStringLiteral("userEdit"));
    // The same 60 bytes as the cut in slot_Enter; change both together.
    m_pUserEdit->setMaxBytes(60);
    AddRow(FormRow::Label("IDCS_ADD_USER_NAME", m_pBodyWidget), m_pUserEdit,
           FormRow::Hint("IDCS_USER_NAME_INFO", m_pBodyWidget));
}

void DeviceModifyUserNameDlg::LoadDevice(CLocalNode* device)
{
    const QString user = CDeviceLookup::UserName(device);
    m_pUserEdit->setText(user);
    m_pUserEdit->selectAll();
    m_pUserEdit->setFocus();
    setMainTitle(Text("IDCS_CHANGE_DEVICE_USER_NAME_S").arg(user));
}

void DeviceModifyUserNameDlg::slot_Enter()
{
    COneNodeIterator it(m_dwNodeId);
    CLocalNode* device = it.GetNode();
    if (!device || !device->IsPU())
        return;
    QString user = m_pUserEdit->text().trimmed();
    if (user.isEmpty()) {
        Refuse("IDCS_USER_NAME_EMPTY");
        return;
    }
    // Cut before the comparison: if the stored name already fills 60 bytes, extra letters typed at
    // its end are cut off again and count as no change.
    CAppHelper::StringCutBytesByUTF8(user, 60);
    // The name is read from the device again instead of from a copy kept at loading, so a change
    // made meanwhile is noticed.
    if (user == CDeviceLookup::UserName(device)) {
        OpenCommandPage();
        return;
    }
    const QByteArray text = user.toUtf8();
    const unsigned int id = m_dwNodeId;
    // A device gone meanwhile appends nothing: the page goes back. Once the stores hold the
    // change the SDK logs in again with the stored values.
    if (Commit("IDCS_UPDATA_DATA", [&](CConfigPack& pack) {
            TESSEL_ModifyDevLoginUsername(pack, id, text.constData());
            return true;
        }))
        DropConnectionOnceStored();
}
