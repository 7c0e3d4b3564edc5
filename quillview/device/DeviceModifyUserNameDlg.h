// The page that changes the user name the client logs in to a device with (at most 60 bytes of
// UTF-8, cut on a character boundary).
#pragma once

#include "DeviceModifyBaseDlg.h"

class QluLineEdit;

class DeviceModifyUserNameDlg : public DeviceModifyBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceModifyUserNameDlg(QWidget* parent);

protected:
    void LoadDevice(CLocalNode* device) override;
    void slot_Enter() override;

private:
    QluLineEdit* m_pUserEdit;
};
