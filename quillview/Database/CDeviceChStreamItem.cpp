/*
 * Carries a channel's stream description between the configuration record and the SQL clauses of
 * its table. Assignment fills the value fields from a record and the conversion operator goes
 * back. Columns() ties fields to columns, and both clause builders apply it with the current mask.
 */
#include "CDeviceChStreamItem.h"

#include "CFieldText.h"
#include "CTableColumns.h"

#include <cstring>

CDeviceChStreamItem::CDeviceChStreamItem() : m_dwChannelID(0), m_dwMask(MASK_ALL) {}

// The mask is not touched, so a column selection made before the assignment still applies after
// it.
CDeviceChStreamItem&
CDeviceChStreamItem::operator=(const CONFIGPACK_STRUCT::_ncfg_ch_stream_info& record)
{
    m_dwChannelID = static_cast<tuint32>(record.channelID);
    m_strStreamInfo = CFieldText::Read(record.streamInfo);
    return *this;
}

CDeviceChStreamItem::operator CONFIGPACK_STRUCT::_ncfg_ch_stream_info() const
{
    CONFIGPACK_STRUCT::_ncfg_ch_stream_info record;
    // Clears whatever is not assigned below; memset requires the record to stay a plain struct.
    std::memset(&record, 0, sizeof(record));
    record.channelID = m_dwChannelID;
    CFieldText::Write(record.streamInfo, m_strStreamInfo);
    return record;
}

const CTableColumns<CDeviceChStreamItem>& CDeviceChStreamItem::Columns()
{
    using I = CDeviceChStreamItem;
    static const CTableColumns<I> columns(
        "T_CHL_STREAM_INFO", MASK_ALL,
        {NumberColumn<&I::m_dwChannelID>("CHANNEL_ID", 1, MASK_CHANNEL_ID),
         TextColumn<&I::m_strStreamInfo, 252>("STREAMINFO", 2, MASK_STREAMINFO)},
        "修改记录操作,内容不能为空!", "Database/TableItem");
    return columns;
}

CSqlText CDeviceChStreamItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_dwMask);
}

CSqlText CDeviceChStreamItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
