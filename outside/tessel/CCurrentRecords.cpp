/*
 * Answers what a record looks like now by letting a pack of pending changes override the stores.
 * CurrentRecord scans the pack through Pending and calls the store lookup it was handed only when
 * the pack says nothing about the id; User, Device, Area and AlarmTrigger differ in that lookup
 * and in how an id is read. UserRights overlays the pack on a whole set of rights instead. Channel
 * and Sensor go straight to the node store, and the remaining queries use node tree iterators.
 */
#include "CCurrentRecords.h"

#include "Belfry.h"
#include "CConfigPack.h"
#include "CIteratorBase.h"
#include "CLocalNode.h"
#include "Garnet.h"
#include "Warden.h"

#include <cstring>

using namespace CONFIGPACK_STRUCT;

namespace {

// The node type of the alarm server that the first run creates (item 517).
const unsigned int ALARM_SERVER_NODE_TYPE = 11;

// The node's record as the node manager lists it, when it is of the expected kind.
template <class Record>
bool NodeRecord(unsigned int nodeID, unsigned int itemID, Record& record)
{
    CConfigPack pack;
    if (nodeID == 0 || !GARNET_GetNodeInfo(pack, nodeID, OPERATOR_MODIFY))
        return false;
    // Only blocks of itemID are wanted, so a node of another kind yields none and the answer is
    // false.
    CBlockInfoIterator blocks(pack, static_cast<int>(itemID));
    if (!blocks.HasNext())
        return false;
    CExplainBlock block(blocks.GetNext());
    const Record* found = block.GetNext<Record>();
    if (found == nullptr)
        return false;
    // Copied out while the local pack that found came from is still alive; on every failure above,
    // record stays untouched.
    std::memcpy(&record, found, sizeof(record));
    return true;
}

// Three answers instead of a bool, because a deletion must stop the lookup while silence lets it
// go on to the store.
enum PendingState
{
    PENDING_NONE,
    PENDING_SET,
    PENDING_DELETED,
};

// The pack's last word on a record with that id: set (add or modify), deleted, or none.
template <class Record, class IdOf>
PendingState Pending(const CConfigPack* pack, unsigned int itemID, unsigned int id, IdOf idOf,
                     Record& record)
{
    PendingState state = PENDING_NONE;
    if (pack == nullptr)
        return state;
    CBlockInfoIterator blocks(*pack, static_cast<int>(itemID));
    // There is no early exit on a match, since a later record overrides an earlier one: for id 7,
    // an add followed by a delete ends as PENDING_DELETED, and a delete followed by an add ends as
    // PENDING_SET with the added data.
    while (blocks.HasNext()) {
        CExplainBlock block(blocks.GetNext());
        const tuint16 operation = block.GetItemHead().operatorType;
        while (const Record* found = block.GetNext<Record>()) {
            if (idOf(*found) != id)
                continue;
            if (operation == OPERATOR_DELETE) {
                // record may still hold the bytes of an earlier add, so callers must go by the
                // state and not by the contents.
                state = PENDING_DELETED;
            } else if (operation == OPERATOR_ADD || operation == OPERATOR_MODIFY) {
                std::memcpy(&record, found, sizeof(record));
                state = PENDING_SET;
            }
        }
    }
    return state;
}

// The pending record, else the store's.
template <class Record, class IdOf, class FromStore>
bool CurrentRecord(const CConfigPack* pack, unsigned int itemID, unsigned int id, IdOf idOf,
                   Record& record, FromStore fromStore)
{
    // Id 0 is refused before the pack or the store is looked at.
    if (id == 0)
        return false;
    switch (Pending(pack, itemID, id, idOf, record)) {
    case PENDING_SET:
        return true;
    case PENDING_DELETED:
        return false;
    default:
        return fromStore(record);
    }
}

// The idOf argument for record kinds that carry their id in nodeID, as Device and Area records do.
template <class Record>
unsigned int NodeIdOf(const Record& record)
{
    return static_cast<unsigned int>(record.nodeID);
}

// Gathers ids rather than node pointers, so the result does not depend on the iterator once it is
// gone.
template <class Iterator>
std::vector<unsigned int> ChildIDs(unsigned int deviceID)
{
    std::vector<unsigned int> ids;
    Iterator children(deviceID);
    while (children.HasNext())
        ids.push_back(children.GetNext()->GetNodeID());
    return ids;
}

} // namespace

bool CCurrentRecords::User(const CConfigPack* pack, unsigned int userID, _user_info& record)
{
    return CurrentRecord(
        pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO, userID,
        [](const _user_info& r) { return static_cast<unsigned int>(r.userID); }, record,
        [&](_user_info& out) { return WARDEN_GetUserInfo(userID, out); });
}

