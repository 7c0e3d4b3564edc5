// Receives one T_SCHEDULE_NAME row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CSchNameItem.h"

class CSchNameColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 itemID, itemIDStatus;
        char schName[252];
        tuint32 schNameStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CSchNameItem() const;
};
