// Placeholder until the live view subsystem lands: a decoded picture or audio block lent to
// frame observers for the duration of the call.
#pragma once

#include "BaseTypes.h"

class CDecodeFrameData
{
public:
    enum
    {
        FRAME_TYPE_VIDEO = 2,
        FRAME_TYPE_AUDIO = 3,
    };

    tuint32 m_dwFrameType = 0;
    tuint32 m_dwStreamID = 0;
    // 100-ns units since 1601-01-01.
    tuint64 m_ullFrameTime = 0;
};
