/*
 * Names the columns of T_VERSION_INFO and makes the item's WHERE text from that list and the
 * item's mask.
 */
#include "CUlmoSysInfoItem.h"

#include "CTableColumns.h"

CUlmoSysInfoItem::CUlmoSysInfoItem() : m_dwHighVersion(0), m_dwLowVersion(0), m_dwMask(MASK_ALL) {}

const CTableColumns<CUlmoSysInfoItem>& CUlmoSysInfoItem::Columns()
{
    using I = CUlmoSysInfoItem;
    // Built at the first call and shared by all items. The text sizes count the closing zero: 11
    // keeps at most 10 bytes of DATABASE_DATE.
    static const CTableColumns<I> columns(
        "T_VERSION_INFO", MASK_ALL,
        {NumberColumn<&I::m_dwHighVersion>("HIGH_VERSION", 1, MASK_HIGH_VERSION),
         NumberColumn<&I::m_dwLowVersion>("LOW_VERSION", 2, MASK_LOW_VERSION),
         TextColumn<&I::m_strDatabaseDate, 11>("DATABASE_DATE", 3, MASK_DATABASE_DATE),
         TextColumn<&I::m_strDescription, 256>("DESCRIPTION", 4, MASK_DESCRIPTION),
         TextColumn<&I::m_strIdentification, 129>("IDENTIFICATION", 5, MASK_IDENTIFICATION)});
    return columns;
}

CSqlText CUlmoSysInfoItem::GetMaskConditonString() const
{
    // Mask 0x3 gives " WHERE HIGH_VERSION=? AND LOW_VERSION=?" with both numbers as bound values.
    return Columns().Where(*this, m_dwMask);
}
