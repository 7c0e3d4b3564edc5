// Records that the views, pages and their controllers exchange: the event record of the
// observers, the motion area a live player outlines and the recordings a search finds.
#pragma once

#include "BaseTypes.h"

#include <cstddef>
#include <list>

namespace MV_INTERACTION_DEF {

// One event, passed by value. 32-bit values travel zero-extended in the parameters; an address
// in a parameter is valid only during the call.
struct event_notify_param {
    tuint32 dwEvent;  // the event code
    void* pOwner;     // null, or the object that started the operation
    tuint64 ullParam1;
    tuint64 ullParam2;
    tuint64 ullParam3;
    tuint64 ullParam4;
};

// The motion area of a channel. Rows are stored from the top, each starting on a new word of
// (columns - 1) / 32 + 1 words; cell (r, c) is bit c % 32 of word r * words + c / 32.
struct tagMOTION_DETECTION_INFO {
    tuint32 dwReserved;
    tuint32 dwWidth;   // columns
    tuint32 dwHeight;  // rows
    tuint32 dwArea[128];
    tuint32 dwSensitivity; // not read by the players
};

static_assert(sizeof(tagMOTION_DETECTION_INFO) == 132 * 4, "motion area is 132 words");
static_assert(offsetof(tagMOTION_DETECTION_INFO, dwArea) == 12, "cell words at 12");

// One recording of a channel on one day, as the time scale draws it.
struct _event_info {
    tint32 nStartTime; // seconds since local midnight
    tint32 nEndTime;   // seconds since local midnight
    tuint32 dwRecordType;
};
static_assert(sizeof(_event_info) == 12, "_event_info is 12 bytes");

// The recordings of one search, as event 786 points to them.
typedef std::list<_event_info> _event_info_list;

} // namespace MV_INTERACTION_DEF
