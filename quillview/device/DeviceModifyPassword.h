// The page that changes the password the client logs in to a device with: typed twice, at
// most 32 bytes of UTF-8 (a longer one is refused, never cut). Never logged.
#pragma once

#include "DeviceModifyBaseDlg.h"

class QluLineEdit;

class DeviceModifyPassword : public DeviceModifyBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceModifyPassword(QWidget* parent);

protected:
    void LoadDevice(CLocalNode* device) override;
    void slot_Enter() override;

private:
    QluLineEdit* m_pPasswordEdit;
    QluLineEdit* m_pConfirmEdit;
};
