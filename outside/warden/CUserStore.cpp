/*
 * Keeps three maps under one lock: the records and rights as they arrived, and the nodes published
 * from them. Apply walks the blocks of a pack, ApplyUser and ApplyRight change the first two maps,
 * and Republish builds a fresh node from both. Readers copy records or shared pointers out under
 * the lock, and AppendAll turns the maps back into blocks. A change to a record or right that
 * skips Republish stays invisible to the iterators.
 */
#include "CUserStore.h"

#include "CConfigPack.h"
#include "ConfigPackItemID.h"

#include <cstring>

using namespace CONFIGPACK_STRUCT;

namespace {

const unsigned int USER_ITEM = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_USER_INFO;
const unsigned int RIGHT_ITEM = CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_NODE_ACCESS_RIGHTS;

} // namespace

CUserStore& CUserStore::Instance()
{
    // Built on the first call; the language makes that first call safe against a second thread
    // arriving at the same time.
    static CUserStore store;
    return store;
}

CUserStore::CUserStore()
    : m_dwNodeType(0), m_dwVirtualLow(0), m_dwVirtualHigh(0), m_Observers(this)
{
}

void CUserStore::SetNodeType(unsigned int nodeType)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_dwNodeType = nodeType;
}

bool CUserStore::SetVirtualIDLimits(unsigned int low, unsigned int high)
{
    // Equal limits pass and give a range of one id. A refused pair leaves the earlier limits in
    // place.
    if (low > high)
        return false;
    std::lock_guard<std::mutex> guard(m_Lock);
    m_dwVirtualLow = low;
    m_dwVirtualHigh = high;
    return true;
}

void CUserStore::Clear()
{
    // Done before the data lock is taken, so the two locks are not nested against the lock order.
    m_Observers.Clear();
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Records.clear();
    m_Rights.clear();
    m_Nodes.clear();
    m_dwNodeType = 0;
    m_dwVirtualLow = m_dwVirtualHigh = 0;
}

void CUserStore::Apply(const CConfigPack& pack)
{
    std::list<CConfigPack::_data_block_info> blocks;
    pack.GetConfigDataList(blocks);
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (const CConfigPack::_data_block_info& block : blocks) {
            CExplainBlock reader(block);
            const NCFG_ITEM_HEAD head = reader.GetItemHead();
            if (head.itemID == USER_ITEM) {
                // The call stands left of the || on purpose: with changed first, the short circuit
                // would skip every record after the first one that changed something.
                while (const _user_info* user = reader.GetNext<_user_info>())
                    changed = ApplyUser(head.operatorType, *user) || changed;
            } else if (head.itemID == RIGHT_ITEM) {
                while (const _node_access_rights* right = reader.GetNext<_node_access_rights>())
                    changed = ApplyRight(head.operatorType, *right) || changed;
            }
        }
    }
    // One call for the whole pack, however many records changed. The data lock is free by now, so
    // an observer can read the store from its callback.
    if (changed)
        m_Observers.Notify();
}

bool CUserStore::ApplyUser(unsigned short operation, const _user_info& record)
{
    const unsigned int id = static_cast<unsigned int>(record.userID);
    // Id 0 stands for no user: password checks are made with it for names that were not found, so
    // it must not get a record.
    if (id == 0)
        return false;
    switch (operation) {
    case OPERATOR_ADD:
    case OPERATOR_MODIFY: {
        // A modify carries the whole record; an add of a known id replaces it too.
        _user_info copy = record;
        // The fields are read bounded, but a published record always ends its texts.
        copy.name[sizeof(copy.name) - 1] = '\0';
        copy.password[sizeof(copy.password) - 1] = '\0';
        copy.email[sizeof(copy.email) - 1] = '\0';
        copy.tel[sizeof(copy.tel) - 1] = '\0';
        copy.description[sizeof(copy.description) - 1] = '\0';
        // The record goes in before Republish, which reads it back from the map.
        m_Records[id] = copy;
        Republish(id);
        return true;
    }
    case OPERATOR_DELETE: {
        const bool known = m_Records.erase(id) != 0;
        // A deleted user's rights go with it.
        m_Rights.erase(id);
        // This drops only the store's reference; an iterator that already holds the node keeps it
        // alive.
        m_Nodes.erase(id);
        return known;
    }
    default:
        return false;
    }
}

