// Receives one T_DISPATCH_SERVERS row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CMDUServersItem.h"

class CMDUServersColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 nodeID, nodeIDStatus;
        char nodeName[64];
        tuint32 nodeNameStatus;
        char password[64];
        tuint32 passwordStatus;
        tuint16 nodeType;
        tuint32 nodeTypeStatus;
        char userName[64];
        tuint32 userNameStatus;
        char nodeIP[64];
        tuint32 nodeIPStatus;
        tuint16 nodePort;
        tuint32 nodePortStatus;
        tuint32 reserved, reservedStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    // The port is taken as stored (low 16 bits, so a port stored signed reads the same);
    // NODE_IP stays empty, as the record form has no place for it.
    operator CMDUServersItem() const;
};
