/*
 * Supplies the alarm-input side of a shared add/remove page: two walks that hand nodes to the base
 * class's callback, and the area change written for an input that moved.
 */
#include "AMMAddRemoveAlarmInSpotDlg.h"

#include "skin/SkinPictures.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Tessel.h"

AMMAddRemoveAlarmInSpotDlg::AMMAddRemoveAlarmInSpotDlg(QWidget* parent)
    : DeviceMonitorSpotAddDlg(parent, "IDCS_ADD_REMOVE_ALARM_INPUT_OF_AREA_S",
                              "IDCS_ADD_REMOVE_ALARMIN_IN_AREA",
                              "IDCS_ADD_REMOVE_ALARM_INPUT_OF_AREA_ILLUSTRATE", SkinPicture::sensor)
{
}

void AMMAddRemoveAlarmInSpotDlg::ForEachAreaMember(unsigned int areaId, const Take& take) const
{
    CSensorAreaTreeLRNIterator nodes(areaId);
    while (nodes.HasNext()) {
        // The walk can also return nodes from deeper levels, so the parent test drops them: with
        // area 6 inside area 5, an input whose parent is 6 is skipped for area 5.
        const CLocalNode* node = nodes.GetNext();
        if (node->IsAlarmIn() && node->GetAreaParentNodeID() == areaId)
            take(node);
    }
}

void AMMAddRemoveAlarmInSpotDlg::ForEachDeviceMember(unsigned int deviceId, const Take& take) const
{
    CDevSensorIterator sensors(deviceId);
    while (sensors.HasNext())
        take(sensors.GetNext());
}

void AMMAddRemoveAlarmInSpotDlg::AppendChange(CConfigPack& pack, unsigned int memberId,
                                              unsigned int areaId) const
{
    TESSEL_ChangeAreaOfSensor(pack, memberId, areaId);
}
