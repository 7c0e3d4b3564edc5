#include "CDeviceChStreamItem.h"

#include "CFieldText.h"

#include <cstring>

CDeviceChStreamItem::CDeviceChStreamItem() : m_dwChannelID(0), m_dwMask(MASK_ALL) {}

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
    std::memset(&record, 0, sizeof(record));
    record.channelID = m_dwChannelID;
    CFieldText::Write(record.streamInfo, m_strStreamInfo);
    return record;
}

CSqlText CDeviceChStreamItem::GetMaskConditonString() const
{
    const QVariant id = CSqlText::Number(m_dwChannelID), info = CSqlText::Text(m_strStreamInfo);
    return CSqlText::BuildWhere(m_dwMask, MASK_ALL, " CHANNEL_ID  =? AND STREAMINFO=? ", {id, info},
                                {{MASK_CHANNEL_ID, " AND CHANNEL_ID  =?  ", id},
                                 {MASK_STREAMINFO, " AND STREAMINFO=?  ", info}});
}

CSqlText CDeviceChStreamItem::GetMaskUpdateString() const
{
    const QVariant id = CSqlText::Number(m_dwChannelID), info = CSqlText::Text(m_strStreamInfo);
    return CSqlText::BuildSet(
        m_dwMask, MASK_ALL, " SET ", "CHANNEL_ID=?, STREAMINFO=?", {id, info},
        {{MASK_CHANNEL_ID, "CHANNEL_ID=?, ", id}, {MASK_STREAMINFO, "STREAMINFO=?, ", info}},
        "修改记录操作,内容不能为空!", "Database/TableItem");
}
