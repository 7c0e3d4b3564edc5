// Receives one T_DEVICE_SENSOR_INFO row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CDeviceSensorItem.h"

class CDeviceSensorColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 nodeID, nodeIDStatus;
        tuint16 sensorNumber;
        tuint32 sensorNumberStatus;
        tuint32 devID, devIDStatus;
        tuint8 enable;
        tuint32 enableStatus;
        char sensorName[64];
        tuint32 sensorNameStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CDeviceSensorItem() const;
};
