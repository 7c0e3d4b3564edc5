// The device page of a device's dynamic DNS registration: on or off, the service protocol the
// device offers, and the parameters the chosen protocol uses (server address, user name,
// password, domain, server port). Registered as CMDID_DEVICE_DDNS_CONFIG and opened for a
// device node; the request cycle is the base's. The password is shown masked only and is
// cleared from the page when the page is left.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"
#include "widgets/FormRow.h"

#include <vector>

class PortLineEdit;
class QluCheckBox;
class QluComboBox;
class QluLineEdit;

class DeviceDDNSConfigDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceDDNSConfigDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

protected slots:
    void slot_Enter() override;
    void slot_changeUseDDNS(bool on);
    void slot_selectProtocol(int row);

protected:
    void GetConfigInfo() override;
    void hideEvent(QHideEvent* event) override;

private:
    // The DDNS fields as shown into m_XmlParse (the password too, kept in the record).
    void WriteShown();
    QString SetRequestParamer();
    void EnableCtrl();
    void initGeometry();
    void initStyleSheet();

    QluCheckBox* m_pEnable;
    QluComboBox* m_pProtocol;
    QluLineEdit* m_pServer;
    QluLineEdit* m_pUser;
    QluLineEdit* m_pPassword;
    QluLineEdit* m_pConfirm;
    QluLineEdit* m_pDomain;
    PortLineEdit* m_pPort;
    std::vector<FormRow> m_Rows;

    XML_DEVICE_INFO::_DDNS_INFO_ m_DDNSInfo;
};
