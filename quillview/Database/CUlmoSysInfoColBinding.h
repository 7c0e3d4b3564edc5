// Receives one T_VERSION_INFO row by column position.
#pragma once

#include "CADORecordBinding.h"
#include "CUlmoSysInfoItem.h"

class CUlmoSysInfoColBinding : public CADORecordBinding
{
public:
    struct Row
    {
        tuint32 highVersion, highVersionStatus;
        tuint32 lowVersion, lowVersionStatus;
        char databaseDate[11];
        tuint32 databaseDateStatus;
        char description[256];
        tuint32 descriptionStatus;
        char identification[129];
        tuint32 identificationStatus;
    } m_Row;

    const ADO_BINDING_ENTRY* GetADOBindingEntries() const override;
    operator CUlmoSysInfoItem() const;
};
