// Observer pairs. CObservable/CObserver: the subject keeps a plain list, callers lock around it.
// CSyncObservable/CSyncObserver: both sides keep lists of each other under their own locks and
// detach each other on destruction; an observer that overrides Update detaches in its own
// destructor (DetachFromAll), before its derived part is destroyed. The virtual slot order is shared with other deliverables.
#pragma once

#include "CLock.h"
#include "CMySingleLock.h"

#include <algorithm>
#include <list>

template <typename T>
class CObservable;

template <typename T>
class CObserver
{
public:
    virtual ~CObserver() {}
    virtual void Update(T, CObservable<T>*) {}
};

template <typename T>
class CObservable
{
public:
    virtual ~CObservable() {}

    // Registering twice moves the observer to the end of the list.
    void AddObserver(CObserver<T>* observer)
    {
        if (!observer)
            return;
        DeleteObserver(observer);
        m_observers.push_back(observer);
    }

    void DeleteObserver(CObserver<T>* observer)
    {
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it != m_observers.end())
            m_observers.erase(it);
    }

    // The next entry is read before each call, so an observer may remove itself.
    void NotifyObserver(T value)
    {
        for (auto it = m_observers.begin(); it != m_observers.end();) {
            CObserver<T>* observer = *it++;
            observer->Update(value, this);
        }
    }

protected:
    std::list<CObserver<T>*> m_observers;
};

template <typename T>
class CSyncObservable;

template <typename T>
class CSyncObserver
{
public:
    // A class that overrides Update calls DetachFromAll first in its own destructor: once the
    // base destructor runs, the derived part is gone and must not be called any more.
    virtual ~CSyncObserver() { DetachFromAll(); }

    virtual void Update(T, CSyncObservable<T>*) {}

    virtual void AddObservable(CSyncObservable<T>* subject)
    {
        CMySingleLock guard(&m_lock);
        m_observables.push_back(subject);
    }

    virtual void DelObservable(CSyncObservable<T>* subject)
    {
        CMySingleLock guard(&m_lock);
        auto it = std::find(m_observables.begin(), m_observables.end(), subject);
        if (it != m_observables.end())
            m_observables.erase(it);
    }

protected:
    // Leaves every subject. A notification running on another thread holds its subject's lock,
    // so this returns only after it has finished; from inside Update it removes at once.
    void DetachFromAll()
    {
        for (;;) {
            m_lock.Lock();
            if (m_observables.empty()) {
                m_lock.Unlock();
                break;
            }
            CSyncObservable<T>* subject = m_observables.front();
            m_lock.Unlock();
            DelObservable(subject);
            subject->RemoveEntry(this);
        }
    }

private:
    std::list<CSyncObservable<T>*> m_observables;
    CLock m_lock;
};

template <typename T>
class CSyncObservable
{
public:
    virtual ~CSyncObservable()
    {
        while (!m_observers.empty()) {
            CSyncObserver<T>* observer = m_observers.front();
            m_observers.pop_front();
            observer->DelObservable(this);
        }
    }

    void AddObserver(CSyncObserver<T>* observer)
    {
        if (!observer)
            return;
        observer->AddObservable(this);
        CMySingleLock guard(&m_lock);
        m_observers.push_back(observer);
    }

    void DeleteObserver(CSyncObserver<T>* observer)
    {
        if (!observer)
            return;
        observer->DelObservable(this);
        RemoveEntry(observer);
    }

    // Holds the subject's lock for the whole round.
    void NotifyObserver(T value)
    {
        CMySingleLock guard(&m_lock);
        for (auto it = m_observers.begin(); it != m_observers.end();) {
            CSyncObserver<T>* observer = *it++;
            observer->Update(value, this);
        }
    }

private:
    friend class CSyncObserver<T>;

    void RemoveEntry(CSyncObserver<T>* observer)
    {
        CMySingleLock guard(&m_lock);
        auto it = std::find(m_observers.begin(), m_observers.end(), observer);
        if (it != m_observers.end())
            m_observers.erase(it);
    }

    std::list<CSyncObserver<T>*> m_observers;
    CLock m_lock;
};
