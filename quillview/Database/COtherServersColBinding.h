// Receives one T_OTHER_SERVERS row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "COtherServersItem.h"

class COtherServersColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 serverID, serverIDStatus;
        char name[64];
        tuint32 nameStatus;
        char password[64];
        tuint32 passwordStatus;
        tuint16 nodeType;
        tuint32 nodeTypeStatus;
        tuint32 authServerID, authServerIDStatus;
        tuint32 reserved, reservedStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator COtherServersItem() const;
};
