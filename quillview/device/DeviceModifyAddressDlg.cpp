/*
 * Edits a device's stored address in one form row that two editors share, with the domain box
 * choosing which is shown. The base's SetExeParam calls LoadDevice, which fills the matching
 * editor and keeps the loaded text in m_strAddress. slot_Enter then validates the chosen editor's
 * text, compares it with m_strAddress and checks address and port together against the other
 * devices. A started save also registers the connection drop, which waits in the base for the
 * stores' answer.
 */
#include "DeviceModifyAddressDlg.h"

#include "CDeviceLookup.h"
#include "widgets/MyIpAddrEdit.h"
#include "widgets/QluCheckBox.h"
#include "widgets/QluLineEdit.h"
#include "widgets/UiText.h"

#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"

#include <QLabel>

#include <arpa/inet.h>

using UiText::Text;

DeviceModifyAddressDlg::DeviceModifyAddressDlg(QWidget* parent) : DeviceModifyBaseDlg(parent)
{
    setMainTitle(Text("IDCS_CHANGE_DEVICE_ADDRESS"));
    setChildTitle(Text("IDCS_CHANGE_DEVICE_ADDRESS_ILLUSTRATE"));
    m_pLabel = FormRow::Label("IDCS_DEVC_IP_ADDRESS", m_pBodyWidget);
    m_pIpEdit = new MyIpAddrEdit(m_pBodyWidget);
    m_pIpEdit->setObjectName(QStringLiteral("ipEdit"));
    m_pDomainEdit = new QluLineEdit(m_pBodyWidget);
    m_pDomainEdit->setObjectName(QStringLiteral("domainEdit"));
    m_pDomainBox = new QluCheckBox(Text("IDCS_DOMAIN"), m_pBodyWidget);
    m_pDomainBox->setObjectName(QStringLiteral("domainBox"));
    AddRow(m_pLabel, m_pIpEdit, m_pDomainBox);
    // The last argument puts this editor in the place of the row above, so the two editors overlap
    // unless slot_changeIpDns hides one of them.
    AddRow(nullptr, m_pDomainEdit, nullptr, true);
    connect(m_pDomainBox, &QCheckBox::toggled, this, &DeviceModifyAddressDlg::slot_changeIpDns);
    // A new box is unchecked and has emitted no toggled signal, so the first hiding has to be done
    // by hand.
    slot_changeIpDns(false);
}

void DeviceModifyAddressDlg::slot_changeIpDns(bool domain)
{
    m_pIpEdit->setVisible(!domain);
    m_pDomainEdit->setVisible(domain);
    m_pLabel->setText(Text(domain ? "IDCS_DOMAIN" : "IDCS_DEVC_IP_ADDRESS"));
    if (domain)
        m_pDomainEdit->setFocus();
    else
        m_pIpEdit->setFocus();
}

void DeviceModifyAddressDlg::LoadDevice(CLocalNode* device)
{
    m_strAddress = CDeviceLookup::Address(device);
    // 255.255.255.255 is what the parser answers for a text it rejects: a domain name too.
    const in_addr_t parsed = inet_addr(m_strAddress.toLatin1().constData());
    // A name such as "frontdoor" parses to INADDR_NONE and goes to the domain editor; a dotted
    // address parses to another value and goes to the address editor.
    const bool domain = parsed == INADDR_NONE;
    if (domain) {
        m_pDomainEdit->setText(m_strAddress);
        m_pDomainEdit->selectAll();
    } else {
        m_pIpEdit->setText(m_strAddress);
    }
    m_pDomainBox->setChecked(domain);
    // setChecked emits toggled only when the state changes. Loading a second device of the same
    // kind would leave label and focus untouched without this direct call.
    slot_changeIpDns(domain);
    setMainTitle(Text("IDCS_CHANGE_DEVICE_ADDRESS_S").arg(CDeviceLookup::Name(device)));
}

void DeviceModifyAddressDlg::slot_Enter()
{
    COneNodeIterator it(m_dwNodeId);
    CLocalNode* device = it.GetNode();
    if (!device || !device->IsPU())
        return;
    QString address;
    if (m_pDomainBox->isChecked()) {
        address = m_pDomainEdit->text().trimmed();
        if (address.isEmpty()) {
            Refuse("IDCS_DOMAIN_NAME_NOT_EMPTY");
            return;
        }
        // The limit counts QString characters, not bytes: 60 pass and 61 are refused. The text is
        // refused rather than cut, because a shortened domain would name another host.
        if (address.size() > 60) {
            Refuse("IDCS_INVALID_DOMAIN");
            return;
        }
    } else {
        // Only the address as typed: a part left empty or above 255 is refused.
        if (!m_pIpEdit->GetAddress(address) || address == QLatin1String("0.0.0.0")) {
            Refuse("IDCS_IPADDRESS_NAME_INVALID");
            return;
        }
    }
    // An unchanged address leaves without a save, so the device's connection is not dropped
    // either.
    if (address == m_strAddress) {
        OpenCommandPage();
        return;
    }
    // Devices may share an address as long as their ports differ, so the new address is checked
    // together with the port the device has now.
    if (CDeviceLookup::AddressPortExists(address, CDeviceLookup::Port(device), m_dwNodeId)) {
        Refuse("IDCS_PROMPT_DEVICE_IPPORT_EXIST");
        return;
    }
    const QByteArray text = address.toUtf8();
    const unsigned int id = m_dwNodeId;
    // A device gone meanwhile appends nothing: the page goes back. Once the stores hold the
    // change the SDK logs in again with the stored values.
    if (Commit("IDCS_UPDATA_DATA", [&](CConfigPack& pack) {
            TESSEL_ModifyDevIp(pack, id, text.constData());
            return true;
        }))
        DropConnectionOnceStored();
}
