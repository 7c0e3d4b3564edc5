// The page that changes the number of a device that reports itself (stored in its address
// field); numbers are unique among such devices and fit 32 bits.
#pragma once

#include "DeviceModifyBaseDlg.h"

class QluLineEdit;

class DeviceModifyDevNumDlg : public DeviceModifyBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceModifyDevNumDlg(QWidget* parent);

protected:
    void LoadDevice(CLocalNode* device) override;
    void slot_Enter() override;

public slots:
    void slot_checkDevNumber(const QString& text);

private:
    QluLineEdit* m_pNumberEdit;
};
