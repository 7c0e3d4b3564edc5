/*
 * Lets a stop signal cut short the pause between cycles.
 */
#include "CSearchClock.h"

#include "CMyEvent.h"

CSearchClock::~CSearchClock() = default;

unsigned int CSearchClock::WaitNextCycle(CMyEvent& stopEvent)
{
    return stopEvent.WaitEvent(SEARCH_PERIOD_MS);
}
