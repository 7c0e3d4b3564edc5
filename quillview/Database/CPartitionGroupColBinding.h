// Receives one T_PARTITION_GROUP_INFO row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CPartitionGroupItem.h"

class CPartitionGroupColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 storageID, storageIDStatus;
        tuint32 groupID, groupIDStatus;
        char partitionGUID[64];
        tuint32 partitionGUIDStatus;
        tuint8 defaultGroup;
        tuint32 defaultGroupStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    // The GUID is read back from its text; a text of another form gives the null GUID.
    operator CPartitionGroupItem() const;
};