bool CUserStore::ApplyRight(unsigned short operation, const _node_access_rights& right)
{
    const unsigned int userID = static_cast<unsigned int>(right.userID);
    const unsigned int nodeID = static_cast<unsigned int>(right.nodeID);
    switch (operation) {
    case OPERATOR_ADD:
    case OPERATOR_MODIFY:
        // The mask is replaced, not merged: 0x1 followed by 0x4 for the same node leaves 0x4. The
        // user's map is created by its first right.
        m_Rights[userID][nodeID] = right.rightMask;
        break;
    case OPERATOR_DELETE: {
        const auto it = m_Rights.find(userID);
        // Deleting a right that is not there changes nothing, so it causes neither a new node nor
        // a notification.
        if (it == m_Rights.end() || it->second.erase(nodeID) == 0)
            return false;
        // A user without rights has no entry at all, which Republish treats as an empty map.
        if (it->second.empty())
            m_Rights.erase(it);
        break;
    }
    default:
        return false;
    }
    Republish(userID);
    return true;
}

void CUserStore::Republish(unsigned int userID)
{
    const auto record = m_Records.find(userID);
    // Rights may come before their user (or for a user the store never gets): kept, but no
    // node until the user arrives.
    if (record == m_Records.end())
        return;
    const auto rights = m_Rights.find(userID);
    const CUserNode::RightMap none;
    // The node copies record and rights, so later changes to the maps cannot reach it. Only the
    // pointer in the map is exchanged, and older snapshots go on with the former node.
    m_Nodes[userID] =
        std::make_shared<CUserNode>(record->second, rights == m_Rights.end() ? none : rights->second);
}

std::vector<CUserStore::NodePtr> CUserStore::All() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    std::vector<NodePtr> out;
    out.reserve(m_Nodes.size());
    // The map is ordered by key, which gives the ascending ids promised to the iterators.
    for (const auto& entry : m_Nodes)
        out.push_back(entry.second);
    return out;
}

std::vector<CUserStore::NodePtr> CUserStore::ByID(unsigned int userID) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto it = m_Nodes.find(userID);
    return it == m_Nodes.end() ? std::vector<NodePtr>() : std::vector<NodePtr>(1, it->second);
}

std::vector<CUserStore::NodePtr> CUserStore::ByName(const char* name) const
{
    std::vector<NodePtr> out;
    if (name == nullptr)
        return out;
    std::lock_guard<std::mutex> guard(m_Lock);
    // If two users share a name, the one with the lower id is found. The comparison relies on the
    // NUL that ApplyUser puts at the end of the field.
    for (const auto& entry : m_Nodes) {
        const _user_info& record = entry.second->m_Record;
        if (std::strcmp(record.name, name) == 0) {
            out.push_back(entry.second);
            break;
        }
    }
    return out;
}

bool CUserStore::GetRecord(unsigned int userID, _user_info& record) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto it = m_Records.find(userID);
    if (it == m_Records.end())
        return false;
    record = it->second;
    return true;
}

std::string CUserStore::GetStoredPassword(unsigned int userID) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    const auto it = m_Records.find(userID);
    return it == m_Records.end() ? std::string() : std::string(it->second.password);
}

void CUserStore::AppendAll(CConfigPack& pack) const
{
    std::list<_user_info> users;
    std::list<_node_access_rights> rights;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (const auto& entry : m_Records)
            users.push_back(entry.second);
        for (const auto& user : m_Rights) {
            // Rights still waiting for their user stay in the store but are not written out.
            if (m_Records.find(user.first) == m_Records.end())
                continue;
            for (const auto& right : user.second) {
                _node_access_rights record;
                // Zeroed first, so that no byte of the record is left undefined, padding included.
                std::memset(&record, 0, sizeof(record));
                record.userID = user.first;
                record.nodeID = right.first;
                record.rightMask = right.second;
                rights.push_back(record);
            }
        }
    }
    // The lists are copies, so the pack is filled without the lock. Since everything goes out as
    // an add, applying the pack to an empty store builds the same users and rights again.
    pack.AddListItemInfo(users, USER_ITEM, OPERATOR_ADD, 0);
    pack.AddListItemInfo(rights, RIGHT_ITEM, OPERATOR_ADD, 0);
}

void CUserStore::AddObserver(CUpdateCfgPack_No_Operator* observer)
{
    m_Observers.Add(observer);
}

void CUserStore::DelObserver(CUpdateCfgPack_No_Operator* observer)
{
    m_Observers.Remove(observer);
}
