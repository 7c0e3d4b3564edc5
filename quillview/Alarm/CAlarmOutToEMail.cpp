/*
 * Passes the e-mail trigger kind to CAlarmNoticeOut, which does the rest.
 */
#include "CAlarmOutToEMail.h"

#include "AlarmTriggerDefine.h"

CAlarmOutToEMail::CAlarmOutToEMail(unsigned int channelId)
    : CAlarmNoticeOut(ZORM_DEFINE::ALARM_TRIGGER_EMAIL, channelId)
{
}
