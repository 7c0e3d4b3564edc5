// A recording or camera device: its record, its channels and sensors (one reference per list
// entry), the transfer server it is reached through and the stream text it reported.
#pragma once

#include "CLocalNode.h"

class CChannelNode;
class CSensorNode;

class CDevNode : public CLocalNode
{
public:
    explicit CDevNode(const CONFIGPACK_STRUCT::_ncfg_device_info& info);
    // Copies the record and nothing else.
    CDevNode& operator=(const CDevNode& other);

    bool ModifyNode(const void* record) override;
    bool SetNodePassword(const char* password) override;
    bool SetNodeName(const char* name) override;
    bool SetNodeUserName(const char* userName) override;
    CLocalNode* CreateSameNode() const override;
    int GetAllChildNode(std::list<CLocalNode*>& out) override;
    const void* GetNodeInfo() const override;
    tuint32 GetNodeInfoLen() const override;
    bool GetConnectIP(char* address, int len, char* address2, int len2) const override;
    bool GetPort(tuint16& port) const override;
    bool GetUserName(char* buffer, int len) const override;
    bool GetNodeName(char* buffer, int len) const override;
    bool GetPassword(char* buffer, int len) const override;
    tuint32 GetMDUID() const override;
    tuint32 GetChannelNum() const override;
    tuint32 GetSensorInNum() override;
    tuint32 GetAlarmOutNum() override;
    const char* GetChStreamInfo() const override;
    using CLocalNode::GetChStreamInfo;

    bool AddChannelNode(CChannelNode* channel);
    bool DelChannelNode(CChannelNode* channel);
    int GetAllChannelNode(std::list<CLocalNode*>& out);
    bool AddSensorNode(CSensorNode* sensor);
    bool DelSensorNode(CSensorNode* sensor);
    int GetAllSensorNode(std::list<CLocalNode*>& out);
    bool InsertMDUNode(CLocalNode* transferServer);
    bool RemoveMDUNode();
    // Keeps at most 255 bytes of the text.
    void SetChStreamInfo(const char* text);

protected:
    ~CDevNode() override;

private:
    CONFIGPACK_STRUCT::_ncfg_device_info m_DevInfo;
    mutable CLock m_StreamLock;
    CLock m_ChannelLock;
    std::list<CChannelNode*> m_ChannelList;
    CLock m_SensorLock;
    std::list<CSensorNode*> m_SensorList;
    char m_szStreamInfo[256];
    CLocalNode* m_pMDUNode;
};
