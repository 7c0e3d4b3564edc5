#include "CUlmoSysInfoItem.h"

CUlmoSysInfoItem::CUlmoSysInfoItem() : m_dwHighVersion(0), m_dwLowVersion(0), m_dwMask(MASK_ALL) {}

CSqlText CUlmoSysInfoItem::GetMaskConditonString() const
{
    const QVariant high = CSqlText::Number(m_dwHighVersion), low = CSqlText::Number(m_dwLowVersion),
                   date = CSqlText::Text(m_strDatabaseDate),
                   desc = CSqlText::Text(m_strDescription),
                   ident = CSqlText::Text(m_strIdentification);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL,
        " HIGH_VERSION=? AND LOW_VERSION=? AND DATABASE_DATE=? AND DESCRIPTION=? AND "
        "IDENTIFICATION=? ",
        {high, low, date, desc, ident},
        {{MASK_HIGH_VERSION, " AND HIGH_VERSION=? ", high},
         {MASK_LOW_VERSION, " AND LOW_VERSION=? ", low},
         {MASK_DATABASE_DATE, " AND DATABASE_DATE=? ", date},
         {MASK_DESCRIPTION, " AND DESCRIPTION=? ", desc},
         {MASK_IDENTIFICATION, " AND IDENTIFICATION=? ", ident}});
}
