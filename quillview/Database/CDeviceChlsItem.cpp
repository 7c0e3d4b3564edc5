#include "CDeviceChlsItem.h"

#include "CFieldText.h"

#include <cstring>

CDeviceChlsItem::CDeviceChlsItem()
    : m_dwNodeID(0), m_usChlNumber(0), m_dwParentID(0), m_byStreamCount(0), m_byMainStream(0),
      m_byFirstSubStream(0), m_byRecStream(0), m_byMobileStream(0), m_dwMask(MASK_ALL)
{
}

CDeviceChlsItem& CDeviceChlsItem::operator=(const CONFIGPACK_STRUCT::_ncfg_device_ch_info& record)
{
    m_dwNodeID = static_cast<tuint32>(record.nodeID);
    m_usChlNumber = static_cast<tuint16>(record.channelNum);
    m_dwParentID = static_cast<tuint32>(record.devID);
    m_byStreamCount = record.streamCount;
    m_strChannelName = CFieldText::Read(record.name);
    m_byMainStream = record.mainStream;
    m_byFirstSubStream = record.firstSubStream;
    m_byRecStream = record.recordStream;
    m_byMobileStream = record.mobileStream;
    return *this;
}

CDeviceChlsItem::operator CONFIGPACK_STRUCT::_ncfg_device_ch_info() const
{
    CONFIGPACK_STRUCT::_ncfg_device_ch_info record;
    std::memset(&record, 0, sizeof(record));
    record.devID = m_dwParentID;
    record.channelNum = m_usChlNumber;
    record.nodeID = m_dwNodeID;
    CFieldText::Write(record.name, m_strChannelName);
    record.streamCount = m_byStreamCount;
    record.mainStream = m_byMainStream;
    record.firstSubStream = m_byFirstSubStream;
    record.recordStream = m_byRecStream;
    record.mobileStream = m_byMobileStream;
    return record;
}

// The clauses take the name before the stream count, unlike the column order.
CSqlText CDeviceChlsItem::GetMaskConditonString() const
{
    const QVariant id = CSqlText::Number(m_dwNodeID), number = CSqlText::Number(m_usChlNumber),
                   parent = CSqlText::Number(m_dwParentID), name = CSqlText::Text(m_strChannelName),
                   count = CSqlText::Number(m_byStreamCount),
                   mainStream = CSqlText::Number(m_byMainStream),
                   firstSub = CSqlText::Number(m_byFirstSubStream),
                   rec = CSqlText::Number(m_byRecStream),
                   mobile = CSqlText::Number(m_byMobileStream);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL,
        " NODE_ID=? AND CHL_NUMBER=? AND NODE_PARENT_ID=? AND CHANNEL_NAME=? AND Stream_Count=? "
        "AND Main_Stream=? AND First_Sub_Stream=? AND Rec_Stream=? AND Mobile_Stream=? ",
        {id, number, parent, name, count, mainStream, firstSub, rec, mobile},
        {{MASK_NODE_ID, " AND NODE_ID=?  ", id},
         {MASK_CHL_NUMBER, " AND CHL_NUMBER=?  ", number},
         {MASK_NODE_PARENT_ID, " AND NODE_PARENT_ID=?  ", parent},
         {MASK_CHANNEL_NAME, " AND CHANNEL_NAME=?  ", name},
         {MASK_STREAM_COUNT, " AND Stream_Count=?  ", count},
         {MASK_MAIN_STREAM, " AND Main_Stream=?  ", mainStream},
         {MASK_FIRST_SUB_STREAM, " AND First_Sub_Stream=?  ", firstSub},
         {MASK_REC_STREAM, " AND Rec_Stream=?  ", rec},
         {MASK_MOBILE_STREAM, " AND Mobile_Stream=?  ", mobile}});
}

CSqlText CDeviceChlsItem::GetMaskUpdateString() const
{
    const QVariant number = CSqlText::Number(m_usChlNumber),
                   parent = CSqlText::Number(m_dwParentID), name = CSqlText::Text(m_strChannelName),
                   count = CSqlText::Number(m_byStreamCount),
                   mainStream = CSqlText::Number(m_byMainStream),
                   firstSub = CSqlText::Number(m_byFirstSubStream),
                   rec = CSqlText::Number(m_byRecStream),
                   mobile = CSqlText::Number(m_byMobileStream);
    return CSqlText::BuildSet(
        m_dwMask, MASK_ALL, " SET ",
        " CHL_NUMBER=?, NODE_PARENT_ID=?, CHANNEL_NAME=?, Stream_Count=?, Main_Stream=?, "
        "First_Sub_Stream=?, Rec_Stream=?, Mobile_Stream=? ",
        {number, parent, name, count, mainStream, firstSub, rec, mobile},
        {{MASK_CHL_NUMBER, " CHL_NUMBER=?, ", number},
         {MASK_NODE_PARENT_ID, " NODE_PARENT_ID=?, ", parent},
         {MASK_CHANNEL_NAME, " CHANNEL_NAME=?, ", name},
         {MASK_STREAM_COUNT, " Stream_Count=?, ", count},
         {MASK_MAIN_STREAM, " Main_Stream=?, ", mainStream},
         {MASK_FIRST_SUB_STREAM, " First_Sub_Stream=?, ", firstSub},
         {MASK_REC_STREAM, " Rec_Stream=?, ", rec},
         {MASK_MOBILE_STREAM, " Mobile_Stream=?, ", mobile}},
        "修改记录操作,内容不能为空!", "Database/TableItem");
}
