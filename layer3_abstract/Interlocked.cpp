/*
 * Changes the integer with atomic operations while holding the object's lock. Reading takes the
 * atomic load alone, so a reader does not wait for a writer's lock.
 */
#include "Interlocked.h"

#include "CMySingleLock.h"

Interlocked::Interlocked() : m_iValue(0) {}

Interlocked::~Interlocked() {}

int Interlocked::Increment()
{
    CMySingleLock guard(&m_lock);
    return __atomic_add_fetch(&m_iValue, 1, __ATOMIC_SEQ_CST);
}

int Interlocked::Decrement()
{
    CMySingleLock guard(&m_lock);
    return __atomic_sub_fetch(&m_iValue, 1, __ATOMIC_SEQ_CST);
}

int Interlocked::SetValue(int value)
{
    CMySingleLock guard(&m_lock);
    return __atomic_exchange_n(&m_iValue, value, __ATOMIC_SEQ_CST);
}

// Adding 3 to 5 returns 5 and leaves 8.
int Interlocked::ExchangeAdd(int add)
{
    CMySingleLock guard(&m_lock);
    return __atomic_fetch_add(&m_iValue, add, __ATOMIC_SEQ_CST);
}

Interlocked::operator int() const
{
    return __atomic_load_n(&m_iValue, __ATOMIC_SEQ_CST);
}
