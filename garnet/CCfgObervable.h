// The node-update observers and their fan-out. Every notification calls the same-named
// CUpdateOperator operation on each observer in registration order, under the list lock; the
// next entry is read before each call, so an observer may unregister itself from inside it.
#pragma once

#include "CLock.h"
#include "CUpdateOperator.h"

#include <list>

class CCfgObervable
{
public:
    CCfgObervable();
    virtual ~CCfgObervable();

    // Null is ignored; a registered observer is moved to the end. Calls its OnAddObserver while
    // the list lock is held.
    virtual void AddObserver(CUpdateOperator* observer);
    virtual void AddItem(const CLocalNode* node, CConfigPack& pack);
    virtual void ModifyItem(const CLocalNode* oldNode, const CLocalNode* newNode,
                            CConfigPack& pack);
    virtual void DeleteItem(const CLocalNode* node, CConfigPack& pack);
    virtual void AddItem(const CEMapNode* node, CConfigPack& pack);
    virtual void ModifyItem(const CEMapNode* oldNode, const CEMapNode* newNode, CConfigPack& pack);
    virtual void DeleteItem(const CEMapNode* node, CConfigPack& pack);
    virtual void AddStreamInfoItem(const CLocalNode* node, CConfigPack& pack);
    virtual void ModifyStreamInfoItem(const CLocalNode* oldNode, const CLocalNode* newNode,
                                      CConfigPack& pack);
    virtual void DeleteStreamInfoItem(const CLocalNode* node, CConfigPack& pack);
    virtual void AddTransferTree(const CLocalNode* server, const CLocalNode* device,
                                 CConfigPack& pack);
    virtual void DeleteTransferTree(const CLocalNode* server, const CLocalNode* child,
                                    CConfigPack& pack);
    virtual void AddAreaTree(const CLocalNode* parent, const CLocalNode* child, CConfigPack& pack);
    virtual void ModifyAreaTree(const CLocalNode* oldParent, const CLocalNode* newParent,
                                const CLocalNode* child, CConfigPack& pack);
    virtual void DeleteAreaTree(const CLocalNode* parent, const CLocalNode* child,
                                CConfigPack& pack);
    virtual void StorageAddChannel(const CLocalNode* storage, const CLocalNode* channel,
                                   CConfigPack& pack);
    virtual void StorageRemoveChannel(const CLocalNode* storage, const CLocalNode* channel,
                                      CConfigPack& pack);
    virtual void AddChannelRecordSchedule(const CLocalNode* channel, CConfigPack& pack);
    virtual void ChangeChannelRecordSchedule(const CLocalNode* oldChannel,
                                             const CLocalNode* channel, CConfigPack& pack);
    virtual void DeleteChannelRecordSchedule(const CLocalNode* channel, CConfigPack& pack);
    virtual void AddChannelMotionSchedule(const CLocalNode* channel, CConfigPack& pack);
    virtual void ChangeChannelMotionSchedule(const CLocalNode* oldChannel,
                                             const CLocalNode* channel, CConfigPack& pack);
    virtual void DeleteChannelMotionSchedule(const CLocalNode* channel, CConfigPack& pack);
    virtual void AddSensorSchedule(const CLocalNode* sensor, CConfigPack& pack);
    virtual void ChangeSensorSchedule(const CLocalNode* oldSensor, const CLocalNode* sensor,
                                      CConfigPack& pack);
    virtual void DeleteSensorSchedule(const CLocalNode* sensor, CConfigPack& pack);
    virtual void StorageAddPartitionGroup(const CLocalNode* storage, CConfigPack& pack);
    virtual void StorageDeletePartitionGroup(const CLocalNode* storage, CConfigPack& pack);
    virtual void ItemNotity(CConfigPack& pack, unsigned int value);

    // Removes the first entry of the observer, if any.
    void DeleteObserver(CUpdateOperator* observer);
    // Empties the list without locking and without calling anybody.
    void ClearAllOberver();
    void UpdateCompleted();

private:
    template <typename Call>
    void NotifyAll(Call call);

    std::list<CUpdateOperator*> m_ObserverList;
    CLock m_ObserverLock;
};
