/*
 * Owns the configured nodes in maps from id to node, where each entry holds one reference, and
 * records in separate link lists how the nodes are joined. Lookups run under m_Lock; GetNode and
 * the collectors add a reference to what they hand out, and the receiver releases it. A change
 * such as SetServiceIPPort alters the node, writes it to the pack and then tells the observers
 * inherited from CCfgObervable. For shutdown, Quit has to come before ReleaseInstance, because the
 * destructor does not release the nodes.
 */
#include "CDeviceManager.h"

#include "CChannelNode.h"
#include "CDebugLog.h"
#include "CDevNode.h"
#include "CIteratorBase.h"
#include "CMySingleLock.h"
#include "CSensorNode.h"
#include "CSysHelper.h"
#include "CTransferServerNode.h"
#include "Garnet.h"

#include <cstring>

std::set<CLocalNode*> CDeviceManager::m_LocalNodeResource;
CLock CDeviceManager::m_LocalNodeRecLock;
std::atomic<CDeviceManager*> CDeviceManager::m_pInstance(nullptr);
std::mutex CDeviceManager::m_InstanceLock;

namespace
{

// The ids have gaps (519, 520 and 523 are absent), so membership has to be tested one by one and
// not as a range.
const unsigned int NODE_CFG_IDS[] = {513, 514, 515, 516, 517, 518, 521, 522, 524,
                                     525, 526, 527, 769, 770, 771, 1537, 1538};

// Every node of the map with one added reference, in ascending id.
void CollectMap(const CDeviceManager::NodeMap& nodes, std::list<CLocalNode*>& out)
{
    // The manager's m_Lock must be held here: it keeps the map still and keeps a node from being
    // released between finding it and Add.
    for (const auto& entry : nodes) {
        entry.second->Add();
        out.push_back(entry.second);
    }
}

// Walks a node that arrives with one reference: an unacceptable node is let go with everything
// below it; an acceptable one passes its reference to the snapshot, before (pre-order) or after
// (post-order) its children.
void WalkAreaTree(CLocalNode* node, bool sensorTree, bool postOrder, std::list<CLocalNode*>& out)
{
    // In a sensor tree a device's channels are turned away by this test, since CDevNode lists only
    // channels as its children.
    const bool acceptable =
        node->IsArea() || node->IsPU() || (sensorTree ? node->IsAlarmIn() : node->IsChannel());
    if (!acceptable) {
        node->Release();
        return;
    }
    // For a device D with channels C1 and C2, pre-order gives D, C1, C2 and post-order gives C1,
    // C2, D.
    if (!postOrder)
        out.push_back(node);
    std::list<CLocalNode*> children;
    node->GetAllChildNode(children);
    for (CLocalNode* child : children)
        WalkAreaTree(child, sensorTree, postOrder, out);
    if (postOrder)
        out.push_back(node);
}

} // namespace

CDeviceManager::CDeviceManager() : m_dwOwnNodeType(0) {}

// The maps were emptied (and their nodes released) by ClearNodeInfo.
CDeviceManager::~CDeviceManager()
{
    DetachFromAll();
}

CDeviceManager* CDeviceManager::Instance()
{
    // The usual path takes no mutex. The acquire load pairs with the release store below, so a
    // thread that sees the pointer also sees the finished object.
    CDeviceManager* manager = m_pInstance.load(std::memory_order_acquire);
    if (manager != nullptr)
        return manager;
    std::lock_guard<std::mutex> guard(m_InstanceLock);
    // Another thread may have created the manager while this one waited, hence the second look.
    // Relaxed order is enough because the mutex already orders the two threads.
    manager = m_pInstance.load(std::memory_order_relaxed);
    if (manager == nullptr) {
        manager = new CDeviceManager;
        m_pInstance.store(manager, std::memory_order_release);
    }
    return manager;
}

void CDeviceManager::ReleaseInstance()
{
    std::lock_guard<std::mutex> guard(m_InstanceLock);
    // Deleting null does nothing, so a second call has no effect, while a later Instance call
    // would create a new manager. The destructor must not call Instance: the pointer is already
    // null and the std::mutex held here cannot be taken twice by one thread.
    delete m_pInstance.exchange(nullptr, std::memory_order_acq_rel);
}

