/*
 * Keeps a list of plain CUpdateOperator pointers and turns each configuration change into one call
 * per registered observer. The notification methods hold no logic of their own: each wraps its
 * arguments in a lambda and hands it to NotifyAll, which does the locking and the walk. The
 * CConfigPack goes by reference through the whole walk, so an observer sees what those registered
 * before it did to the pack. The list does not own its entries, so whoever registers an observer
 * must unregister it before destroying it.
 */
#include "CCfgObervable.h"

#include "CMySingleLock.h"

#include <algorithm>

CCfgObervable::CCfgObervable() {}

CCfgObervable::~CCfgObervable() {}

// Runs the call on the observers one after another in the caller's thread and returns when the
// last is done. Being a private template used only in this source file, it can be defined here
// instead of in the header.
template <typename Call>
void CCfgObervable::NotifyAll(Call call)
{
    CMySingleLock guard(&m_ObserverLock);
    for (auto it = m_ObserverList.begin(); it != m_ObserverList.end();) {
        // The iterator moves on before the call because erasing a std::list element invalidates
        // only iterators to that element. A callback may therefore remove its own entry, but not
        // the one after it, where the iterator already stands. With A and B listed, an observer
        // appended during A's call is still reached in this pass; one appended during B's call is
        // not, as the iterator is then already at the end.
        CUpdateOperator* observer = *it++;
        call(observer);
    }
}

void CCfgObervable::AddObserver(CUpdateOperator* observer)
{
    if (observer == nullptr)
        return;
    // Dropping an earlier entry first keeps a second registration from delivering each change
    // twice: with A, B listed, adding A again gives B, A. It runs before the guard below because
    // DeleteObserver takes the lock itself.
    DeleteObserver(observer);
    CMySingleLock guard(&m_ObserverLock);
    m_ObserverList.push_back(observer);
    // The entry is already in the list at this point, so an observer that unregisters itself from
    // this callback is found and removed.
    observer->OnAddObserver();
}

void CCfgObervable::DeleteObserver(CUpdateOperator* observer)
{
    CMySingleLock guard(&m_ObserverLock);
    auto it = std::find(m_ObserverList.begin(), m_ObserverList.end(), observer);
    // An unknown or null observer ends up here as end(), which must not be passed to erase.
    if (it != m_ObserverList.end())
        m_ObserverList.erase(it);
}

void CCfgObervable::ClearAllOberver()
{
    m_ObserverList.clear();
}

void CCfgObervable::UpdateCompleted()
{
    // Carries no node and no pack, so an observer can take from it only that the update is over.
    NotifyAll([](CUpdateOperator* o) { o->UpdateCompleted(); });
}

void CCfgObervable::AddItem(const CLocalNode* node, CConfigPack& pack)
{
    // Capturing by reference is enough, since NotifyAll runs the lambda before it returns and does
    // not keep it.
    NotifyAll([&](CUpdateOperator* o) { o->AddItem(node, pack); });
}

void CCfgObervable::ModifyItem(const CLocalNode* oldNode, const CLocalNode* newNode,
                               CConfigPack& pack)
{
    // The old state goes first and the new one second; both have the same type, so the compiler
    // would not notice a swap.
    NotifyAll([&](CUpdateOperator* o) { o->ModifyItem(oldNode, newNode, pack); });
}

void CCfgObervable::DeleteItem(const CLocalNode* node, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->DeleteItem(node, pack); });
}

void CCfgObervable::AddItem(const CEMapNode* node, CConfigPack& pack)
{
    // The static type of the node picks the CUpdateOperator overload: a CEMapNode pointer ends in
    // a different operation from the CLocalNode one of the same name.
    NotifyAll([&](CUpdateOperator* o) { o->AddItem(node, pack); });
}

void CCfgObervable::ModifyItem(const CEMapNode* oldNode, const CEMapNode* newNode,
                               CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->ModifyItem(oldNode, newNode, pack); });
}

void CCfgObervable::DeleteItem(const CEMapNode* node, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->DeleteItem(node, pack); });
}

void CCfgObervable::AddStreamInfoItem(const CLocalNode* node, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->AddStreamInfoItem(node, pack); });
}

