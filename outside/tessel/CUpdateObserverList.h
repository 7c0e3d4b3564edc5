// The update observers of an outside store (users, schedules): registration calls
// OnAddObserver, Notify calls UpdateCompleted on each, both with the list's recursive lock
// held, so no call reaches an observer after Remove has returned and an observer may remove
// itself from inside its call. Callers notify with none of their own locks held.
#pragma once

#include "CUpdateCfgPack_No_Operator.h"

#include <mutex>
#include <vector>

class CUpdateObserverList
{
public:
    explicit CUpdateObserverList(CCfgObservable_No_Operator* store) : m_pStore(store) {}

    // Registers (again: moved to the end) and calls OnAddObserver on this thread.
    void Add(CUpdateCfgPack_No_Operator* observer);
    void Remove(CUpdateCfgPack_No_Operator* observer);
    void Clear();
    // UpdateCompleted on every observer in registration order.
    void Notify();

private:
    CCfgObservable_No_Operator* m_pStore;
    std::recursive_mutex m_Lock;
    std::vector<CUpdateCfgPack_No_Operator*> m_Observers;
};
