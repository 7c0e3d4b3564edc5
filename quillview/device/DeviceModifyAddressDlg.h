// The page that changes a device's stored address: an IPv4 address, or a domain name with the
// domain box checked. The new address must not be another device's together with its port.
#pragma once

#include "DeviceModifyBaseDlg.h"

class MyIpAddrEdit;
class QLabel;
class QluCheckBox;
class QluLineEdit;

class DeviceModifyAddressDlg : public DeviceModifyBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceModifyAddressDlg(QWidget* parent);

protected:
    void LoadDevice(CLocalNode* device) override;
    void slot_Enter() override;

public slots:
    void slot_changeIpDns(bool domain);

private:
    QLabel* m_pLabel;
    MyIpAddrEdit* m_pIpEdit;
    QluLineEdit* m_pDomainEdit;
    QluCheckBox* m_pDomainBox;
    QString m_strAddress;
};
