// Receives one T_STORAGE_CHANNEL row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CStorageChannelItem.h"

class CStorageChannelColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 channelID, channelIDStatus;
        tuint32 storageID, storageIDStatus;
        tuint32 partitionID, partitionIDStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CStorageChannelItem() const;
};
