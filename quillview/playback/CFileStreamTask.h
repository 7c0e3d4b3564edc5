// The record of a playback stream (kind 100) or a download stream (kind 102).
#pragma once

#include "CStreamTask.h"

class CFileStreamTask : public CStreamTask
{
public:
    CFileStreamTask(tuint32 type, tuint32 id, tuint32 typeMask, tuint64 start, tuint64 end)
        : CStreamTask(type, id, typeMask, start), m_ullEnd(end)
    {
    }

    tuint64 m_ullEnd;
};
