// An observable whose list is guarded by its own lock, held while a notification runs: events
// sent from device SDK threads and list changes on the user-interface thread never meet, and an
// observer that is removed gets no call after the removal returns. The lock is recursive, so an
// observer may change the list from inside its call.
#pragma once

#include "CMySingleLock.h"
#include "Observer.h"

template <typename T>
class CLockedObservable : public CObservable<T>
{
public:
    void AddObserver(CObserver<T>* observer)
    {
        CMySingleLock guard(&m_ObserverLock);
        CObservable<T>::AddObserver(observer);
    }
    void DeleteObserver(CObserver<T>* observer)
    {
        CMySingleLock guard(&m_ObserverLock);
        CObservable<T>::DeleteObserver(observer);
    }
    void ClearAllOberver()
    {
        CMySingleLock guard(&m_ObserverLock);
        this->m_observers.clear();
    }
    void NotifyObserver(T value)
    {
        CMySingleLock guard(&m_ObserverLock);
        CObservable<T>::NotifyObserver(value);
    }

private:
    CLock m_ObserverLock;
};
