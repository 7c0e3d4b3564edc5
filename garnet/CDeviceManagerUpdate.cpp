// Applying a pack: the block walk, the dispatch table, single-node announcements and the
// handlers of the node records.
#include "CDeviceManager.h"

#include "CAreaNode.h"
#include "CChannelNode.h"
#include "CDebugLog.h"
#include "CDevNode.h"
#include "CMySingleLock.h"
#include "COtherServerNode.h"
#include "CSensorNode.h"
#include "CStorageServerNode.h"
#include "CTransferServerNode.h"

#include <cstring>

using namespace CONFIGPACK_STRUCT;

namespace
{

// All handlers share this signature, so a new item type needs only a handler and a row in the
// table in Update.
typedef void (CDeviceManager::*BlockHandler)(CExplainBlock&);

// The device side of a channel or sensor link.
void LinkToDevice(CDevNode* device, CChannelNode* channel) { device->AddChannelNode(channel); }
void LinkToDevice(CDevNode* device, CSensorNode* sensor) { device->AddSensorNode(sensor); }
// Overloads on the node type let UpdateDeviceChildren be one template for channels and sensors.
// This pair undoes what the LinkToDevice pair does.
void UnlinkFromDevice(CDevNode* device, CChannelNode* channel) { device->DelChannelNode(channel); }
void UnlinkFromDevice(CDevNode* device, CSensorNode* sensor) { device->DelSensorNode(sensor); }

} // namespace

// Wraps one record in a block. With a single record, subLen and len are both size, which must be
// the exact byte length of what record points to, since it goes out as untyped bytes.
void CDeviceManager::AddRecordBlock(CConfigPack& pack, tuint32 itemID, tuint16 operation,
                                    const void* record, tuint32 size)
{
    NCFG_ITEM_HEAD head;
    std::memset(&head, 0, sizeof(head));
    head.itemID = itemID;
    head.num = 1;
    head.operatorType = operation;
    head.subLen = size;
    head.len = size;
    pack.SetConfigBlockByItem(head, static_cast<const char*>(record));
}

// Applies the blocks in the order the pack lists them. Order matters: a channel or sensor is
// linked as it is added only if its device is already in the tree. The lock is held for the whole
// walk, observer calls included, so observers run with the manager locked.
void CDeviceManager::Update(CConfigPack* pack, CSyncObservable<CConfigPack*>* /*from*/)
{
    struct Dispatch
    {
        tuint32 itemID;
        BlockHandler handler;
    };
    // Two rows lead to UpdateStorage, which tells them apart by the item id. The ids must stay
    // unique, because the search below does not stop at a match and a later row would win.
    static const Dispatch DISPATCH[] = {
        {513, &CDeviceManager::UpdateDevice},
        {514, &CDeviceManager::UpdateChannel},
        {515, &CDeviceManager::UpdateStorage},
        {516, &CDeviceManager::UpdateTransfer},
        {517, &CDeviceManager::UpdateOtherServer},
        {518, &CDeviceManager::UpdateIDMap},
        {521, &CDeviceManager::UpdateTransferTree},
        {522, &CDeviceManager::UpdateChannelStorageInfo},
        {524, &CDeviceManager::UpdateArea},
        {525, &CDeviceManager::UpdateAreaTree},
        {526, &CDeviceManager::UpdateSensor},
        {527, &CDeviceManager::UpdateChannelStream},
        {769, &CDeviceManager::UpdateStorage},
        {770, &CDeviceManager::UpdateMSUPartitionGroup},
        {771, &CDeviceManager::UpdateRecordSchedule},
        {1537, &CDeviceManager::UpdateMotionSchedule},
        {1538, &CDeviceManager::UpdateSensorSchedule},
    };

    if (pack == nullptr) {
        DEBUG_ABNORMAL("数据包为NULL,Update失败!\n");
        return;
    }
    CMySingleLock guard(&m_Lock);
    std::list<CConfigPack::_data_block_info> blocks;
    pack->GetConfigDataList(blocks);
    bool nodeBlockSeen = false;
    for (const CConfigPack::_data_block_info& block : blocks) {
        CExplainBlock reader(block);
        const tuint64 itemID = reader.GetItemHead().itemID;
        BlockHandler handler = nullptr;
        // Only the low 32 bits are compared here; the upper half is checked once a row has
        // matched.
        for (const Dispatch& entry : DISPATCH) {
            if (entry.itemID == static_cast<tuint32>(itemID))
                handler = entry.handler;
        }
        if (handler == nullptr)
            continue;  // for the other managers that get the same pack
        nodeBlockSeen = true;
        // An id such as 2^32 + 513 matches the row for 513 but is logged and skipped here. It has
        // already set nodeBlockSeen, so UpdateCompleted still runs.
        if ((itemID >> 32) != 0) {
            DEBUG_ABNORMAL("数据信息itemID错误!\n");
            continue;
        }
        (this->*handler)(reader);
    }
    // Runs once per pack, after the last block, and not at all when the pack held nothing for this
    // manager. Blocks for 513, 514 and an unlisted id give two handler calls and one completion.
    if (nodeBlockSeen)
        UpdateCompleted();
}

