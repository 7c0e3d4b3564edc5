// The page that changes a device's stored port (11 to 65534). The device's address with the new
// port must not be another device's.
#pragma once

#include "DeviceModifyBaseDlg.h"

class PortLineEdit;

class DeviceModifyPortDlg : public DeviceModifyBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceModifyPortDlg(QWidget* parent);

protected:
    void LoadDevice(CLocalNode* device) override;
    void slot_Enter() override;

private:
    PortLineEdit* m_pPortEdit;
};