int CDeviceManager::Initial(CTypeCheck::_ulmo_node_type_def_ ownNodeType)
{
    m_dwOwnNodeType = ownNodeType;
    return 1;
}

void CDeviceManager::Quit()
{
    // The maps' references have to go first; what is still registered afterwards is held by
    // someone else. It is only logged, not freed.
    ClearNodeInfo();
    CMySingleLock guard(&m_LocalNodeRecLock);
    if (!m_LocalNodeResource.empty())
        CDebugLog::AbnormalLog("LocalNode资源管理错误，出现了无法释放的节点\n", "DeviceManager", 53);
}

void CDeviceManager::AddObserver(CUpdateOperator* observer)
{
    // Sets the lock order: m_Lock first, then the observer list's lock inside the base method. A
    // change that notifies observers while holding m_Lock follows the same order. The observer's
    // OnAddObserver thus runs while the maps cannot change.
    CMySingleLock guard(&m_Lock);
    CCfgObervable::AddObserver(observer);
}

CLocalNode* CDeviceManager::FindIn(const NodeMap& nodes, tuint32 nodeID) const
{
    // Adds no reference and takes no lock, so the result may be used only while the caller holds
    // m_Lock.
    auto it = nodes.find(nodeID);
    return it == nodes.end() ? nullptr : it->second;
}

CDevNode* CDeviceManager::FindDevice(tuint32 nodeID) const
{
    // The cast is unchecked, so m_DevMap must contain nothing but CDevNode objects.
    return static_cast<CDevNode*>(FindIn(m_DevMap, nodeID));
}

CLocalNode* CDeviceManager::FindNodeInMap(tuint32 nodeID) const
{
    // The first map that knows the id decides, so an id present in two of them would yield the
    // node of the earlier one.
    const NodeMap* maps[] = {&m_DevMap,      &m_ChannelMap,     &m_SensorMap, &m_StorageMap,
                             &m_TransferMap, &m_OtherServerMap, &m_AreaMap};
    for (const NodeMap* nodes : maps) {
        if (CLocalNode* node = FindIn(*nodes, nodeID))
            return node;
    }
    return nullptr;
}

CLocalNode* CDeviceManager::GetNode(tuint32 nodeID) const
{
    CMySingleLock guard(&m_Lock);
    CLocalNode* node = FindNodeInMap(nodeID);
    if (node == nullptr) {
        CSysHelper::SetLastError(GARNET_ERR_NODE_NOT_FOUND);
        return nullptr;
    }
    // Added while m_Lock is still held; otherwise ClearNodeInfo could drop the last reference
    // before the caller has its own.
    node->Add();
    return node;
}

void CDeviceManager::VisitNode(tuint32 nodeID, const std::function<void(CLocalNode*)>& visit) const
{
    CMySingleLock guard(&m_Lock);
    // The visitor is called even when the id is unknown, and then gets null. It runs under m_Lock
    // and receives no reference, so it must not keep the pointer.
    visit(FindNodeInMap(nodeID));
}

tuint32 CDeviceManager::FirstOfKind(const NodeMap& nodes, bool (CTypeCheck::*test)() const) const
{
    CMySingleLock guard(&m_Lock);
    for (const auto& entry : nodes) {
        // A null test accepts the first entry. With ids 5 and 9, where only 9 passes the test, the
        // result is 9; with a null test it is 5. An id of 0 means nothing was found.
        if (test == nullptr || (entry.second->*test)())
            return entry.first;
    }
    return 0;
}

tuint32 CDeviceManager::GetRootNodeID() const
{
    return FirstOfKind(m_TransferMap, &CTypeCheck::IsRSU);
}

tuint32 CDeviceManager::GetTarnNodeID() const
{
    return FirstOfKind(m_TransferMap, nullptr);
}

tuint32 CDeviceManager::GetADUID() const
{
    return FirstOfKind(m_OtherServerMap, &CTypeCheck::IsADU);
}

tuint32 CDeviceManager::GetEMapID() const
{
    return FirstOfKind(m_OtherServerMap, &CTypeCheck::IsEMU);
}

