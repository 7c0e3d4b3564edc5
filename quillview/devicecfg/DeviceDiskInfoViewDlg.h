// The device page that lists a device's disks: type, size, free space, status, property and
// source. OK refreshes the list, Cancel leaves. Registered as CMDID_DEVICE_DISK_MANAGE and
// opened for a device node; the disk request is the base's.
#pragma once

#include "devicecfg/DeviceBaseDlg.h"

class VistaTreeWidget;

class DeviceDiskInfoViewDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    explicit DeviceDiskInfoViewDlg(QWidget* parent);

    bool SetExeParam(unsigned int node, _tagFunc_Page_Jump_Param param) override;

    // A size in megabytes as the device wrote it, shown in gigabytes with two decimals.
    static QString Gigabytes(const QString& megabytes);

protected slots:
    void slot_Enter() override;

protected:
    void GetConfigInfo() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VistaTreeWidget* m_pDisks;
};