void CCfgObervable::ModifyStreamInfoItem(const CLocalNode* oldNode, const CLocalNode* newNode,
                                         CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->ModifyStreamInfoItem(oldNode, newNode, pack); });
}

void CCfgObervable::DeleteStreamInfoItem(const CLocalNode* node, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->DeleteStreamInfoItem(node, pack); });
}

void CCfgObervable::AddTransferTree(const CLocalNode* server, const CLocalNode* device,
                                    CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->AddTransferTree(server, device, pack); });
}

void CCfgObervable::DeleteTransferTree(const CLocalNode* server, const CLocalNode* child,
                                       CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->DeleteTransferTree(server, child, pack); });
}

void CCfgObervable::AddAreaTree(const CLocalNode* parent, const CLocalNode* child,
                                CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->AddAreaTree(parent, child, pack); });
}

void CCfgObervable::ModifyAreaTree(const CLocalNode* oldParent, const CLocalNode* newParent,
                                   const CLocalNode* child, CConfigPack& pack)
{
    // A move is told as one call with both parents, not as a delete followed by an add, so an
    // observer that tracks area links has to handle this operation too.
    NotifyAll([&](CUpdateOperator* o) { o->ModifyAreaTree(oldParent, newParent, child, pack); });
}

void CCfgObervable::DeleteAreaTree(const CLocalNode* parent, const CLocalNode* child,
                                   CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->DeleteAreaTree(parent, child, pack); });
}

void CCfgObervable::StorageAddChannel(const CLocalNode* storage, const CLocalNode* channel,
                                      CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->StorageAddChannel(storage, channel, pack); });
}

void CCfgObervable::StorageRemoveChannel(const CLocalNode* storage, const CLocalNode* channel,
                                         CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->StorageRemoveChannel(storage, channel, pack); });
}

void CCfgObervable::AddChannelRecordSchedule(const CLocalNode* channel, CConfigPack& pack)
{
    // No schedule id is passed here or in the other schedule notifications; an observer has to
    // read it from the node it receives.
    NotifyAll([&](CUpdateOperator* o) { o->AddChannelRecordSchedule(channel, pack); });
}

void CCfgObervable::ChangeChannelRecordSchedule(const CLocalNode* oldChannel,
                                                const CLocalNode* channel, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->ChangeChannelRecordSchedule(oldChannel, channel, pack); });
}

void CCfgObervable::DeleteChannelRecordSchedule(const CLocalNode* channel, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->DeleteChannelRecordSchedule(channel, pack); });
}

void CCfgObervable::AddChannelMotionSchedule(const CLocalNode* channel, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->AddChannelMotionSchedule(channel, pack); });
}

void CCfgObervable::ChangeChannelMotionSchedule(const CLocalNode* oldChannel,
                                                const CLocalNode* channel, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->ChangeChannelMotionSchedule(oldChannel, channel, pack); });
}

void CCfgObervable::DeleteChannelMotionSchedule(const CLocalNode* channel, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->DeleteChannelMotionSchedule(channel, pack); });
}

void CCfgObervable::AddSensorSchedule(const CLocalNode* sensor, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->AddSensorSchedule(sensor, pack); });
}

void CCfgObervable::ChangeSensorSchedule(const CLocalNode* oldSensor, const CLocalNode* sensor,
                                         CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->ChangeSensorSchedule(oldSensor, sensor, pack); });
}

void CCfgObervable::DeleteSensorSchedule(const CLocalNode* sensor, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->DeleteSensorSchedule(sensor, pack); });
}

void CCfgObervable::StorageAddPartitionGroup(const CLocalNode* storage, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->StorageAddPartitionGroup(storage, pack); });
}

void CCfgObervable::StorageDeletePartitionGroup(const CLocalNode* storage, CConfigPack& pack)
{
    NotifyAll([&](CUpdateOperator* o) { o->StorageDeletePartitionGroup(storage, pack); });
}

void CCfgObervable::ItemNotity(CConfigPack& pack, unsigned int value)
{
    // Unlike the node notifications this one has the pack first and names no node; the value is
    // passed on unchanged.
    NotifyAll([&](CUpdateOperator* o) { o->ItemNotity(pack, value); });
}
