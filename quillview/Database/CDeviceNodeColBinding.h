// Receives one T_DEVICE_NODE row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CDeviceNodeItem.h"

class CDeviceNodeColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 deviceID, deviceIDStatus;
        char deviceIP[64];
        tuint32 deviceIPStatus;
        tuint16 devicePort;
        tuint32 devicePortStatus;
        char deviceName[64];
        tuint32 deviceNameStatus;
        tuint16 channels;
        tuint32 channelsStatus;
        char userName[64];
        tuint32 userNameStatus;
        char userPwd[64];
        tuint32 userPwdStatus;
        tuint16 nodeType;
        tuint32 nodeTypeStatus;
        tuint16 alarmIn;
        tuint32 alarmInStatus;
        tuint16 alarmOut;
        tuint32 alarmOutStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CDeviceNodeItem() const;
};
