// Preview output (trigger kind 2): the alarm preview panes show the linked channel on its
// notices.
#pragma once

#include "CAlarmNoticeOut.h"

class CAlarmOutToPreview : public CAlarmNoticeOut
{
public:
    explicit CAlarmOutToPreview(unsigned int channelId);
};
