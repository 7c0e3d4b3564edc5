/*
 * Maps alarm types and trigger kinds to input and output objects, with null for an unknown value.
 * Outputs must be given back through DestroyAlarmOut and not deleted directly, since the sound
 * output is shared by several rules and has to outlive each of them.
 */
#include "CAlarmServerFactory.h"

#include "CAlarmOutToAudio.h"
#include "CAlarmOutToEMail.h"
#include "CAlarmOutToPreview.h"
#include "CAlarmOutToRec.h"
#include "CMotionAlarmIn.h"
#include "CSensorAlarmIn.h"
#include "CVLossAlarmIn.h"

#include "AlarmTriggerDefine.h"

CAlarmServerFactory::CAlarmServerFactory()
{
    CAlarmOutToAudio::GetInstance();
}

CAlarmServerFactory::~CAlarmServerFactory()
{
    CAlarmOutToAudio::ReleaseInstance();
}

CAlarmIn* CAlarmServerFactory::CreateAlarmIn(unsigned long alarmType, unsigned int nodeId)
{
    switch (alarmType) {
    case ULMO_ALARM_MOTION:
        return new CMotionAlarmIn(nodeId);
    case ULMO_ALARM_SENSOR:
        return new CSensorAlarmIn(nodeId);
    case ULMO_ALARM_VIDEO_LOSS:
        return new CVLossAlarmIn;
    default:
        return nullptr;
    }
}

CAlarmOut* CAlarmServerFactory::CreateAlarmOut(unsigned char triggerKind,
                                               unsigned int triggerNodeId, unsigned int)
{
    using namespace ZORM_DEFINE;
    switch (triggerKind) {
    case ALARM_TRIGGER_RECORD:
        return new CAlarmOutToRec(triggerNodeId);
    case ALARM_TRIGGER_PREVIEW:
        return new CAlarmOutToPreview(triggerNodeId);
    case ALARM_TRIGGER_AUDIO:
        return CAlarmOutToAudio::GetInstance();
    case ALARM_TRIGGER_EMAIL:
        return new CAlarmOutToEMail(triggerNodeId);
    default:
        return nullptr;
    }
}

void CAlarmServerFactory::DestroyAlarmOut(CAlarmOut*& out)
{
    if (out == nullptr)
        return;
    // HasInstance is asked first so that the comparison does not itself create a sound object. The
    // cast matters because CAlarmOut is not the first base of CAlarmOutToAudio, so the two
    // pointers can hold different addresses.
    if (!CAlarmOutToAudio::HasInstance() ||
        out != static_cast<CAlarmOut*>(CAlarmOutToAudio::GetInstance()))
        delete out;
    // Cleared for the shared sound too, so a second call with the same pointer does nothing.
    out = nullptr;
}
