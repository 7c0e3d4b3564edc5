// The page that sets whether a device's upload bandwidth is above 2M, which picks its default
// live stream in the local configuration (no database write, no save cycle).
#pragma once

#include "DeviceModifyBaseDlg.h"

class QluCheckBox;

class DeviceModifyStreamDlg : public DeviceModifyBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceModifyStreamDlg(QWidget* parent);

protected:
    void LoadDevice(CLocalNode* device) override;
    void slot_Enter() override;

public slots:
    void slot_toggled(bool checked);

private:
    QluCheckBox* m_pBandwidth;
};
