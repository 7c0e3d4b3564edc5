/*
 * Carries one T_OTHER_SERVERS row between its configuration record and the SQL text of the table.
 * Assignment and ConvertToStruct mirror each other over five fields, while m_dwReserved and
 * m_dwMask take no part. Columns() links each member to a column, and the two text builders apply
 * it to the current values and mask.
 */
#include "COtherServersItem.h"

#include "CFieldText.h"
#include "CTableColumns.h"

COtherServersItem::COtherServersItem()
    : m_dwServerID(0), m_usNodeType(0), m_dwAuthServerID(0), m_dwReserved(0), m_dwMask(MASK_ALL)
{
}

COtherServersItem&
COtherServersItem::operator=(const CONFIGPACK_STRUCT::_ncfg_other_server_info& record)
{
    // m_dwReserved is not taken from the record: a new item keeps 0, a reused one its earlier
    // value.
    m_dwServerID = static_cast<tuint32>(record.nodeID);
    m_strName = CFieldText::Read(record.name);
    m_strPassword = CFieldText::Read(record.password);
    m_usNodeType = record.nodeType;
    m_dwAuthServerID = static_cast<tuint32>(record.authServerID);
    return *this;
}

void COtherServersItem::ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_other_server_info& record) const
{
    // The caller's record is written in place, so fields not named here keep what they held.
    record.fieldMask = CONFIGPACK_STRUCT::NCFG_SERVER_MASK_ALL;
    record.nodeID = m_dwServerID;
    record.nodeType = m_usNodeType;
    record.authServerID = m_dwAuthServerID;
    CFieldText::Write(record.name, m_strName);
    CFieldText::Write(record.password, m_strPassword);
}

const CTableColumns<COtherServersItem>& COtherServersItem::Columns()
{
    using I = COtherServersItem;
    // Built on the first call and shared by all items after that.
    static const CTableColumns<I> columns(
        "T_OTHER_SERVERS", MASK_ALL,
        {NumberColumn<&I::m_dwServerID>("SERVERS_ID", 1, MASK_SERVERS_ID, false),
         TextColumn<&I::m_strName, 64>("SERVERS_NAME", 2, MASK_SERVERS_NAME),
         TextColumn<&I::m_strPassword, 64>("USER_PWD", 3, MASK_USER_PWD),
         NumberColumn<&I::m_usNodeType>("NODE_TYPE", 4, MASK_NODE_TYPE),
         NumberColumn<&I::m_dwAuthServerID>("AUTHENTICATION_SERVER_ID", 5,
                                            MASK_AUTHENTICATION_SERVER_ID),
         NumberColumn<&I::m_dwReserved>("RESERVED", 6, MASK_RESERVED)});
    return columns;
}

CSqlText COtherServersItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_dwMask);
}

CSqlText COtherServersItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
