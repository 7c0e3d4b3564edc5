#include "CIdleThreadStack.h"

#include <algorithm>
#include <chrono>

unsigned long long CIdleThreadStack::Seen()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_ullWakeups;
}

void CIdleThreadStack::Wait(unsigned long long seen, int timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    if (m_ullWakeups != seen || m_bStopped)
        return;
    Waiter waiter;
    m_idle.push_back(&waiter);
    auto woken = [&] { return waiter.woken || m_bStopped; };
    if (timeoutMs >= 0)
        waiter.cond.wait_for(guard, std::chrono::milliseconds(timeoutMs), woken);
    else
        waiter.cond.wait(guard, woken);
    // A wake-up takes its thread off the stack; a timeout leaves it there.
    if (!waiter.woken)
        m_idle.erase(std::find(m_idle.begin(), m_idle.end(), &waiter));
}

void CIdleThreadStack::WakeOne()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_ullWakeups;
    if (m_idle.empty())
        return;
    // Signalled under the lock: once it is released a waiter that timed out may be gone.
    Waiter* last = m_idle.back();
    m_idle.pop_back();
    last->woken = true;
    last->cond.notify_one();
}

void CIdleThreadStack::Stop()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_ullWakeups;
    m_bStopped = true;
    for (Waiter* waiter : m_idle) {
        waiter->woken = true;
        waiter->cond.notify_one();
    }
    m_idle.clear();
}

void CIdleThreadStack::Start()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bStopped = false;
}

int CIdleThreadStack::Idle()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<int>(m_idle.size());
}
