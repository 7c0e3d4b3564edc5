/*
 * Renames a device. LoadDevice shows the current name and keeps it in m_strName; slot_Enter trims
 * the typed text, compares it with that copy, cuts it to the byte limit, checks it for duplicates
 * and saves it. No connection drop is requested, as the name is not part of the login data.
 */
#include "DeviceModifyNameDlg.h"

#include "CDeviceLookup.h"
#include "config/CAppHelper.h"
#include "widgets/QluLineEdit.h"
#include "widgets/UiText.h"

#include "Tessel.h"

using UiText::Text;

DeviceModifyNameDlg::DeviceModifyNameDlg(QWidget* parent) : DeviceModifyBaseDlg(parent)
{
    setMainTitle(Text("IDCS_CHANGE_DEVICE_NAME"));
    setChildTitle(Text("IDCS_CHANGE_DEVICE_NAME_ILLUSTRATE"));
    m_pNameEdit = new QluLineEdit(m_pBodyWidget);
    m_pNameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_pNameEdit->setMaxBytes(60);
    AddRow(FormRow::Label("IDCS_NEW_NAME", m_pBodyWidget), m_pNameEdit,
           FormRow::Hint("IDCS_NAME_INFO", m_pBodyWidget));
}

void DeviceModifyNameDlg::LoadDevice(CLocalNode* device)
{
    m_strName = CDeviceLookup::Name(device);
    m_pNameEdit->setText(m_strName);
    m_pNameEdit->selectAll();
    m_pNameEdit->setFocus();
    setMainTitle(Text("IDCS_CHANGE_DEVICE_NAME_S").arg(m_strName));
}

void DeviceModifyNameDlg::slot_Enter()
{
    if (!HasDevice())
        return;
    QString name = m_pNameEdit->text().trimmed();
    // Tested before the empty check and case-sensitively: an unchanged name just leaves the page,
    // while "cam" typed for "Cam" goes on to be saved.
    if (name == m_strName) {
        slot_Cancel();
        return;
    }
    if (name.isEmpty()) {
        Refuse("IDCS_PROMPT_NAME_EMPTY");
        return;
    }
    // Cut before the duplicate check, so the name compared is the one that will be stored. With
    // three-byte characters, 21 of them make 63 bytes and 20 remain.
    CAppHelper::StringCutBytesByUTF8(name, 60);
    // The device itself may take its name in other letter case.
    if (CDeviceLookup::NameExists(name, m_dwNodeId)) {
        Refuse("IDCS_PROMPT_NAME_EXIST");
        return;
    }
    const QByteArray text = name.toUtf8();
    const unsigned int id = m_dwNodeId;
    // A device gone meanwhile appends nothing: the page goes back.
    Commit("IDCS_UPDATA_DATA", [&](CConfigPack& pack) {
        TESSEL_ModifyDevName(pack, id, text.constData());
        return true;
    });
}
