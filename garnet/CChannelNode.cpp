/*
 * Holds the state of one video channel and answers queries about it. The device record is copied
 * in whole, and the two schedules are plain ids whose handling is left to the slot methods of
 * CDevChildNode. The stream text is stored as it arrives; each query builds a short-lived
 * StreamDescription over it, selects an ITEM by position and reads its attributes. Methods that
 * copy state in or out do so under the m_Lock inherited from CDevChildNode.
 */
#include "CChannelNode.h"

#include "CMarkupSTL.h"
#include "CMySingleLock.h"
#include "NodeText.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// Channel nodes all get this one type, whereas a CDevNode takes its type from its record.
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

// The stream description: a sequence of top-level ITEM elements with RES and RATE. Read with
// the markup document, which still finds the complete elements of a text cut short by its
// writer.
class StreamDescription
{
public:
    // The limit of 256 equals the size of m_szStreamInfo, the buffer passed in by the queries
    // below, so measuring the length cannot run past that array.
    explicit StreamDescription(const char* text)
        : m_doc(text, static_cast<unsigned int>(strnlen(text, 256)))
    {
    }

    // Counting moves the document's position through the ITEM elements, which is why each query
    // starts from a fresh StreamDescription.
    int Count()
    {
        int count = 0;
        while (m_doc.FindElem("ITEM"))
            ++count;
        return count;
    }

    // Selects the element at a 0-based position among the ITEM elements.
    bool Select(int index)
    {
        // A negative index is turned down before the document is asked.
        return index >= 0 && m_doc.FindIndexElem("ITEM", index);
    }

    // An attribute of the selected element; empty when it is missing.
    std::string Attribute(const char* name) const
    {
        // m_iMainElem is the element the last Select settled on, so call this only after Select
        // has returned true.
        return m_doc.x_GetAttrib(m_doc.m_iMainElem, name);
    }

private:
    CMarkupSTL m_doc;
};

// A listed name, or width and height written as "<w>x<h>"; outputs the text does not supply
// are left alone.
bool ParseResolution(const char* res, int& width, int& height)
{
    // Names must match exactly, including case: "CIF" gives 360 by 288, while "cif" falls through
    // to the number form, fails there and leaves both outputs alone.
    for (const NamedResolution& named : NAMED_RESOLUTIONS) {
        if (std::strcmp(res, named.name) == 0) {
            width = named.width;
            height = named.height;
            return true;
        }
    }
    int w = 0;
    int h = 0;
    // "704x576" parses two numbers and succeeds. "704" parses one, so width becomes 704, height
    // stays and the result is false. An empty text gives a negative count, so neither output is
    // written.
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
    // The terminator makes the buffer read as an empty text until SetChStreamInfo is first called.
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
    // std::map::insert does not overwrite: after (7, 1), inserting (7, 2) leaves 7 mapped to 1 and
    // still returns true. To change the group, delete the storage entry first.
    m_StorageMap.insert(std::make_pair(storageID, partitionGroupID));
    return true;
}

bool CChannelNode::DeleteStorageForChannel(tuint32 storageID)
{
    CMySingleLock guard(&m_Lock);
    // Erasing an id that is not in the map does nothing, and the result is true all the same.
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
    // The pointer is cast unchecked, so the caller must pass a _ncfg_device_ch_info. The id handed
    // to the base class at construction is not updated from the new record.
    m_ChInfo = *static_cast<const CONFIGPACK_STRUCT::_ncfg_device_ch_info*>(record);
    return true;
}

CLocalNode* CChannelNode::CreateSameNode() const
{
    CMySingleLock guard(&m_Lock);
    // The copy takes the record alone: its schedules, storage map, stream text and device link
    // start empty. The caller owns it and has to release it.
    return new CChannelNode(m_ChInfo);
}

bool CChannelNode::SetRecordSchedule(tuint32 scheduleID)
{
    // Passing the member by reference lets both schedules share one implementation, which also
    // takes the lock.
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
    // Points into the node, so it may be used only while the node is held, and a later ModifyNode
    // changes what it shows.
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
    if (!description.Select(index))
        return false;
    return ParseResolution(description.Attribute("RES").c_str(), width, height);
}

bool CChannelNode::GetChStreamInfo(int index, char* buffer, unsigned long size) const
{
    if (buffer == nullptr || size == 0)
        return false;
    CMySingleLock guard(&m_Lock);
    StreamDescription description(m_szStreamInfo);
    if (!description.Select(index))
        return false;
    // The number shown counts from 1: index 0 with RES "CIF" and RATE "25" gives "1 CIF 25fps". A
    // text that does not fit is cut and terminated by snprintf, and the result is still true.
    std::snprintf(buffer, size, "%d %s %sfps", index + 1, description.Attribute("RES").c_str(),
                  description.Attribute("RATE").c_str());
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
