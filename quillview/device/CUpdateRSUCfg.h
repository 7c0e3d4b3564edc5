// Drops a device's transport connection when a stored change alters how it is reached (its
// address, port, login user name or password) or removes it; the device SDK's automatic
// reconnection then logs in with what the node tree now holds, and leaves a deleted device
// alone. It sees changes from every source, not only the device pages.
//
// Registered with the node manager (GARNET_AddNodeUpdateObserver) by the main window from
// start-up to quit. Its calls come on the thread that applies stored packs, with the node
// manager's locks held; the drop (CNetNode::Close) returns at once and takes no lock. No state,
// no widget.
#pragma once

#include "CUpdateOperator.h"

class CNetNode;

class CUpdateRSUCfg : public CUpdateOperator
{
public:
    CUpdateRSUCfg() {}
    ~CUpdateRSUCfg() override {}

    void AddItem(const CLocalNode* node, CConfigPack& pack) override;
    void ModifyItem(const CLocalNode* oldNode, const CLocalNode* newNode,
                    CConfigPack& pack) override;
    void DeleteItem(const CLocalNode* node, CConfigPack& pack) override;
    void AddTransferTree(const CLocalNode* server, const CLocalNode* node,
                         CConfigPack& pack) override;
    void DeleteTransferTree(const CLocalNode* server, const CLocalNode* node,
                            CConfigPack& pack) override;
    void AddAreaTree(const CLocalNode* parent, const CLocalNode* node, CConfigPack& pack) override;
    void DeleteAreaTree(const CLocalNode* parent, const CLocalNode* node,
                        CConfigPack& pack) override;
    void StorageAddChannel(const CLocalNode*, const CLocalNode*, CConfigPack&) override {}
    void StorageRemoveChannel(const CLocalNode*, const CLocalNode*, CConfigPack&) override {}
    void AddChannelRecordSchedule(const CLocalNode*, CConfigPack&) override {}
    void ChangeChannelRecordSchedule(const CLocalNode*, const CLocalNode*, CConfigPack&) override {}
    void DeleteChannelRecordSchedule(const CLocalNode*, CConfigPack&) override {}
    void AddChannelMotionSchedule(const CLocalNode*, CConfigPack&) override {}
    void ChangeChannelMotionSchedule(const CLocalNode*, const CLocalNode*, CConfigPack&) override {}
    void DeleteChannelMotionSchedule(const CLocalNode*, CConfigPack&) override {}
    void AddSensorSchedule(const CLocalNode*, CConfigPack&) override {}
    void ChangeSensorSchedule(const CLocalNode*, const CLocalNode*, CConfigPack&) override {}
    void DeleteSensorSchedule(const CLocalNode*, CConfigPack&) override {}
    void StorageAddPartitionGroup(const CLocalNode*, CConfigPack&) override {}
    void StorageDeletePartitionGroup(const CLocalNode*, CConfigPack&) override {}
    void ItemNotity(CConfigPack&, unsigned int) override {}

    // True when the new node is reached differently: port, address (ignoring letter case) or,
    // for a device, login user name or password (exactly).
    bool IsNeedReLogin(const CLocalNode* oldNode, const CLocalNode* newNode) const;
    // Offers the change to every connected peer; this client sends nothing.
    void NotifyEveryOne(unsigned int nodeID, unsigned int itemID, CConfigPack& pack);

    // Closes the first connection of the node, if it has one (also used by the device pages
    // after they stored new login data).
    static void DropConnection(unsigned int nodeID);

private:
    void NotifyClient(CNetNode*, unsigned int, unsigned int, CConfigPack&) {}
    void NotifyConfigClient(CConfigPack&) {}
    // The item id of the pack's (only) block; 0 for an empty pack.
    static unsigned int ItemID(const CConfigPack& pack);
};