// Packs the node's own record under the item id that its type maps to. A null node or pack is
// ignored without an error.
void CDeviceManager::AddNodeToPack(const CLocalNode* node, CConfigPack* pack,
                                   unsigned short operation)
{
    if (node == nullptr || pack == nullptr)
        return;
    AddRecordBlock(*pack, NodeTypeToItemID(node->GetNodeType()), operation, node->GetNodeInfo(),
                   node->GetNodeInfoLen());
}

// Add and modify carry the new node's record, delete the old one's, because that is the node that
// exists at that moment. The pointer an operation does not use may be null. The pack is local, so
// it is gone once the observers have returned.
void CDeviceManager::NotifyNodeObserver(OPERATOR_TYPE operation, const CLocalNode* oldNode,
                                        const CLocalNode* newNode)
{
    CConfigPack pack;
    switch (operation) {
    case OPERATOR_ADD:
        AddNodeToPack(newNode, &pack, operation);
        AddItem(newNode, pack);
        break;
    case OPERATOR_DELETE:
        AddNodeToPack(oldNode, &pack, operation);
        DeleteItem(oldNode, pack);
        break;
    case OPERATOR_MODIFY:
        AddNodeToPack(newNode, &pack, operation);
        ModifyItem(oldNode, newNode, pack);
        break;
    default:
        break;
    }
}

unsigned int CDeviceManager::NodeTypeToItemID(unsigned int nodeType)
{
    struct Rule
    {
        bool (*test)(unsigned long);
        unsigned int itemID;
    };
    // The first test that accepts the type decides, so order counts wherever two tests could
    // accept the same type. Lambdas without captures convert to the same plain function pointer as
    // the named tests.
    static const Rule RULES[] = {
        {[](unsigned long t) { return CTypeCheck::IsPU_s(t); }, 513},
        {&CTypeCheck::IsChannel_s, 514},
        {[](unsigned long t) { return CTypeCheck::IsAlarmIn_s(t); }, 526},
        {&CTypeCheck::IsTVW_s, 517},
        {&CTypeCheck::IsRSU_s, 516},
        {&CTypeCheck::IsMDU_s, 516},
        {&CTypeCheck::IsMSU_s, 515},
        {&CTypeCheck::IsEMU_s, 517},
        {&CTypeCheck::IsADU_s, 517},
        {&CTypeCheck::IsArea_s, 524},
        {&CTypeCheck::IsHalvane_s, 516},
        {&CTypeCheck::IsGPSServer_s, 517},
        {&CTypeCheck::IsSorrel_s, 516},
    };
    for (const Rule& rule : RULES) {
        if (rule.test(nodeType))
            return rule.itemID;
    }
    // 512 stands for a type no rule accepts. Update has no row for it, so a block with this id
    // would be passed over there.
    return 512;
}

