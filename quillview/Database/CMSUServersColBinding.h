// Receives one T_STORAGE_SERVERS row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CMSUServersItem.h"

class CMSUServersColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 storageID, storageIDStatus;
        char name[64];
        tuint32 nameStatus;
        char password[64];
        tuint32 passwordStatus;
        tuint32 pbDispServID, pbDispServIDStatus;
        tuint32 authNodeID, authNodeIDStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CMSUServersItem() const;
};
