// The record of a record search (kind 101): the recorded stretches it found, cut to the
// searched day, sorted and merged; empty until the answer has been handled.
#pragma once

#include "CStreamTask.h"

#include <vector>

struct PlaybackTimeSection {
    tuint64 start; // Unix seconds
    tuint64 end;
};

class CEventStreamTask : public CStreamTask
{
public:
    CEventStreamTask(tuint32 id, tuint32 typeMask, tuint64 start)
        : CStreamTask(EVENT_STREAM, id, typeMask, start)
    {
    }

    std::vector<PlaybackTimeSection> m_TimeSections;
};