tuint32 CDeviceManager::GetChannelID(tuint32 deviceID, unsigned char channelIndex) const
{
    CDevCHIterator channels(deviceID);
    while (channels.HasNext()) {
        CLocalNode* channel = channels.GetNext();
        // The number comes from the channel's record and is not its position in the list. The type
        // is tested first because for a CDevNode the same getter reads a field of the device
        // record.
        if (channel->IsChannel() && channel->GetChannelNum() == channelIndex)
            return channel->GetNodeID();
    }
    return 0;
}

bool CDeviceManager::IsNodeCfgID(unsigned int itemID)
{
    for (unsigned int id : NODE_CFG_IDS) {
        if (id == itemID)
            return true;
    }
    return false;
}

bool CDeviceManager::SetServiceIPPort(tuint32 nodeID, const char** addressList,
                                      const char** addressList2, int count, tuint16 port,
                                      CConfigPack* pack)
{
    CMySingleLock guard(&m_Lock);
    CLocalNode* node = FindNodeInMap(nodeID);
    if (node == nullptr) {
        CSysHelper::SetLastError(GARNET_ERR_NODE_NOT_FOUND);
        DEBUG_ABNORMAL("设置节点IP和端口,未能找到节点!\n");
        return false;
    }
    // Taken before the change, because the observers are given the old and the new state side by
    // side. The copy serves this one notification and is released after it.
    CLocalNode* copy = node->CreateSameNode();
    node->SetServerIPPort(addressList, addressList2, count, port);
    AddNodeToPack(node, pack, CONFIGPACK_STRUCT::OPERATOR_MODIFY);
    NotifyNodeObserver(CONFIGPACK_STRUCT::OPERATOR_MODIFY, copy, node);
    copy->Release();
    return true;
}

bool CDeviceManager::SetPartitionState(tuint32 nodeID, std::list<_net_partition_info>& partitions)
{
    CMySingleLock guard(&m_Lock);
    CLocalNode* node = FindNodeInMap(nodeID);
    if (node == nullptr) {
        CSysHelper::SetLastError(GARNET_ERR_NODE_NOT_FOUND);
        return false;
    }
    // Changes the node only: nothing is written to a pack and no observer is told.
    node->SetPartitionState(partitions);
    return true;
}

void CDeviceManager::ClearNodeInfo()
{
    CMySingleLock guard(&m_Lock);
    // The links are undone before the maps are emptied, since the tree functions find both ends of
    // a link by id in those maps.
    ClearDisptchTree();
    ClearAreaTree();
    ClearDevChTree();
    ClearDevSensorTree();
    NodeMap* maps[] = {&m_DevMap,      &m_ChannelMap,     &m_SensorMap, &m_StorageMap,
                       &m_TransferMap, &m_OtherServerMap, &m_AreaMap};
    for (NodeMap* nodes : maps)
        DeleteLocalNodeMap(*nodes);
    m_ChannelStorageList.clear();
    m_IDMap.clear();
}

void CDeviceManager::ClearDisptchTree()
{
    for (const LinkInfo& link : m_TransferTreeList) {
        // A parent id of 0 marks an entry without a parent, so there is no link to undo.
        if (link.parentID == 0)
            continue;
        auto* server = static_cast<CTransferServerNode*>(
            FindIn(m_TransferMap, static_cast<tuint32>(link.parentID)));
        // A server under a server has no device side to undo.
        CDevNode* device = FindDevice(static_cast<tuint32>(link.nodeID));
        if (server == nullptr || device == nullptr)
            continue;
        // The device holds a bare pointer to the server, so it is cleared along with the server's
        // own entry. Both nodes stay alive meanwhile through the references of their maps.
        device->RemoveMDUNode();
        server->DelDevNode(device);
    }
    m_TransferTreeList.clear();
}

void CDeviceManager::ClearAreaTree()
{
    for (const LinkInfo& link : m_AreaTreeList) {
        if (link.parentID == 0)
            continue;
        CLocalNode* parent = FindIn(m_AreaMap, static_cast<tuint32>(link.parentID));
        CLocalNode* child = FindAreaTreeChild(static_cast<tuint32>(link.nodeID));
        if (parent == nullptr || child == nullptr)
            continue;
        // An area link is stored on both sides, and both must be undone; otherwise one node would
        // keep referring to the other after the maps are cleared.
        child->DeleteAreaParentNode(parent);
        parent->DeleteAreaChildNode(child);
    }
    m_AreaTreeList.clear();
}

