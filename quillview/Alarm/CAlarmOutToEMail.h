// E-mail output (trigger kind 5): its notices are delivered; nothing in this program mails on
// them.
#pragma once

#include "CAlarmNoticeOut.h"

class CAlarmOutToEMail : public CAlarmNoticeOut
{
public:
    explicit CAlarmOutToEMail(unsigned int channelId);
};
