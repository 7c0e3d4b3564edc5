/*
 * Implements what the kinds of tree node share: the reference count, the area links and the
 * registration of live nodes. A node enters CDeviceManager::m_LocalNodeResource in its constructor
 * and leaves it in its destructor, both under m_LocalNodeRecLock. A link has two halves set by
 * separate calls: the parent keeps a counted child in m_AreaChildList, and the child keeps a plain
 * pointer back. The remaining virtual operations are defaults that derived kinds override when
 * they have the data.
 */
#include "CLocalNode.h"

#include "CDeviceManager.h"
#include "CMySingleLock.h"
#include "NodeList.h"

CLocalNode::CLocalNode(tuint32 nodeID, tuint32 nodeType)
    : CTypeCheck(nodeType), m_dwNodeID(nodeID), m_pAreaParentNode(nullptr)
{
    // The creator's reference: with no Add in between, a single Release deletes the node.
    m_RefCount.SetValue(1);
    CMySingleLock guard(&CDeviceManager::m_LocalNodeRecLock);
    // Stores the bare pointer without calling Add. A counted entry would keep the node above 0,
    // and the destructor that erases the entry would not run.
    CDeviceManager::m_LocalNodeResource.insert(this);
}

CLocalNode::~CLocalNode()
{
    {
        CMySingleLock guard(&m_AreaChildLock);
        for (CLocalNode* child : m_AreaChildList) {
            // Cut the back pointer before Release. A child held elsewhere outlives this node and
            // would otherwise ask a deleted parent for its id, and after Release the child itself
            // may be gone.
            child->m_pAreaParentNode = nullptr;
            child->Release();
        }
        m_AreaChildList.clear();
    }
    // Taken after the children are released: a child whose count reaches 0 runs this destructor
    // too and takes the same lock.
    CMySingleLock guard(&CDeviceManager::m_LocalNodeRecLock);
    CDeviceManager::m_LocalNodeResource.erase(this);
}

tuint32 CLocalNode::GetNodeID() const
{
    return m_dwNodeID;
}

tuint32 CLocalNode::GetNodeType() const
{
    return static_cast<tuint32>(m_ulNodeType);
}

int CLocalNode::Add() const
{
    return m_RefCount.Increment();
}

int CLocalNode::Release() const
{
    // The result is kept in a local because the counter is gone after the delete. With two
    // references, the first call returns 1 and the second deletes the node and returns 0.
    const int left = m_RefCount.Decrement();
    if (left == 0)
        delete this;
    return left;
}

bool CLocalNode::InsertAreaChildNode(CLocalNode* child)
{
    // A node in its own child list would hold a reference to itself, so its count could not fall
    // to 0.
    if (child == this)
        return false;
    return NodeList::Add(m_AreaChildLock, m_AreaChildList, child);
}

bool CLocalNode::DeleteAreaChildNode(CLocalNode* child)
{
    if (child == this)
        return false;
    return NodeList::Remove(m_AreaChildLock, m_AreaChildList, child);
}

bool CLocalNode::InsertAreaParentNode(CLocalNode* parent)
{
    // No Add here: the parent already counts the child, and counting back would form a cycle that
    // keeps both alive.
    m_pAreaParentNode = parent;
    return true;
}

bool CLocalNode::DeleteAreaParentNode(CLocalNode* /*parent*/)
{
    m_pAreaParentNode = nullptr;
    return true;
}

// The false result is the only sign that a kind lacks an operation, so callers must test it before
// they use an output argument.
bool CLocalNode::InsertChannelForStorage(CLocalNode*, tuint32) { return false; }
bool CLocalNode::DeleteChannelForStorage(CLocalNode*, tuint32) { return false; }
int CLocalNode::GetAllChannelForStorage(std::list<CLocalNode*>&) { return 0; }
bool CLocalNode::InsertStorageForChannel(tuint32, tuint32) { return false; }
bool CLocalNode::DeleteStorageForChannel(tuint32) { return false; }
void CLocalNode::GetAllStorageForChannel(std::map<tuint32, tuint32>&) {}
bool CLocalNode::SetServerIPPort(const char**, const char**, int, tuint16) { return false; }
bool CLocalNode::SetNodePassword(const char*) { return false; }
bool CLocalNode::SetNodeName(const char*) { return false; }
bool CLocalNode::SetNodeUserName(const char*) { return false; }
bool CLocalNode::SetPartitionGroup(const std::list<CONFIGPACK_STRUCT::_partition_group>&)
{
    return false;
}
bool CLocalNode::SetRecordSchedule(tuint32) { return false; }
bool CLocalNode::DelRecordSchedule() { return false; }
bool CLocalNode::SetMotionSchedule(tuint32) { return false; }
bool CLocalNode::DelMotionSchedule() { return false; }
bool CLocalNode::SetSensorSchedule(tuint32) { return false; }
bool CLocalNode::DelSensorSchedule() { return false; }

int CLocalNode::GetAllChildNode(std::list<CLocalNode*>& out)
{
    return NodeList::Snapshot(m_AreaChildLock, m_AreaChildList, out);
}

bool CLocalNode::GetConnectIP(char*, int, char*, int) const { return false; }
bool CLocalNode::GetPort(tuint16&) const { return false; }
bool CLocalNode::GetUserName(char*, int) const { return false; }
bool CLocalNode::GetNodeName(char*, int) const { return false; }

bool CLocalNode::GetNodeFullName(char* buffer, int len) const
{
    // A virtual call, so a kind that overrides only GetNodeName gives the same text as its full
    // name.
    return GetNodeName(buffer, len);
}

bool CLocalNode::GetPassword(char*, int) const { return false; }

tuint32 CLocalNode::GetAreaParentNodeID() const
{
    // The local copy makes the test and the call use the same pointer value. A node without a
    // parent gives 0.
    const CLocalNode* parent = m_pAreaParentNode;
    return parent ? parent->GetNodeID() : 0;
}

tuint32 CLocalNode::GetMDUID() const { return 0; }
tuint32 CLocalNode::GetChannelNum() const { return 0xFFFFFFFF; }
tuint32 CLocalNode::GetPartitionGroupID(tuint32) const { return 0; }
bool CLocalNode::GetPartitionGroup(std::list<CONFIGPACK_STRUCT::_partition_group>&)
{
    return false;
}
bool CLocalNode::GetPartitionInfo(std::list<_net_partition_info>&) { return false; }
bool CLocalNode::GetRecordSchedule(tuint32&) { return false; }
bool CLocalNode::GetMotionSchedule(tuint32&) { return false; }
bool CLocalNode::GetSensorSchedule(tuint32&) { return false; }
tuint32 CLocalNode::GetSensorInNum() { return 0; }
tuint32 CLocalNode::GetAlarmOutNum() { return 0; }
tuint32 CLocalNode::GetDefaultPartitionGroupID() { return 0; }
unsigned char CLocalNode::GetRecordStream() const { return 0; }
bool CLocalNode::SetPartitionState(const std::list<_net_partition_info>&) { return false; }
int CLocalNode::GetChStreamCount() { return 0; }
bool CLocalNode::GetStreamResolution(int, int&, int&) { return false; }
bool CLocalNode::GetChStreamInfo(int, char*, unsigned long) const { return false; }
const char* CLocalNode::GetChStreamInfo() const { return nullptr; }
tuint32 CLocalNode::GetDevID() const { return 0; }
