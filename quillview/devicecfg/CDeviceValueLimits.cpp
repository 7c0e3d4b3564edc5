/*
 * Stateless helpers that force device numbers into the limits the caller passes.
 */
#include "CDeviceValueLimits.h"

#include <algorithm>
#include <utility>

int CDeviceValueLimits::Count(long long value, int max)
{
    if (value < 0)
        return 0;
    return value > max ? max : static_cast<int>(value);
}

bool CDeviceValueLimits::Range(int& min, int& max, int floor, int ceiling)
{
    const int givenMin = min;
    const int givenMax = max;
    // Swapped before clamping: 10, 2 within 0..5 becomes 2, 5 and returns false.
    if (min > max)
        std::swap(min, max);
    min = std::clamp(min, floor, ceiling);
    max = std::clamp(max, floor, ceiling);
    return min == givenMin && max == givenMax;
}
