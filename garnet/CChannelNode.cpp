#include "CChannelNode.h"

#include "CMySingleLock.h"
#include "NodeText.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>

namespace
{

const tuint32 CHANNEL_NODE_TYPE = 0x81;

struct NamedResolution
{
    const char* name;
    int width;
    int height;
};

const NamedResolution NAMED_RESOLUTIONS[] = {
    {"D1", 720, 576},     {"WD1", 960, 576},     {"HD1", 720, 288},   {"CIF", 360, 288},
    {"QCIF", 180, 144},   {"VGA", 640, 480},     {"QVGA", 320, 240},  {"QQVGA", 160, 120},
    {"1080P", 1920, 1080}, {"720P", 1280, 720},  {"UXVGA", 1600, 1200}, {"XVGA", 1280, 960},
};

// The stream description: a sequence of top-level ITEM elements with RES and RATE.
class StreamDescription
{
public:
    explicit StreamDescription(const char* text)
    {
        if (text[0] != '\0')
            m_doc.Parse(text, strnlen(text, 256));
    }

    int Count() const
    {
        int count = 0;
        for (const tinyxml2::XMLElement* e = First(); e; e = e->NextSiblingElement("ITEM"))
            ++count;
        return count;
    }

    const tinyxml2::XMLElement* Item(int index) const
    {
        if (index < 0)
            return nullptr;
        const tinyxml2::XMLElement* e = First();
        for (; e != nullptr && index > 0; --index)
            e = e->NextSiblingElement("ITEM");
        return e;
    }

    static const char* Attribute(const tinyxml2::XMLElement* item, const char* name)
    {
        const char* value = item->Attribute(name);
        return value ? value : "";
    }

private:
    const tinyxml2::XMLElement* First() const
    {
        return m_doc.Error() ? nullptr : m_doc.FirstChildElement("ITEM");
    }

    tinyxml2::XMLDocument m_doc;
};

// A listed name, or width and height written as "<w>x<h>"; outputs the text does not supply
// are left alone.
bool ParseResolution(const char* res, int& width, int& height)
{
    for (const NamedResolution& named : NAMED_RESOLUTIONS) {
        if (std::strcmp(res, named.name) == 0) {
            width = named.width;
            height = named.height;
            return true;
        }
    }
    int w = 0;
    int h = 0;
    const int parsed = std::sscanf(res, "%dx%d", &w, &h);
    if (parsed >= 1)
        width = w;
    if (parsed >= 2)
        height = h;
    return parsed == 2 && w > 0 && h > 0;
}

} // namespace

CChannelNode::CChannelNode(const CONFIGPACK_STRUCT::_ncfg_device_ch_info& info)
    : CDevChildNode(static_cast<tuint32>(info.nodeID), CHANNEL_NODE_TYPE),
      m_ChInfo(info),
      m_dwRecordSchedule(0),
      m_dwMotionSchedule(0)
{
    m_szStreamInfo[0] = '\0';
}

CChannelNode& CChannelNode::operator=(const CChannelNode& other)
{
    if (this != &other) {
        CMySingleLock guard(&m_Lock);
        m_ChInfo = other.m_ChInfo;
    }
    return *this;
}

bool CChannelNode::InsertStorageForChannel(tuint32 storageID, tuint32 partitionGroupID)
{
    CMySingleLock guard(&m_Lock);
    m_StorageMap.insert(std::make_pair(storageID, partitionGroupID));
    return true;
}

bool CChannelNode::DeleteStorageForChannel(tuint32 storageID)
{
    CMySingleLock guard(&m_Lock);
    m_StorageMap.erase(storageID);
    return true;
}

void CChannelNode::GetAllStorageForChannel(std::map<tuint32, tuint32>& out)
{
    CMySingleLock guard(&m_Lock);
    out = m_StorageMap;
}

bool CChannelNode::ModifyNode(const void* record)
{
    if (record == nullptr)
        return false;
    CMySingleLock guard(&m_Lock);
    m_ChInfo = *static_cast<const CONFIGPACK_STRUCT::_ncfg_device_ch_info*>(record);
    return true;
}

CLocalNode* CChannelNode::CreateSameNode() const
{
    CMySingleLock guard(&m_Lock);
    return new CChannelNode(m_ChInfo);
}

bool CChannelNode::SetRecordSchedule(tuint32 scheduleID)
{
    return SetSchedule(m_dwRecordSchedule, scheduleID);
}

bool CChannelNode::DelRecordSchedule()
{
    return DelSchedule(m_dwRecordSchedule);
}

bool CChannelNode::GetRecordSchedule(tuint32& scheduleID)
{
    return GetSchedule(m_dwRecordSchedule, scheduleID);
}

bool CChannelNode::SetMotionSchedule(tuint32 scheduleID)
{
    return SetSchedule(m_dwMotionSchedule, scheduleID);
}

bool CChannelNode::DelMotionSchedule()
{
    return DelSchedule(m_dwMotionSchedule);
}

bool CChannelNode::GetMotionSchedule(tuint32& scheduleID)
{
    return GetSchedule(m_dwMotionSchedule, scheduleID);
}

const void* CChannelNode::GetNodeInfo() const
{
    return &m_ChInfo;
}

tuint32 CChannelNode::GetNodeInfoLen() const
{
    return sizeof(m_ChInfo);
}

bool CChannelNode::GetNodeName(char* buffer, int len) const
{
    CMySingleLock guard(&m_Lock);
    return NodeText::CopyOut(buffer, len, m_ChInfo.name);
}

tuint32 CChannelNode::GetChannelNum() const
{
    CMySingleLock guard(&m_Lock);
    return static_cast<tuint32>(m_ChInfo.channelNum);
}

unsigned char CChannelNode::GetRecordStream() const
{
    CMySingleLock guard(&m_Lock);
    return m_ChInfo.recordStream;
}

int CChannelNode::GetChStreamCount()
{
    CMySingleLock guard(&m_Lock);
    return StreamDescription(m_szStreamInfo).Count();
}

bool CChannelNode::GetStreamResolution(int index, int& width, int& height)
{
    CMySingleLock guard(&m_Lock);
    StreamDescription description(m_szStreamInfo);
    const tinyxml2::XMLElement* item = description.Item(index);
    if (item == nullptr)
        return false;
    return ParseResolution(StreamDescription::Attribute(item, "RES"), width, height);
}

bool CChannelNode::GetChStreamInfo(int index, char* buffer, unsigned long size) const
{
    if (buffer == nullptr || size == 0)
        return false;
    CMySingleLock guard(&m_Lock);
    StreamDescription description(m_szStreamInfo);
    const tinyxml2::XMLElement* item = description.Item(index);
    if (item == nullptr)
        return false;
    std::snprintf(buffer, size, "%d %s %sfps", index + 1,
                  StreamDescription::Attribute(item, "RES"),
                  StreamDescription::Attribute(item, "RATE"));
    return true;
}

const char* CChannelNode::GetChStreamInfo() const
{
    return m_szStreamInfo;
}

void CChannelNode::SetChStreamInfo(const char* text)
{
    CMySingleLock guard(&m_Lock);
    NodeText::CopyIn(m_szStreamInfo, text);
}
