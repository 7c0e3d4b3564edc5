// Receives one row of a node-schedule table by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CScheduleItem.h"

class CScheduleColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 nodeID, nodeIDStatus;
        tuint32 scheduleID, scheduleIDStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CScheduleItem() const;
};
