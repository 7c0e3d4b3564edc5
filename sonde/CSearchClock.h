// Paces the search cycles. The default waits 3 seconds on the stop event; tests drive the
// cycles themselves.
#pragma once

class CMyEvent;

class CSearchClock
{
public:
    static const unsigned int SEARCH_PERIOD_MS = 3000;

    virtual ~CSearchClock();
    // WAIT_TIMEOUT when the next cycle is due; any other result ends the search.
    virtual unsigned int WaitNextCycle(CMyEvent& stopEvent);
};
