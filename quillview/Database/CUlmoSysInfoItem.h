// The row of T_VERSION_INFO (the system's identification) and its column mask. Rows are only
// inserted: there is no SET text.
#pragma once

#include "CSqlText.h"

#include <QString>

template <class Item>
class CTableColumns;

class CUlmoSysInfoItem
{
public:
    enum : tuint32
    {
        MASK_HIGH_VERSION = 0x1,
        MASK_LOW_VERSION = 0x2,
        MASK_DATABASE_DATE = 0x4,
        MASK_DESCRIPTION = 0x8,
        MASK_IDENTIFICATION = 0x10,
        MASK_ALL = 0xffff,
    };

    CUlmoSysInfoItem();

    // The table's columns, each named once (CTableColumns).
    static const CTableColumns<CUlmoSysInfoItem>& Columns();

    CSqlText GetMaskConditonString() const;
    CSqlText GetMaskUpdateString() const { return CSqlText(); }

    tuint32 m_dwHighVersion;
    tuint32 m_dwLowVersion;
    QString m_strDatabaseDate;
    QString m_strDescription;
    QString m_strIdentification;
    tuint32 m_dwMask;
};
