// Receives one T_ALARM_TRIGGER row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CAlarmTrigItem.h"

class CAlarmTrigColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 indexID, indexIDStatus;
        tuint32 aduNodeID, aduNodeIDStatus;
        tuint32 nodeID, nodeIDStatus;
        tuint8 alarmType;
        tuint32 alarmTypeStatus;
        tuint32 triggerType, triggerTypeStatus;
        tuint32 triggerInfo1, triggerInfo1Status;
        tuint32 triggerInfo2, triggerInfo2Status;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CAlarmTrigItem() const;
};
