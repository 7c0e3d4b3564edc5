// Node-update observer: the node manager calls it for every change it makes to its tree, on the
// thread that applied the configuration pack, while it holds its own lock and the observer
// list's lock. Observers return quickly; they may read the tree (iterators, queries) from inside
// a call and may unregister themselves, but must not wait for another thread that needs the
// node manager. The pack describes the change and lives for the call only (copy it with
// GetSelfCopy to keep it). The old node of a modification is a detached copy with the previous
// record and no links.
//
// The virtual slot order is shared with the node manager library: never reorder, insert or
// remove an operation. Every operation has an empty default body.
#pragma once

class CConfigPack;
class CLocalNode;
class CEMapNode;

class CUpdateOperator
{
public:
    virtual ~CUpdateOperator() {}

    virtual void AddItem(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void AddItem(const CEMapNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void ModifyItem(const CLocalNode* /*oldNode*/, const CLocalNode* /*newNode*/,
                            CConfigPack& /*pack*/) {}
    virtual void ModifyItem(const CEMapNode* /*oldNode*/, const CEMapNode* /*newNode*/,
                            CConfigPack& /*pack*/) {}
    virtual void DeleteItem(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void DeleteItem(const CEMapNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void AddStreamInfoItem(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    virtual void ModifyStreamInfoItem(const CLocalNode* /*oldNode*/, const CLocalNode* /*newNode*/,
                                      CConfigPack& /*pack*/) {}
    virtual void DeleteStreamInfoItem(const CLocalNode* /*node*/, CConfigPack& /*pack*/) {}
    // The server is null when the link names none in the tree.
    virtual void AddTransferTree(const CLocalNode* /*server*/, const CLocalNode* /*device*/,
                                 CConfigPack& /*pack*/) {}
    virtual void DeleteTransferTree(const CLocalNode* /*server*/, const CLocalNode* /*child*/,
                                    CConfigPack& /*pack*/) {}
    // A parent is null when there is none.
    virtual void AddAreaTree(const CLocalNode* /*parent*/, const CLocalNode* /*child*/,
                             CConfigPack& /*pack*/) {}
    virtual void ModifyAreaTree(const CLocalNode* /*oldParent*/, const CLocalNode* /*newParent*/,
                                const CLocalNode* /*child*/, CConfigPack& /*pack*/) {}
    virtual void DeleteAreaTree(const CLocalNode* /*parent*/, const CLocalNode* /*child*/,
                                CConfigPack& /*pack*/) {}
    virtual void StorageAddChannel(const CLocalNode* /*storage*/, const CLocalNode* /*channel*/,
                                   CConfigPack& /*pack*/) {}
    virtual void StorageRemoveChannel(const CLocalNode* /*storage*/, const CLocalNode* /*channel*/,
                                      CConfigPack& /*pack*/) {}
    virtual void AddChannelRecordSchedule(const CLocalNode* /*channel*/, CConfigPack& /*pack*/) {}
    virtual void ChangeChannelRecordSchedule(const CLocalNode* /*oldChannel*/,
                                             const CLocalNode* /*channel*/,
                                             CConfigPack& /*pack*/) {}
    virtual void DeleteChannelRecordSchedule(const CLocalNode* /*channel*/,
                                             CConfigPack& /*pack*/) {}
    virtual void AddChannelMotionSchedule(const CLocalNode* /*channel*/, CConfigPack& /*pack*/) {}
    virtual void ChangeChannelMotionSchedule(const CLocalNode* /*oldChannel*/,
                                             const CLocalNode* /*channel*/,
                                             CConfigPack& /*pack*/) {}
    virtual void DeleteChannelMotionSchedule(const CLocalNode* /*channel*/,
                                             CConfigPack& /*pack*/) {}
    virtual void AddSensorSchedule(const CLocalNode* /*sensor*/, CConfigPack& /*pack*/) {}
    virtual void ChangeSensorSchedule(const CLocalNode* /*oldSensor*/, const CLocalNode* /*sensor*/,
                                      CConfigPack& /*pack*/) {}
    virtual void DeleteSensorSchedule(const CLocalNode* /*sensor*/, CConfigPack& /*pack*/) {}
    virtual void StorageAddPartitionGroup(const CLocalNode* /*storage*/, CConfigPack& /*pack*/) {}
    virtual void StorageDeletePartitionGroup(const CLocalNode* /*storage*/,
                                             CConfigPack& /*pack*/) {}
    // Raised by other subjects of the program; the node manager never raises it.
    virtual void ItemNotity(CConfigPack& /*pack*/, unsigned int /*value*/) {}
    // Once at the end of every pack that held node blocks.
    virtual void UpdateCompleted() {}
    // Right after registration, with the node manager locked: take the first snapshot here.
    virtual void OnAddObserver() {}
};
