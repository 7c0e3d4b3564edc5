/*
 * Keeps a device's record, its channels and sensors, and the stream text it reported. Each child
 * list has its own lock and is changed through NodeList, so work on channels does not hold up work
 * on sensors. The lists hold references to the children, while a child holds only a bare pointer
 * back; that pointer has to be cleared before the device goes.
 */
#include "CDevNode.h"

#include "CChannelNode.h"
#include "CMySingleLock.h"
#include "CSensorNode.h"
#include "NodeList.h"
#include "NodeText.h"

CDevNode::CDevNode(const CONFIGPACK_STRUCT::_ncfg_device_info& info)
    : CLocalNode(static_cast<tuint32>(info.nodeID), info.nodeType),
      m_DevInfo(info),
      m_pMDUNode(nullptr)
{
    m_szStreamInfo[0] = '\0';
}

CDevNode::~CDevNode()
{
    // Children still listed outlive the device: they forget it before the list lets them go.
    {
        CMySingleLock guard(&m_ChannelLock);
        for (CChannelNode* channel : m_ChannelList) {
            // The back pointer is cleared first because Release may destroy the child, after which
            // it must not be touched.
            channel->RemoveDevNode();
            channel->Release();
        }
        m_ChannelList.clear();
    }
    CMySingleLock guard(&m_SensorLock);
    for (CSensorNode* sensor : m_SensorList) {
        sensor->RemoveDevNode();
        sensor->Release();
    }
    m_SensorList.clear();
}

CDevNode& CDevNode::operator=(const CDevNode& other)
{
    if (this != &other)
        m_DevInfo = other.m_DevInfo;
    return *this;
}

bool CDevNode::ModifyNode(const void* record)
{
    if (record == nullptr)
        return false;
    // Nothing checks what the pointer refers to; the caller must pass a _ncfg_device_info.
    m_DevInfo = *static_cast<const CONFIGPACK_STRUCT::_ncfg_device_info*>(record);
    return true;
}

bool CDevNode::SetNodePassword(const char* password)
{
    NodeText::CopyIn(m_DevInfo.password, password);
    return true;
}

bool CDevNode::SetNodeName(const char* name)
{
    NodeText::CopyIn(m_DevInfo.name, name);
    return true;
}

bool CDevNode::SetNodeUserName(const char* userName)
{
    NodeText::CopyIn(m_DevInfo.userName, userName);
    return true;
}

CLocalNode* CDevNode::CreateSameNode() const
{
    // The copy has the record but no children, transfer server or stream text, so releasing it
    // does not affect the children of the original.
    return new CDevNode(m_DevInfo);
}

int CDevNode::GetAllChildNode(std::list<CLocalNode*>& out)
{
    // Only channels count as children here; sensors have to be asked for through GetAllSensorNode.
    return GetAllChannelNode(out);
}

const void* CDevNode::GetNodeInfo() const
{
    return &m_DevInfo;
}

tuint32 CDevNode::GetNodeInfoLen() const
{
    return sizeof(m_DevInfo);
}

bool CDevNode::GetConnectIP(char* address, int len, char* address2, int len2) const
{
    if (!NodeText::CopyOut(address, len, m_DevInfo.connectIP))
        return false;
    // The second address is optional: null skips it, and the outcome of this copy does not affect
    // the result.
    if (address2 != nullptr)
        NodeText::CopyOut(address2, len2, "", 1);
    return true;
}

bool CDevNode::GetPort(tuint16& port) const
{
    port = m_DevInfo.port;
    return true;
}

bool CDevNode::GetUserName(char* buffer, int len) const
{
    return NodeText::CopyOut(buffer, len, m_DevInfo.userName);
}

bool CDevNode::GetNodeName(char* buffer, int len) const
{
    return NodeText::CopyOut(buffer, len, m_DevInfo.name);
}

bool CDevNode::GetPassword(char* buffer, int len) const
{
    return NodeText::CopyOut(buffer, len, m_DevInfo.password);
}

tuint32 CDevNode::GetMDUID() const
{
    // Read once into a local, so the null test and the call use the same pointer.
    const CLocalNode* server = m_pMDUNode;
    return server ? server->GetNodeID() : 0;
}

tuint32 CDevNode::GetChannelNum() const
{
    return m_DevInfo.channelNum;
}

tuint32 CDevNode::GetSensorInNum()
{
    return m_DevInfo.sensorInNum;
}

tuint32 CDevNode::GetAlarmOutNum()
{
    return m_DevInfo.alarmOutNum;
}

const char* CDevNode::GetChStreamInfo() const
{
    return m_szStreamInfo;
}

bool CDevNode::AddChannelNode(CChannelNode* channel)
{
    return NodeList::Add(m_ChannelLock, m_ChannelList, channel);
}

bool CDevNode::DelChannelNode(CChannelNode* channel)
{
    return NodeList::Remove(m_ChannelLock, m_ChannelList, channel);
}

int CDevNode::GetAllChannelNode(std::list<CLocalNode*>& out)
{
    // The caller gets its own list with a reference on each node and must release them. It can
    // therefore call DelChannelNode while going through the result.
    return NodeList::Snapshot(m_ChannelLock, m_ChannelList, out);
}

bool CDevNode::AddSensorNode(CSensorNode* sensor)
{
    return NodeList::Add(m_SensorLock, m_SensorList, sensor);
}

bool CDevNode::DelSensorNode(CSensorNode* sensor)
{
    return NodeList::Remove(m_SensorLock, m_SensorList, sensor);
}

int CDevNode::GetAllSensorNode(std::list<CLocalNode*>& out)
{
    return NodeList::Snapshot(m_SensorLock, m_SensorList, out);
}

bool CDevNode::InsertMDUNode(CLocalNode* transferServer)
{
    // No reference is taken on the server, so RemoveMDUNode must be called before the server goes
    // away; CDeviceManager does this when it clears the transfer tree.
    m_pMDUNode = transferServer;
    return true;
}

bool CDevNode::RemoveMDUNode()
{
    m_pMDUNode = nullptr;
    return true;
}

void CDevNode::SetChStreamInfo(const char* text)
{
    CMySingleLock guard(&m_StreamLock);
    NodeText::CopyIn(m_szStreamInfo, text);
}
