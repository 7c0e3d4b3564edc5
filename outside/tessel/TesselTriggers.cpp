// The alarm trigger functions of libTessel.
#include "Tessel.h"

#include "AlarmTriggerDefine.h"
#include "CCurrentRecords.h"
#include "CPackRecords.h"

#include <cstring>

using namespace CONFIGPACK_STRUCT;

namespace {

bool IsAlarmType(unsigned char type)
{
    return type >= ULMO_ALARM_MOTION && type <= ULMO_ALARM_VIDEO_LOSS;
}

bool IsTriggerKind(unsigned char kind)
{
    using namespace ZORM_DEFINE;
    return kind == ALARM_TRIGGER_RECORD || kind == ALARM_TRIGGER_PREVIEW ||
           kind == ALARM_TRIGGER_AUDIO || kind == ALARM_TRIGGER_EMAIL;
}

} // namespace

bool TESSEL_CreateAlarmTrigger(CConfigPack& pack, unsigned int nodeID, unsigned char alarmType,
                               unsigned char triggerType, unsigned int triggerNodeID,
                               unsigned int para)
{
    if (nodeID == 0 || !IsAlarmType(alarmType) || !IsTriggerKind(triggerType))
        return false;
    // The start-up load reads the rules of the alarm server; a rule without it would be lost.
    const unsigned int server = CCurrentRecords::AlarmServer();
    if (server == 0)
        return false;
    const tuint32 ruleID = TESSEL_GetNodeIDValue();
    if (ruleID == 0)
        return false;
    _alarm_trigger_info rule;
    std::memset(&rule, 0, sizeof(rule));
    rule.indexID = ruleID;
    rule.aduNodeID = server;
    rule.nodeID = nodeID;
    rule.alarmType = alarmType;
    rule.triggerType = triggerType;
    rule.triggerInfo1 = triggerNodeID;
    rule.triggerInfo2 = para;
    CPackRecords::Append(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_TRIGGER, OPERATOR_ADD,
                         rule);
    return true;
}

bool TESSEL_DelAlarmTrigger(CConfigPack& pack, unsigned int ruleID)
{
    // The database deletes a rule by all its stored fields, so the whole record goes.
    _alarm_trigger_info rule;
    if (!CCurrentRecords::AlarmTrigger(&pack, ruleID, rule))
        return false;
    CPackRecords::Append(pack, CONFIGPACK_DATA_ITEM_ID::NCFG_ITEM_ALARM_TRIGGER, OPERATOR_DELETE,
                         rule);
    return true;
}