// Common path for all node records. linked runs after a new node is in the map and before it is
// announced; unlinking returns a callable that is run after a delete is announced. Observers thus
// see a node with its links in place in both cases.
template <typename Record, typename Node, typename Linked, typename Unlinking>
void CDeviceManager::UpdateNodeRecords(CExplainBlock& block, NodeMap& nodes, Linked linked,
                                       Unlinking unlinking)
{
    const tuint16 operation = block.GetItemHead().operatorType;
    // The operation applies to the whole block, so an unknown one drops all its records before any
    // is read.
    if (operation != OPERATOR_ADD && operation != OPERATOR_DELETE && operation != OPERATOR_MODIFY)
        return;
    while (const Record* record = block.GetNext<Record>()) {
        const tuint32 nodeID = static_cast<tuint32>(record->nodeID);
        auto it = nodes.find(nodeID);
        if (operation == OPERATOR_ADD) {
            // The tree keeps one node per id; announcing a node it does not hold would mislead.
            if (it != nodes.end()) {
                DEBUG_ABNORMAL("node id already in the tree: add record ignored\n");
                continue;
            }
            // The reference from new belongs to the map entry and is given back by the Release in
            // the delete branch.
            Node* node = new Node(*record);
            nodes.insert(std::make_pair(nodeID, node));
            linked(node, *record);
            NotifyNodeObserver(OPERATOR_ADD, nullptr, node);
        } else if (it == nodes.end()) {
            continue;
        } else if (operation == OPERATOR_DELETE) {
            // The cast is unchecked and relies on each map holding a single node class, so Record,
            // Node and map must be paired correctly by the handlers below.
            Node* node = static_cast<Node*>(it->second);
            // This only gathers what has to be undone; the links are cut when unlink is called.
            const auto unlink = unlinking(node);
            NotifyNodeObserver(OPERATOR_DELETE, node, nullptr);
            unlink();
            // Looked up again: an observer may have called back into the manager.
            it = nodes.find(nodeID);
            if (it != nodes.end()) {
                // The pointer is saved because erase invalidates the iterator. Erasing before
                // Release means the map does not hold a node whose last reference may be gone.
                CLocalNode* held = it->second;
                nodes.erase(it);
                held->Release();
            }
        } else {
            CLocalNode* node = it->second;
            // The node is changed in place, so pointers to it stay valid. The copy taken
            // beforehand preserves the old state for observers to compare and is released right
            // after.
            CLocalNode* copy = node->CreateSameNode();
            node->ModifyNode(record);
            NotifyNodeObserver(OPERATOR_MODIFY, copy, node);
            copy->Release();
        }
    }
}

// For node kinds with no links to keep. The second lambda must still return something callable,
// since the delete path calls the result.
template <typename Record, typename Node>
void CDeviceManager::UpdateNodeRecords(CExplainBlock& block, NodeMap& nodes)
{
    UpdateNodeRecords<Record, Node>(
        block, nodes, [](Node*, const Record&) {}, [](Node*) { return [] {}; });
}

// Channels and sensors link to their device in both directions when it is in the tree; a
// delete is announced while both links still stand.
template <typename Record, typename Node>
void CDeviceManager::UpdateDeviceChildren(CExplainBlock& block, NodeMap& nodes)
{
    UpdateNodeRecords<Record, Node>(
        block, nodes,
        [this](Node* node, const Record& record) {
            // Without the device in the tree, the node is added and announced unlinked.
            if (CDevNode* device = FindDevice(static_cast<tuint32>(record.devID))) {
                node->InsertDevNode(device);
                LinkToDevice(device, node);
            }
        },
        [this](Node* node) {
            CDevNode* device = FindDevice(node->GetDevID());
            // Device and node are captured by value because this closure is run after the
            // enclosing lambda has returned. A null device means there is no link to cut.
            return [device, node] {
                if (device != nullptr) {
                    UnlinkFromDevice(device, node);
                    node->RemoveDevNode();
                }
            };
        });
}

void CDeviceManager::UpdateDevice(CExplainBlock& block)
{
    UpdateNodeRecords<_ncfg_device_info, CDevNode>(block, m_DevMap);
}

void CDeviceManager::UpdateChannel(CExplainBlock& block)
{
    UpdateDeviceChildren<_ncfg_device_ch_info, CChannelNode>(block, m_ChannelMap);
}

void CDeviceManager::UpdateSensor(CExplainBlock& block)
{
    UpdateDeviceChildren<_ncfg_device_sensor_info, CSensorNode>(block, m_SensorMap);
}

void CDeviceManager::UpdateStorage(CExplainBlock& block)
{
    // Partition records have a different layout from storage records, so they must be diverted
    // before the block is read as nodes.
    if (block.GetItemHead().itemID == CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NET_PARTITION_INFO) {
        UpdatePartitionState(block);
        return;
    }
    UpdateNodeRecords<_ncfg_storage_info, CStorageServerNode>(block, m_StorageMap);
}

void CDeviceManager::UpdateTransfer(CExplainBlock& block)
{
    UpdateNodeRecords<_ncfg_transfer_info, CTransferServerNode>(block, m_TransferMap);
}

// Counterpart of the rules in NodeTypeToItemID that give 517: several server types share this
// record and this map.
void CDeviceManager::UpdateOtherServer(CExplainBlock& block)
{
    UpdateNodeRecords<_ncfg_other_server_info, COtherServerNode>(block, m_OtherServerMap);
}

void CDeviceManager::UpdateArea(CExplainBlock& block)
{
    UpdateNodeRecords<_ncfg_area_info, CAreaNode>(block, m_AreaMap);
}
