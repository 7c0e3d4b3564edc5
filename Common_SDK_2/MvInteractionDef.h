// Records that the program's controllers, views and pages pass one another by value.
#pragma once

#include "BaseTypes.h"

#include <list>

namespace MV_INTERACTION_DEF {

// An event: the code selects the meaning of the four parameters (ids, cells, counts, or
// addresses valid only during the call). 32-bit values travel zero-extended.
struct event_notify_param
{
    tuint32 dwEventCode;
    void* pOwner; // null, or the object that started the operation
    tuint64 dwParam1;
    tuint64 dwParam2;
    tuint64 dwParam3;
    tuint64 dwParam4;
};

// One recording of a channel on one day, as the time scale draws it.
struct _event_info
{
    tint32 nStartTime; // seconds since local midnight
    tint32 nEndTime;   // seconds since local midnight
    tuint32 dwRecordType;
};
static_assert(sizeof(_event_info) == 12, "_event_info is 12 bytes");

// The recordings of one search, as event 786 points to them.
typedef std::list<_event_info> _event_info_list;

inline event_notify_param MakeEvent(tuint32 code, tuint64 param1 = 0, tuint64 param2 = 0,
                                    tuint64 param3 = 0, tuint64 param4 = 0)
{
    event_notify_param event = {code, nullptr, param1, param2, param3, param4};
    return event;
}

} // namespace MV_INTERACTION_DEF
