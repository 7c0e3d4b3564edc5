// One alarm input of a device: its record and its sensor schedule.
#pragma once

#include "CDevChildNode.h"

class CSensorNode : public CDevChildNode
{
public:
    explicit CSensorNode(const CONFIGPACK_STRUCT::_ncfg_device_sensor_info& info);
    // Copies the record and nothing else.
    CSensorNode& operator=(const CSensorNode& other);

    bool ModifyNode(const void* record) override;
    CLocalNode* CreateSameNode() const override;
    bool SetSensorSchedule(tuint32 scheduleID) override;
    bool DelSensorSchedule() override;
    const void* GetNodeInfo() const override;
    tuint32 GetNodeInfoLen() const override;
    bool GetNodeName(char* buffer, int len) const override;
    bool GetSensorSchedule(tuint32& scheduleID) override;
    tuint32 GetSensorInNum() override;

    bool IsEnabled() const;

private:
    CONFIGPACK_STRUCT::_ncfg_device_sensor_info m_SensorInfo;
    tuint32 m_dwSensorSchedule;
};
