// Receives one T_DEVICE_CHLS_INFO row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CDeviceChlsItem.h"

class CDeviceChlsColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 nodeID, nodeIDStatus;
        tuint16 chlNumber;
        tuint32 chlNumberStatus;
        tuint32 parentID, parentIDStatus;
        tuint8 streamCount;
        tuint32 streamCountStatus;
        char channelName[64];
        tuint32 channelNameStatus;
        tuint8 mainStream;
        tuint32 mainStreamStatus;
        tuint8 firstSubStream;
        tuint32 firstSubStreamStatus;
        tuint8 recStream;
        tuint32 recStreamStatus;
        tuint8 mobileStream;
        tuint32 mobileStreamStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CDeviceChlsItem() const;
};
