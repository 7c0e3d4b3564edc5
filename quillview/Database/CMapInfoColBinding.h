// Receives one T_MAP_INFO row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CMapInfoItem.h"

class CMapInfoColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 nodeID, nodeIDStatus;
        tuint32 virtualID, virtualIDStatus;
        tuint32 authServerID, authServerIDStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CMapInfoItem() const;
};
