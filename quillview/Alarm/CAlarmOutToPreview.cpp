/*
 * Passes the preview trigger kind to CAlarmNoticeOut, which does the rest.
 */
#include "CAlarmOutToPreview.h"

#include "AlarmTriggerDefine.h"

CAlarmOutToPreview::CAlarmOutToPreview(unsigned int channelId)
    : CAlarmNoticeOut(ZORM_DEFINE::ALARM_TRIGGER_PREVIEW, channelId)
{
}
