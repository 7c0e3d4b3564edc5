// One video channel of a device: its record, the storage servers that record it, its record and
// motion schedules and the stream description its device reported (parsed on every query).
#pragma once

#include "CDevChildNode.h"

class CChannelNode : public CDevChildNode
{
public:
    explicit CChannelNode(const CONFIGPACK_STRUCT::_ncfg_device_ch_info& info);
    // Copies the record and nothing else.
    CChannelNode& operator=(const CChannelNode& other);

    bool InsertStorageForChannel(tuint32 storageID, tuint32 partitionGroupID) override;
    bool DeleteStorageForChannel(tuint32 storageID) override;
    void GetAllStorageForChannel(std::map<tuint32, tuint32>& out) override;
    bool ModifyNode(const void* record) override;
    CLocalNode* CreateSameNode() const override;
    bool SetRecordSchedule(tuint32 scheduleID) override;
    bool DelRecordSchedule() override;
    bool SetMotionSchedule(tuint32 scheduleID) override;
    bool DelMotionSchedule() override;
    const void* GetNodeInfo() const override;
    tuint32 GetNodeInfoLen() const override;
    bool GetNodeName(char* buffer, int len) const override;
    tuint32 GetChannelNum() const override;
    bool GetRecordSchedule(tuint32& scheduleID) override;
    bool GetMotionSchedule(tuint32& scheduleID) override;
    unsigned char GetRecordStream() const override;
    int GetChStreamCount() override;
    bool GetStreamResolution(int index, int& width, int& height) override;
    bool GetChStreamInfo(int index, char* buffer, unsigned long size) const override;
    const char* GetChStreamInfo() const override;

    // Keeps at most 255 bytes of the text.
    void SetChStreamInfo(const char* text);

private:
    CONFIGPACK_STRUCT::_ncfg_device_ch_info m_ChInfo;
    std::map<tuint32, tuint32> m_StorageMap;
    tuint32 m_dwRecordSchedule;
    tuint32 m_dwMotionSchedule;
    char m_szStreamInfo[256];
};
