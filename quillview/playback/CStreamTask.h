// The record a playback source controller keeps for one request it made to the device SDK,
// under the SDK's id. The kind is also the user value the request carried, which tells the
// answer handler what answered.
#pragma once

#include "BaseTypes.h"

class CStreamTask
{
public:
    // Kinds of activity, also the user values of the SDK requests.
    enum {
        FILE_STREAM = 100,
        EVENT_STREAM = 101,
        BACKUP_STREAM = 102,
    };

    CStreamTask(tuint32 type, tuint32 id, tuint32 typeMask, tuint64 start)
        : m_dwType(type), m_dwRealStreamID(id), m_dwTypeMask(typeMask), m_ullStart(start)
    {
    }
    virtual ~CStreamTask() {}

    tuint32 m_dwType;
    tuint32 m_dwRealStreamID;
    tuint32 m_dwTypeMask;
    tuint64 m_ullStart;
};
