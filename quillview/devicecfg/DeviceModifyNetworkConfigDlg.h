// The device page of a device's network settings: HTTP and server ports, static address or
// DHCP, address, subnet mask, gateway and two DNS servers. Registered as
// CMDID_DEVICE_NETWORK_CONFIG and opened for a device node; the request cycle is the base's.
// An address field with a part missing is refused before anything is sent.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"
#include "widgets/FormRow.h"

#include <vector>

class MyIpAddrEdit;
class PortLineEdit;
class QButtonGroup;
class QluRadioButton;

class DeviceModifyNetworkConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceModifyNetworkConfigDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;
    void slot_radioClicked(int id);

protected:
    void GetConfigInfo() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString SetRequestParamer();
    void EnableAddresses(bool enabled);
    // The five addresses as the device gets them: each field's address, "0.0.0.0" for a field
    // left wholly empty. False, after an error box naming it, for a field with a part missing.
    // The five addresses as typed (a blank one 0.0.0.0); false for an incomplete one, said
    // unless quiet.
    bool ReadAddresses(QString (&addresses)[5], bool quiet = false);
    // The ports, the mode and the addresses as shown into m_XmlParse.
    void WriteShown(const QString (&addresses)[5]);

    PortLineEdit* m_pHttpPort;
    PortLineEdit* m_pServerPort;
    QluRadioButton* m_pStatic;
    QluRadioButton* m_pAuto;
    QButtonGroup* m_pModeGroup;
    // Address, subnet mask, gateway, DNS 1, DNS 2.
    MyIpAddrEdit* m_pAddress[5];
    std::vector<FormRow> m_Rows;
};