bool CCurrentRecords::UserRights(const CConfigPack* pack, unsigned int userID, RightMap& rights)
{
    _user_info user;
    // A pending delete of the user ends the call here, before the caller's map is cleared.
    if (!User(pack, userID, user))
        return false;
    rights.clear();
    CUserIterator it(userID);
    // A user that exists only in the pack is not found here and starts from an empty map.
    if (it.HasUser())
        it.GetNext()->GetRightsList(rights);
    if (pack == nullptr)
        return true;
    CBlockInfoIterator blocks(*pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS);
    // Records are applied in pack order, so the last one for a node decides. If the store gives
    // node 12 the mask 0x1F, a modify to 0x3F followed by a delete leaves node 12 with no entry.
    while (blocks.HasNext()) {
        CExplainBlock block(blocks.GetNext());
        const tuint16 operation = block.GetItemHead().operatorType;
        while (const _node_access_rights* right = block.GetNext<_node_access_rights>()) {
            if (static_cast<unsigned int>(right->userID) != userID)
                continue;
            const unsigned int node = static_cast<unsigned int>(right->nodeID);
            if (operation == OPERATOR_DELETE)
                rights.erase(node);
            else if (operation == OPERATOR_ADD || operation == OPERATOR_MODIFY)
                rights[node] = right->rightMask;
        }
    }
    return true;
}

bool CCurrentRecords::Device(const CConfigPack* pack, unsigned int nodeID,
                             _ncfg_device_info& record)
{
    const unsigned int item = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_INFO;
    return CurrentRecord(pack, item, nodeID, NodeIdOf<_ncfg_device_info>, record,
                         [&](_ncfg_device_info& out) { return NodeRecord(nodeID, item, out); });
}

// Takes no pack, so pending changes to a channel are not seen here; the same holds for Sensor.
bool CCurrentRecords::Channel(unsigned int nodeID, _ncfg_device_ch_info& record)
{
    return NodeRecord(nodeID, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_CH_INFO, record);
}

bool CCurrentRecords::Sensor(unsigned int nodeID, _ncfg_device_sensor_info& record)
{
    return NodeRecord(nodeID, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_DEVICE_SENSOR_INFO, record);
}

bool CCurrentRecords::Area(const CConfigPack* pack, unsigned int nodeID, _ncfg_area_info& record)
{
    const unsigned int item = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_AREA_INFO;
    return CurrentRecord(pack, item, nodeID, NodeIdOf<_ncfg_area_info>, record,
                         [&](_ncfg_area_info& out) { return NodeRecord(nodeID, item, out); });
}

bool CCurrentRecords::AlarmTrigger(const CConfigPack* pack, unsigned int ruleID,
                                   _alarm_trigger_info& record)
{
    const unsigned int item = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_TRIGGER;
    auto idOf = [](const _alarm_trigger_info& r) { return static_cast<unsigned int>(r.indexID); };
    return CurrentRecord(pack, item, ruleID, idOf, record, [&](_alarm_trigger_info& out) {
        // The trigger store is fetched as a pack too, so the same scan serves it. A rule counts as
        // found only if its last record there is marked add or modify.
        CConfigPack rules;
        BELFRY_GetAllTriggerInfo(rules);
        return Pending(&rules, item, ruleID, idOf, out) == PENDING_SET;
    });
}

unsigned int CCurrentRecords::AlarmServer()
{
    COneTypeIterator servers(ALARM_SERVER_NODE_TYPE);
    // The first node of the type is taken and further ones are ignored; a null result covers a
    // tree with none.
    const CLocalNode* server = servers.GetNext();
    return server ? server->GetNodeID() : 0;
}

bool CCurrentRecords::IsArea(unsigned int nodeID)
{
    if (nodeID == 0)
        return false;
    COneNodeIterator it(nodeID);
    const CLocalNode* node = it.GetNode();
    return node != nullptr && node->IsArea();
}

unsigned int CCurrentRecords::AreaOf(unsigned int nodeID)
{
    unsigned int parent = 0;
    {
        // The inner scope ends this iterator before IsArea makes its own, so the two are never
        // alive together. Only the parent's id is carried out.
        COneNodeIterator it(nodeID);
        const CLocalNode* node = it.GetNode();
        if (node == nullptr)
            return 0;
        parent = node->GetAreaParentNodeID();
    }
    // A channel can report its device as the parent; this check turns that into 0.
    return IsArea(parent) ? parent : 0;
}

std::vector<unsigned int> CCurrentRecords::Channels(unsigned int deviceID)
{
    return ChildIDs<CDevCHIterator>(deviceID);
}

std::vector<unsigned int> CCurrentRecords::Sensors(unsigned int deviceID)
{
    return ChildIDs<CDevSensorIterator>(deviceID);
}

bool CCurrentRecords::HasStreamInfo(unsigned int nodeID)
{
    COneNodeIterator it(nodeID);
    const CLocalNode* node = it.GetNode();
    // An unknown node, a null text and an empty text all give false. The text is tested while the
    // iterator is still alive.
    const char* text = node ? node->GetChStreamInfo() : nullptr;
    return text != nullptr && text[0] != '\0';
}