void CDeviceManager::ClearDevChTree()
{
    for (const auto& entry : m_DevMap) {
        auto* device = static_cast<CDevNode*>(entry.second);
        std::list<CLocalNode*> channels;
        // Works on a snapshot because DelChannelNode changes the device's own list. The snapshot's
        // reference keeps the channel valid until the Release at the end of the loop body.
        device->GetAllChannelNode(channels);
        for (CLocalNode* channel : channels) {
            auto* child = static_cast<CChannelNode*>(channel);
            child->RemoveDevNode();
            device->DelChannelNode(child);
            channel->Release();
        }
    }
}

void CDeviceManager::ClearDevSensorTree()
{
    for (const auto& entry : m_DevMap) {
        auto* device = static_cast<CDevNode*>(entry.second);
        std::list<CLocalNode*> sensors;
        // Sensors need a pass of their own, as the channel pass does not reach them.
        device->GetAllSensorNode(sensors);
        for (CLocalNode* sensor : sensors) {
            auto* child = static_cast<CSensorNode*>(sensor);
            child->RemoveDevNode();
            device->DelSensorNode(child);
            sensor->Release();
        }
    }
}

void CDeviceManager::DeleteLocalNodeMap(NodeMap& nodes)
{
    NodeMap taken;
    // The map is emptied before the first Release, so code that runs while a node is destroyed
    // cannot find half-released entries in it.
    taken.swap(nodes);
    for (const auto& entry : taken)
        entry.second->Release();
}

CLocalNode* CDeviceManager::FindAreaTreeChild(tuint32 nodeID) const
{
    // Only areas, channels, sensors and devices are looked for; a server or storage id gives null
    // and so is not treated as an area child.
    const NodeMap* maps[] = {&m_AreaMap, &m_ChannelMap, &m_SensorMap, &m_DevMap};
    for (const NodeMap* nodes : maps) {
        if (CLocalNode* node = FindIn(*nodes, nodeID))
            return node;
    }
    return nullptr;
}

bool CDeviceManager::MakesAreaCycle(CLocalNode* parent, CLocalNode* child) const
{
    if (parent == child)
        return true;
    // Only areas hold area children: look for the parent below the child.
    std::list<CLocalNode*> pending;
    child->GetAllChildNode(pending);
    std::set<const CLocalNode*> seen;
    bool found = false;
    // Searches everything below the child. If area A contains area B, putting A under B finds B at
    // once and reports a cycle. After a hit the loop continues without expanding further, because
    // each queued node still carries a reference to release.
    while (!pending.empty()) {
        CLocalNode* node = pending.front();
        pending.pop_front();
        if (!found && node == parent)
            found = true;
        // An area is expanded only the first time it is seen, so the search ends even if the links
        // already contain a loop.
        if (!found && node->IsArea() && seen.insert(node).second)
            node->GetAllChildNode(pending);
        node->Release();
    }
    return found;
}

