// The page that renames a device. Names are unique among devices ignoring letter case; a
// device may take its own name in other letter case.
#pragma once

#include "DeviceModifyBaseDlg.h"

class QluLineEdit;

class DeviceModifyNameDlg : public DeviceModifyBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceModifyNameDlg(QWidget* parent);

protected:
    void LoadDevice(CLocalNode* device) override;
    void slot_Enter() override;

private:
    QluLineEdit* m_pNameEdit;
    QString m_strName;
};
