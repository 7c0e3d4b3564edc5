// The user store behind the WARDEN_ functions: users by id with their rights, built from the
// user (1281) and right (1282) blocks of the packs it is handed, and the update observers.
//
// Threads: Apply runs on whichever thread hands over a pack (the database worker, or the GUI
// thread at start); readers copy what they need under the data lock and work outside it.
// Published nodes are never changed, only replaced, so snapshots need no lock. Observers are
// called after the data lock is released (CUpdateObserverList). Lock order: observer list
// lock, then data lock.
#pragma once

#include "CUpdateObserverList.h"
#include "CUserNode.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CConfigPack;

class CUserStore : public CCfgObservable_No_Operator
{
public:
    typedef std::shared_ptr<CUserNode> NodePtr;

    static CUserStore& Instance();

    void SetNodeType(unsigned int nodeType);
    bool SetVirtualIDLimits(unsigned int low, unsigned int high);
    // Forgets every user, right and observer.
    void Clear();

    // Applies the 1281 and 1282 blocks in pack order and, when any changed the store, tells
    // the observers. Other blocks are passed over.
    void Apply(const CConfigPack& pack);

    // Snapshots in ascending id.
    std::vector<NodePtr> All() const;
    std::vector<NodePtr> ByID(unsigned int userID) const;
    std::vector<NodePtr> ByName(const char* name) const;

    bool GetRecord(unsigned int userID, CONFIGPACK_STRUCT::_user_info& record) const;
    // The stored password form of a user; empty when the store does not hold the user.
    std::string GetStoredPassword(unsigned int userID) const;
    void AppendAll(CConfigPack& pack) const;

    void AddObserver(CUpdateCfgPack_No_Operator* observer);
    void DelObserver(CUpdateCfgPack_No_Operator* observer);

private:
    CUserStore();

    // Each returns true when the store changed; the caller holds the data lock.
    bool ApplyUser(unsigned short operation, const CONFIGPACK_STRUCT::_user_info& record);
    bool ApplyRight(unsigned short operation, const CONFIGPACK_STRUCT::_node_access_rights& right);
    // Publishes a new node for the user from its record and rights.
    void Republish(unsigned int userID);

    mutable std::mutex m_Lock;
    std::map<unsigned int, CONFIGPACK_STRUCT::_user_info> m_Records;
    std::map<unsigned int, CUserNode::RightMap> m_Rights;
    std::map<unsigned int, NodePtr> m_Nodes;
    unsigned int m_dwNodeType;
    unsigned int m_dwVirtualLow;
    unsigned int m_dwVirtualHigh;

    CUpdateObserverList m_Observers;
};
