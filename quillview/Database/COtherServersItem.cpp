#include "COtherServersItem.h"

#include "CFieldText.h"

COtherServersItem::COtherServersItem()
    : m_dwServerID(0), m_usNodeType(0), m_dwAuthServerID(0), m_dwReserved(0), m_dwMask(MASK_ALL)
{
}

COtherServersItem&
COtherServersItem::operator=(const CONFIGPACK_STRUCT::_ncfg_other_server_info& record)
{
    m_dwServerID = static_cast<tuint32>(record.nodeID);
    m_strName = CFieldText::Read(record.name);
    m_strPassword = CFieldText::Read(record.password);
    m_usNodeType = record.nodeType;
    m_dwAuthServerID = static_cast<tuint32>(record.authServerID);
    return *this;
}

void COtherServersItem::ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_other_server_info& record) const
{
    record.fieldMask = CONFIGPACK_STRUCT::NCFG_SERVER_MASK_ALL;
    record.nodeID = m_dwServerID;
    record.nodeType = m_usNodeType;
    record.authServerID = m_dwAuthServerID;
    CFieldText::Write(record.name, m_strName);
    CFieldText::Write(record.password, m_strPassword);
}

CSqlText COtherServersItem::GetMaskConditonString() const
{
    const QVariant id = CSqlText::Number(m_dwServerID), name = CSqlText::Text(m_strName),
                   pwd = CSqlText::Text(m_strPassword), type = CSqlText::Number(m_usNodeType),
                   auth = CSqlText::Number(m_dwAuthServerID),
                   reserved = CSqlText::Number(m_dwReserved);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL,
        " SERVERS_ID=? AND  SERVERS_NAME=?    AND USER_PWD=?  AND NODE_TYPE=? AND "
        "AUTHENTICATION_SERVER_ID=? AND RESERVED=? ",
        {id, name, pwd, type, auth, reserved},
        {{MASK_SERVERS_ID, " AND SERVERS_ID=?  ", id},
         {MASK_SERVERS_NAME, "  AND SERVERS_NAME= ?  ", name},
         {MASK_USER_PWD, " AND USER_PWD= ?  ", pwd},
         {MASK_NODE_TYPE, " AND NODE_TYPE=?  ", type},
         {MASK_AUTHENTICATION_SERVER_ID, " AND AUTHENTICATION_SERVER_ID=?  ", auth},
         {MASK_RESERVED, " AND RESERVED= ?  ", reserved}});
}

CSqlText COtherServersItem::GetMaskUpdateString() const
{
    const QVariant name = CSqlText::Text(m_strName), pwd = CSqlText::Text(m_strPassword),
                   type = CSqlText::Number(m_usNodeType), auth = CSqlText::Number(m_dwAuthServerID),
                   reserved = CSqlText::Number(m_dwReserved);
    return CSqlText::BuildSet(
        m_dwMask, MASK_ALL, " SET ",
        " SERVERS_NAME= ?,USER_PWD=? ,NODE_TYPE=?,AUTHENTICATION_SERVER_ID=?,RESERVED=?  ",
        {name, pwd, type, auth, reserved},
        {{MASK_SERVERS_NAME, "  SERVERS_NAME=? ,  ", name},
         {MASK_USER_PWD, "  USER_PWD= ?,  ", pwd},
         {MASK_NODE_TYPE, "  NODE_TYPE=?,  ", type},
         {MASK_AUTHENTICATION_SERVER_ID, "  AUTHENTICATION_SERVER_ID=?,  ", auth},
         {MASK_RESERVED, "  RESERVED= ?,  ", reserved}},
        "修改记录内容不能为空!", "Database/TableItem");
}
