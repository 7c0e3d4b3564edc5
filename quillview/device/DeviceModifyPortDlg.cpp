/*
 * Changes a device's stored port. LoadDevice shows the present port; slot_Enter reads the field as
 * a number, leaves when nothing changed, then checks the range and that no other device has the
 * same address with this port. A started save registers the connection drop in the base, since the
 * port is part of how the device is reached.
 */
#include "DeviceModifyPortDlg.h"

#include "CDeviceLookup.h"
#include "widgets/PortLineEdit.h"
#include "widgets/UiText.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"

using UiText::Text;

DeviceModifyPortDlg::DeviceModifyPortDlg(QWidget* parent) : DeviceModifyBaseDlg(parent)
{
    setMainTitle(Text("IDCS_CHANGE_DEVICE_PORT"));
    setChildTitle(Text("IDCS_CHANGE_DEVICE_PORT_ILLUSTRATE"));
    m_pPortEdit = new PortLineEdit(m_pBodyWidget);
    m_pPortEdit->setObjectName(QStringLiteral("portEdit"));
    AddRow(FormRow::Label("IDCS_NEW_PORT", m_pBodyWidget), m_pPortEdit,
           FormRow::Hint("IDCS_PORT_INFO", m_pBodyWidget));
}

void DeviceModifyPortDlg::LoadDevice(CLocalNode* device)
{
    m_pPortEdit->setText(QString::number(CDeviceLookup::Port(device)));
    m_pPortEdit->selectAll();
    m_pPortEdit->setFocus();
    setMainTitle(Text("IDCS_CHANGE_DEVICE_PORT_S").arg(CDeviceLookup::Name(device)));
}

void DeviceModifyPortDlg::slot_Enter()
{
    COneNodeIterator it(m_dwNodeId);
    CLocalNode* device = it.GetNode();
    if (!device || !device->IsPU())
        return;
    // Held as an int until the range check has passed. Narrowed to 16 bits earlier, 65547 would
    // wrap to 11 and look like a valid port.
    const int port = m_pPortEdit->value();
    // Compared before the range check, so a device whose stored port lies outside the range can
    // still be left unchanged.
    if (port == CDeviceLookup::Port(device)) {
        OpenCommandPage();
        return;
    }
    // The range the hint states, as on the add-device page.
    if (!m_pPortEdit->checkRange(Text("IDCS_NEW_PORT"), this))
        return;
    // The address is read from the device again here, so the check uses the one it has at this
    // moment and not one remembered from loading.
    if (CDeviceLookup::AddressPortExists(CDeviceLookup::Address(device),
                                         static_cast<unsigned short>(port), m_dwNodeId)) {
        Refuse("IDCS_PROMPT_DEVICE_IPPORT_EXIST");
        return;
    }
    const unsigned int id = m_dwNodeId;
    // A device gone meanwhile appends nothing: the page goes back. Once the stores hold the
    // change the SDK logs in again with the stored values.
    if (Commit("IDCS_UPDATA_DATA", [&](CConfigPack& pack) {
            TESSEL_ModifyDevPort(pack, id, static_cast<unsigned short>(port));
            return true;
        }))
        DropConnectionOnceStored();
}
