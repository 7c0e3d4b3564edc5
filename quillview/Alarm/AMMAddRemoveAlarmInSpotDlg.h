// The page that changes which alarm inputs belong directly to an area: on the right the area
// with its direct members (not those of its sub-areas), on the left, under their devices, the
// alarm inputs that are in no area. OK stores the difference as area changes of the moved
// inputs: arrivals first in the right tree's order, then departures in the order found.
#pragma once

#include "device/DeviceMonitorSpotAddDlg.h"

class AMMAddRemoveAlarmInSpotDlg : public DeviceMonitorSpotAddDlg
{
    Q_OBJECT
public:
    explicit AMMAddRemoveAlarmInSpotDlg(QWidget* parent);

protected:
    void ForEachAreaMember(unsigned int areaId, const Take& take) const override;
    void ForEachDeviceMember(unsigned int deviceId, const Take& take) const override;
    void AppendChange(CConfigPack& pack, unsigned int memberId, unsigned int areaId) const override;
};
