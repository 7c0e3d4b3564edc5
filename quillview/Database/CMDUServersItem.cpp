#include "CMDUServersItem.h"

#include "CFieldText.h"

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
    record.fieldMask = CONFIGPACK_STRUCT::NCFG_SERVER_MASK_ALL;
    record.nodeID = m_dwNodeID;
    record.nodeType = m_usNodeType;
    record.port = m_usNodePort;
    CFieldText::Write(record.name, m_strNodeName);
    CFieldText::Write(record.password, m_strPassword);
    CFieldText::Write(record.userName, m_strUserName);
}

CSqlText CMDUServersItem::GetMaskConditonString() const
{
    const QVariant id = CSqlText::Number(m_dwNodeID), name = CSqlText::Text(m_strNodeName),
                   pwd = CSqlText::Text(m_strPassword), type = CSqlText::Number(m_usNodeType),
                   user = CSqlText::Text(m_strUserName), ip = CSqlText::Text(m_strNodeIP),
                   port = CSqlText::Number(m_usNodePort), reserved = CSqlText::Number(m_dwReserved);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL,
        " NODE_ID=?  AND  NODE_NAME=?  AND  USER_PWD=? AND  NODE_TYPE =? AND USER_NAME =? AND "
        "NODE_IP=? AND NODE_PORT=? AND  RESERVED=? ",
        {id, name, pwd, type, user, ip, port, reserved},
        {{MASK_NODE_ID, " AND NODE_ID=?  ", id},
         {MASK_NODE_NAME, "  AND NODE_NAME= ?  ", name},
         {MASK_USER_PWD, " AND USER_PWD= ?  ", pwd},
         {MASK_NODE_TYPE, " AND NODE_TYPE=?  ", type},
         {MASK_USER_NAME, " AND USER_NAME= ?  ", user},
         {MASK_NODE_IP, " AND NODE_IP= ?  ", ip},
         {MASK_NODE_PORT, " AND NODE_PORT=?  ", port},
         {MASK_RESERVED, " AND RESERVED= ?  ", reserved}});
}

CSqlText CMDUServersItem::GetMaskUpdateString() const
{
    const QVariant name = CSqlText::Text(m_strNodeName), pwd = CSqlText::Text(m_strPassword),
                   type = CSqlText::Number(m_usNodeType), user = CSqlText::Text(m_strUserName),
                   ip = CSqlText::Text(m_strNodeIP), port = CSqlText::Number(m_usNodePort),
                   reserved = CSqlText::Number(m_dwReserved);
    return CSqlText::BuildSet(
        m_dwMask, MASK_ALL, " SET ",
        " NODE_NAME= ?, USER_PWD=? , NODE_TYPE =? , USER_NAME =? , NODE_IP=? , NODE_PORT=?  "
        ",RESERVED=?  ",
        {name, pwd, type, user, ip, port, reserved},
        {{MASK_NODE_NAME, "  NODE_NAME=? ,  ", name},
         {MASK_USER_PWD, "  USER_PWD= ?,  ", pwd},
         {MASK_NODE_TYPE, "  NODE_TYPE=? , ", type},
         {MASK_USER_NAME, "  USER_NAME= ? , ", user},
         {MASK_NODE_IP, "  NODE_IP= ? , ", ip},
         {MASK_NODE_PORT, "  NODE_PORT=? , ", port},
         {MASK_RESERVED, "  RESERVED= ? ,  ", reserved}},
        "修改记录内容不能为空!", "Database/TableItem");
}
