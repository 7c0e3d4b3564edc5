// Receives one T_CHL_STREAM_INFO row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CDeviceChStreamItem.h"

class CDeviceChStreamColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 channelID, channelIDStatus;
        char streamInfo[252];
        tuint32 streamInfoStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CDeviceChStreamItem() const;
};
