/*
 * Holds a channel row and converts it to and from the configuration record. Columns() is the one
 * place that links each field to its column name, number and mask bit, and the WHERE and SET
 * builders both work from it. Which columns a clause covers depends on m_dwMask at the moment of
 * the call, so callers set the mask first.
 */
#include "CDeviceChlsItem.h"

#include "CFieldText.h"
#include "CTableColumns.h"

#include <cstring>

CDeviceChlsItem::CDeviceChlsItem()
    : m_dwNodeID(0), m_usChlNumber(0), m_dwParentID(0), m_byStreamCount(0), m_byMainStream(0),
      m_byFirstSubStream(0), m_byRecStream(0), m_byMobileStream(0), m_dwMask(MASK_ALL)
{
}

// Replaces the value fields but leaves m_dwMask as it was, so an item reused for several records
// keeps its column selection.
CDeviceChlsItem& CDeviceChlsItem::operator=(const CONFIGPACK_STRUCT::_ncfg_device_ch_info& record)
{
    m_dwNodeID = static_cast<tuint32>(record.nodeID);
    // Stored in 16 bits; a larger channelNum would keep only its low 16 bits.
    m_usChlNumber = static_cast<tuint16>(record.channelNum);
    // The record's devID is the parent here: a channel row hangs under its device, while nodeID
    // identifies the channel itself.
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
    // Gives anything not assigned below a zero value instead of stack content. This works only
    // while the record is a plain struct.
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

// Built on the first call and shared by all items afterwards, so it must hold nothing that belongs
// to a single item.
const CTableColumns<CDeviceChlsItem>& CDeviceChlsItem::Columns()
{
    using I = CDeviceChlsItem;
    // The clauses take the name before the stream count, unlike the column order.
    static const CTableColumns<I> columns(
        "T_DEVICE_CHLS_INFO", MASK_ALL,
        {NumberColumn<&I::m_dwNodeID>("NODE_ID", 1, MASK_NODE_ID, false),
         NumberColumn<&I::m_usChlNumber>("CHL_NUMBER", 2, MASK_CHL_NUMBER),
         NumberColumn<&I::m_dwParentID>("NODE_PARENT_ID", 3, MASK_NODE_PARENT_ID),
         TextColumn<&I::m_strChannelName, 64>("CHANNEL_NAME", 5, MASK_CHANNEL_NAME),
         NumberColumn<&I::m_byStreamCount>("Stream_Count", 4, MASK_STREAM_COUNT),
         NumberColumn<&I::m_byMainStream>("Main_Stream", 6, MASK_MAIN_STREAM),
         NumberColumn<&I::m_byFirstSubStream>("First_Sub_Stream", 7, MASK_FIRST_SUB_STREAM),
         NumberColumn<&I::m_byRecStream>("Rec_Stream", 8, MASK_REC_STREAM),
         NumberColumn<&I::m_byMobileStream>("Mobile_Stream", 9, MASK_MOBILE_STREAM)},
        "修改记录操作,内容不能为空!", "Database/TableItem");
    return columns;
}

CSqlText CDeviceChlsItem::GetMaskConditonString() const
{
    // For example, mask 0x006 selects CHL_NUMBER (0x002) and NODE_PARENT_ID (0x004), which looks
    // up a channel by its number within one device.
    return Columns().Where(*this, m_dwMask);
}

CSqlText CDeviceChlsItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
