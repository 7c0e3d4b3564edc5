// A list of observers under its own recursive lock, called in registration order with the lock
// held. An observer may add or remove observers (itself included) from inside its call: a
// removal during a walk leaves a hole that the walk skips and that is swept when the outermost
// walk ends. Removal from another thread waits for the walk in progress, so no observer is
// called after Del has returned.
#pragma once

#include "CLock.h"
#include "CMySingleLock.h"

#include <algorithm>
#include <list>

template <typename T>
class CObserverList
{
public:
    // APPEND keeps every registration; MOVE_TO_END holds an observer once, re-adding moves it.
    enum AddMode { APPEND, MOVE_TO_END };

    explicit CObserverList(AddMode mode = APPEND) : m_Mode(mode) {}
    CObserverList(const CObserverList&) = delete;
    CObserverList& operator=(const CObserverList&) = delete;

    // Null is ignored. Always 0, the result the SDK's registration calls give.
    int Add(T* observer)
    {
        if (!observer)
            return 0;
        CMySingleLock guard(&m_Lock);
        if (m_Mode == MOVE_TO_END)
            while (TakeOut(observer)) {}
        m_List.push_back(observer);
        return 0;
    }

    // Removes the first registration of the observer, if any.
    int Del(T* observer)
    {
        if (!observer)
            return 0;
        CMySingleLock guard(&m_Lock);
        TakeOut(observer);
        return 0;
    }

    template <typename Call>
    void ForEach(Call call)
    {
        CMySingleLock guard(&m_Lock);
        Walk walk(*this);
        for (auto it = m_List.begin(); it != m_List.end(); ++it) {
            if (*it)
                call(*it);
        }
    }

private:
    // Counts the walks of the lock's owner; the last one to end sweeps the holes.
    struct Walk
    {
        explicit Walk(CObserverList& owner) : list(owner) { ++list.m_Walks; }
        ~Walk()
        {
            if (--list.m_Walks == 0 && list.m_Holes) {
                list.m_List.remove(nullptr);
                list.m_Holes = false;
            }
        }
        CObserverList& list;
    };

    bool TakeOut(T* observer)
    {
        auto it = std::find(m_List.begin(), m_List.end(), observer);
        if (it == m_List.end())
            return false;
        if (m_Walks > 0) {
            *it = nullptr;
            m_Holes = true;
        } else {
            m_List.erase(it);
        }
        return true;
    }

    const AddMode m_Mode;
    CLock m_Lock;
    std::list<T*> m_List;
    int m_Walks = 0;
    bool m_Holes = false;
};