void CDeviceManager::CollectByType(tuint32 nodeType, std::list<CLocalNode*>& out) const
{
    const tuint32 ALL_DEVICES = 0x101;
    CMySingleLock guard(&m_Lock);
    const NodeMap* nodes = nullptr;
    if (CTypeCheck::IsPU_s(nodeType)) {
        for (const auto& entry : m_DevMap) {
            CLocalNode* node = entry.second;
            // ALL_DEVICES takes any device, while another value must equal the node's type. It
            // works only because it is tested inside this branch, so IsPU_s has to accept it.
            const bool take = nodeType == ALL_DEVICES ? node->IsPU() : node->GetNodeType() == nodeType;
            if (take) {
                node->Add();
                out.push_back(node);
            }
        }
        return;
    }
    if (CTypeCheck::IsChannel_s(nodeType))
        nodes = &m_ChannelMap;
    else if (CTypeCheck::IsRSU_s(nodeType) || CTypeCheck::IsMDU_s(nodeType) ||
             CTypeCheck::IsHalvane_s(nodeType) || CTypeCheck::IsSorrel_s(nodeType))
        nodes = &m_TransferMap;
    else if (CTypeCheck::IsEMU_s(nodeType) || CTypeCheck::IsADU_s(nodeType) ||
             CTypeCheck::IsTVW_s(nodeType) || CTypeCheck::IsGPSServer_s(nodeType))
        nodes = &m_OtherServerMap;
    else if (CTypeCheck::IsAlarmIn_s(nodeType))
        nodes = &m_SensorMap;
    else if (CTypeCheck::IsMSU_s(nodeType))
        nodes = &m_StorageMap;
    else if (CTypeCheck::IsArea_s(nodeType))
        nodes = &m_AreaMap;
    // A type that fits no group leaves the output as it was and sets no error.
    if (nodes == nullptr)
        return;
    for (const auto& entry : *nodes) {
        // The group test picks only the map. One map can hold several types, as m_TransferMap
        // does, so the exact type is compared here.
        if (entry.second->GetNodeType() == nodeType) {
            entry.second->Add();
            out.push_back(entry.second);
        }
    }
}

void CDeviceManager::CollectAll(std::list<CLocalNode*>& out) const
{
    CMySingleLock guard(&m_Lock);
    const NodeMap* maps[] = {&m_OtherServerMap, &m_StorageMap, &m_TransferMap, &m_DevMap,
                             &m_ChannelMap,     &m_SensorMap,  &m_AreaMap};
    for (const NodeMap* nodes : maps)
        CollectMap(*nodes, out);
}

void CDeviceManager::CollectUnusedChannels(std::list<CLocalNode*>& out) const
{
    CMySingleLock guard(&m_Lock);
    // Gathering the linked ids first avoids scanning the link list for every channel. With links
    // for 11 and 12 and channels 11, 12 and 13, only 13 is collected.
    std::set<tuint32> recorded;
    for (const ChannelStorageInfo& link : m_ChannelStorageList)
        recorded.insert(static_cast<tuint32>(link.channelID));
    for (const auto& entry : m_ChannelMap) {
        if (recorded.count(entry.first) == 0) {
            entry.second->Add();
            out.push_back(entry.second);
        }
    }
}

void CDeviceManager::CollectDisabledSensors(std::list<CLocalNode*>& out) const
{
    CMySingleLock guard(&m_Lock);
    for (const auto& entry : m_SensorMap) {
        // The cast relies on m_SensorMap holding only CSensorNode objects.
        if (!static_cast<const CSensorNode*>(entry.second)->IsEnabled()) {
            entry.second->Add();
            out.push_back(entry.second);
        }
    }
}

void CDeviceManager::CollectAreaTree(bool hasRoot, tuint32 rootID, bool sensorTree,
                                     bool postOrder, std::list<CLocalNode*>& out) const
{
    CMySingleLock guard(&m_Lock);
    if (hasRoot) {
        // The last map depends on the kind of tree, so a channel id as the root of a sensor tree
        // is reported as not found.
        const NodeMap* maps[] = {&m_AreaMap, &m_DevMap, sensorTree ? &m_SensorMap : &m_ChannelMap};
        CLocalNode* root = nullptr;
        for (const NodeMap* nodes : maps) {
            if ((root = FindIn(*nodes, rootID)) != nullptr)
                break;
        }
        if (root == nullptr) {
            CSysHelper::SetLastError(GARNET_ERR_NODE_NOT_FOUND);
            return;
        }
        // WalkAreaTree uses up one reference of the node it is given, so one is added for it here;
        // the map keeps its own.
        root->Add();
        WalkAreaTree(root, sensorTree, postOrder, out);
        return;
    }
    for (const auto& entry : m_AreaMap) {
        // Starts only from areas without a parent, since the others are reached by the walk from
        // above. A device that belongs to no area does not appear in this result.
        if (entry.second->GetAreaParentNodeID() != 0)
            continue;
        entry.second->Add();
        WalkAreaTree(entry.second, sensorTree, postOrder, out);
    }
}
