// One lazily created process-wide object per type; each deliverable has its own statics.
// Not locked: Initial and Quit run on the main thread while no workers run.
#pragma once

#include "QvAssert.h"

template <typename T>
class CSingleton
{
public:
    virtual ~CSingleton() {}

    static T* GetInstance()
    {
        if (!m_instance) {
            QV_ASSERT(m_Count == 0);
            m_instance = new T;
            m_Count = 1;
        }
        return m_instance;
    }

    static void ReleaseInstance()
    {
        if (!m_instance)
            return;
        QV_ASSERT(m_Count == 1);
        delete m_instance;
        m_instance = nullptr;
        m_Count = 0;
    }

    static bool HasInstance() { return m_instance != nullptr; }

protected:
    CSingleton() {}

private:
    static T* m_instance;
    static int m_Count;
};

template <typename T>
T* CSingleton<T>::m_instance = nullptr;
template <typename T>
int CSingleton<T>::m_Count = 0;
