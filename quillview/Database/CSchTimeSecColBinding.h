// Receives one T_SCHEDULE_INFO row by column position (RESERVE_FIELD is the last column).
#pragma once

#include "CADORecordBinding.h"
#include "CSchTimeSecItem.h"

class CSchTimeSecColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 itemID, itemIDStatus;
        tuint32 itemType, itemTypeStatus;
        tuint32 weekDay, weekDayStatus;
        tuint32 startTime, startTimeStatus;
        tuint32 endTime, endTimeStatus;
        tuint32 reserveField, reserveFieldStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CSchTimeSecItem() const;
};
