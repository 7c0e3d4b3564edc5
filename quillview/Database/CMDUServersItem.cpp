/*
 * Carries a transfer server between its configuration record and its table row, and builds the
 * row's SQL text. Assignment takes a record into the item, and ConvertToStruct fills a record from
 * it. Neither direction touches m_dwMask, which selects the columns for the condition and update
 * texts.
 */
#include "CMDUServersItem.h"

#include "CFieldText.h"
#include "CTableColumns.h"

CMDUServersItem::CMDUServersItem()
    : m_dwNodeID(0), m_usNodeType(0), m_usNodePort(0), m_dwReserved(0), m_dwMask(MASK_ALL)
{
}

CMDUServersItem& CMDUServersItem::operator=(const CONFIGPACK_STRUCT::_ncfg_transfer_info& record)
{
    m_dwNodeID = static_cast<tuint32>(record.nodeID);
    m_strNodeName = CFieldText::Read(record.name);
    m_strPassword = CFieldText::Read(record.password);
    m_usNodeType = record.nodeType;
    m_strUserName = CFieldText::Read(record.userName);
    m_strNodeIP.clear();
    m_usNodePort = record.port;
    return *this;
}

void CMDUServersItem::ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_transfer_info& record) const
{
    // The record reports the full field mask, whatever m_dwMask holds.
    record.fieldMask = CONFIGPACK_STRUCT::NCFG_SERVER_MASK_ALL;
    record.nodeID = m_dwNodeID;
    record.nodeType = m_usNodeType;
    record.port = m_usNodePort;
    // Write clears each field's unused tail, so no earlier text remains behind the terminator.
    CFieldText::Write(record.name, m_strNodeName);
    CFieldText::Write(record.password, m_strPassword);
    CFieldText::Write(record.userName, m_strUserName);
}

const CTableColumns<CMDUServersItem>& CMDUServersItem::Columns()
{
    using I = CMDUServersItem;
    // Built once, on the first call. The number is the column's position, which the binding
    // entries repeat; NODE_PORT, for example, is position 7 with bit 64.
    static const CTableColumns<I> columns(
        "T_DISPATCH_SERVERS", MASK_ALL,
        {NumberColumn<&I::m_dwNodeID>("NODE_ID", 1, MASK_NODE_ID, false),
         TextColumn<&I::m_strNodeName, 64>("NODE_NAME", 2, MASK_NODE_NAME),
         TextColumn<&I::m_strPassword, 64>("USER_PWD", 3, MASK_USER_PWD),
         NumberColumn<&I::m_usNodeType>("NODE_TYPE", 4, MASK_NODE_TYPE),
         TextColumn<&I::m_strUserName, 64>("USER_NAME", 5, MASK_USER_NAME),
         TextColumn<&I::m_strNodeIP, 64>("NODE_IP", 6, MASK_NODE_IP),
         NumberColumn<&I::m_usNodePort>("NODE_PORT", 7, MASK_NODE_PORT),
         NumberColumn<&I::m_dwReserved>("RESERVED", 8, MASK_RESERVED)});
    return columns;
}

CSqlText CMDUServersItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_dwMask);
}

CSqlText CMDUServersItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
