#include "CMSUServersItem.h"

#include "CFieldText.h"

CMSUServersItem::CMSUServersItem()
    : m_dwStorageID(0), m_dwPbDispServID(0), m_dwAuthNodeID(0), m_dwMask(MASK_ALL)
{
}

CMSUServersItem& CMSUServersItem::operator=(const CONFIGPACK_STRUCT::_ncfg_storage_info& record)
{
    m_dwStorageID = static_cast<tuint32>(record.nodeID);
    m_strName = CFieldText::Read(record.name);
    m_strPassword = CFieldText::Read(record.password);
    m_dwPbDispServID = static_cast<tuint32>(record.pbDispServID);
    m_dwAuthNodeID = static_cast<tuint32>(record.authNodeID);
    return *this;
}

void CMSUServersItem::ConvertToStruct(CONFIGPACK_STRUCT::_ncfg_storage_info& record) const
{
    record.fieldMask = CONFIGPACK_STRUCT::NCFG_SERVER_MASK_ALL;
    record.nodeID = m_dwStorageID;
    record.pbDispServID = m_dwPbDispServID;
    record.authNodeID = m_dwAuthNodeID;
    CFieldText::Write(record.name, m_strName);
    CFieldText::Write(record.password, m_strPassword);
}

CSqlText CMSUServersItem::GetMaskConditonString() const
{
    const QVariant id = CSqlText::Number(m_dwStorageID), name = CSqlText::Text(m_strName),
                   pwd = CSqlText::Text(m_strPassword), disp = CSqlText::Number(m_dwPbDispServID),
                   auth = CSqlText::Number(m_dwAuthNodeID);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL,
        " STROAGE_ID=? AND  STROAGE_NAME=?   AND USER_PWD=? AND PB_DISP_SERV_ID=?  AND "
        "AUTHENTICATION_NODE_ID=?  ",
        {id, name, pwd, disp, auth},
        {{MASK_STROAGE_ID, " AND STROAGE_ID=?  ", id},
         {MASK_STROAGE_NAME, "  AND STROAGE_NAME= ?  ", name},
         {MASK_USER_PWD, " AND USER_PWD= ?  ", pwd},
         {MASK_PB_DISP_SERV_ID, " AND PB_DISP_SERV_ID=?  ", disp},
         {MASK_AUTHENTICATION_NODE_ID, " AND AUTHENTICATION_NODE_ID=?  ", auth}});
}

CSqlText CMSUServersItem::GetMaskUpdateString() const
{
    const QVariant name = CSqlText::Text(m_strName), pwd = CSqlText::Text(m_strPassword),
                   disp = CSqlText::Number(m_dwPbDispServID),
                   auth = CSqlText::Number(m_dwAuthNodeID);
    return CSqlText::BuildSet(
        m_dwMask, MASK_ALL, " SET ",
        " STROAGE_NAME= ?,USER_PWD=? , PB_DISP_SERV_ID=? ,AUTHENTICATION_NODE_ID=? ",
        {name, pwd, disp, auth},
        {{MASK_STROAGE_NAME, "  STROAGE_NAME=?, ", name},
         {MASK_USER_PWD, "  USER_PWD= ?,  ", pwd},
         {MASK_PB_DISP_SERV_ID, "  PB_DISP_SERV_ID=?, ", disp},
         {MASK_AUTHENTICATION_NODE_ID, "  AUTHENTICATION_NODE_ID=?,  ", auth}},
        "修改记录内容不能为空!", "Database/TableItem");
}
