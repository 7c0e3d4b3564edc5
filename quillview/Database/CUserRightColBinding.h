// Receives one T_USER_RIGHT_INFO row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CUserRightItem.h"

class CUserRightColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 userID, userIDStatus;
        tuint32 nodeID, nodeIDStatus;
        tuint32 lowRight, lowRightStatus;
        tuint32 highRight, highRightStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CUserRightItem() const;
};
