/*
 * Limits log lines with a fixed one-second window that opens at the first line admitted, all under
 * one mutex.
 */
#include "CAvLogRate.h"

CAvLogRate::CAvLogRate() : m_llWindowStart(0), m_iInWindow(0), m_ulHeldBack(0) {}

bool CAvLogRate::Admit(long long nowMs, unsigned long& heldBack)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A clock that steps back also opens a new window.
    if (m_iInWindow == 0 || nowMs - m_llWindowStart >= 1000 || nowMs < m_llWindowStart) {
        m_llWindowStart = nowMs;
        m_iInWindow = 0;
    }
    if (m_iInWindow >= LINES_PER_SECOND) {
        ++m_ulHeldBack;
        return false;
    }
    ++m_iInWindow;
    heldBack = m_ulHeldBack;
    m_ulHeldBack = 0;
    return true;
}
