// Receives one T_VIEW_AREA_INFO row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CAreaInfoItem.h"

class CAreaInfoColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 parentNodeID, parentNodeIDStatus;
        tuint32 nodeID, nodeIDStatus;
        char nodeName[64];
        tuint32 nodeNameStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CAreaInfoItem() const;
};
