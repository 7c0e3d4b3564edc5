// Thread-safe integer for reference and usage counts.
#pragma once

#include "CLock.h"

class Interlocked
{
public:
    Interlocked();
    ~Interlocked();
    Interlocked(const Interlocked&) = delete;
    Interlocked& operator=(const Interlocked&) = delete;

    int Increment();          // the new value
    int Decrement();          // the new value
    int SetValue(int value);  // the value before
    int ExchangeAdd(int add); // the value before
    operator int() const;

private:
    volatile int m_iValue;
    CLock m_lock;
};
