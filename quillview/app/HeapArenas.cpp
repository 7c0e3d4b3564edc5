/*
 * Sets the cap through mallopt, which returns 1 on success.
 */
#include "HeapArenas.h"

#include <malloc.h>

bool HeapArenas::Limit()
{
    return mallopt(M_ARENA_MAX, MAX_ARENAS) == 1;
}
