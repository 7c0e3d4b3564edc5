#include "CUserRightItem.h"

#include <cstring>

CUserRightItem::CUserRightItem() : m_dwUserID(0), m_dwNodeID(0), m_ullRight(0), m_dwMask(MASK_ALL)
{
}

CUserRightItem::CUserRightItem(tuint32 userID, tuint32 nodeID, tuint32, tuint64 right)
    : m_dwUserID(userID), m_dwNodeID(nodeID), m_ullRight(right), m_dwMask(MASK_ALL)
{
}

CUserRightItem& CUserRightItem::operator=(const CONFIGPACK_STRUCT::_node_access_rights& record)
{
    m_dwUserID = static_cast<tuint32>(record.userID);
    m_dwNodeID = static_cast<tuint32>(record.nodeID);
    m_ullRight = record.rightMask;
    return *this;
}

CUserRightItem::operator CONFIGPACK_STRUCT::_node_access_rights() const
{
    CONFIGPACK_STRUCT::_node_access_rights record;
    std::memset(&record, 0, sizeof(record));
    record.userID = m_dwUserID;
    record.nodeID = m_dwNodeID;
    record.rightMask = m_ullRight;
    return record;
}

CSqlText CUserRightItem::GetMaskConditonString() const
{
    const QVariant user = CSqlText::Number(m_dwUserID), node = CSqlText::Number(m_dwNodeID),
                   low = CSqlText::Number(m_ullRight & 0xFFFFFFFFu),
                   high = CSqlText::Number(m_ullRight >> 32);
    return CSqlText::BuildWhere(
        m_dwMask, MASK_ALL, " USER_ID=? AND NODE_ID=? AND LOWBIT_RIGHT=? AND HIGHBIT_RIGHT=? ",
        {user, node, low, high},
        {{MASK_USER_ID, " AND USER_ID=? ", user},
         {MASK_NODE_ID, " AND NODE_ID=? ", node},
         {MASK_RIGHT, " AND LOWBIT_RIGHT=? AND HIGHBIT_RIGHT=? ", low, high}});
}

CSqlText CUserRightItem::GetMaskUpdateString() const
{
    const QVariant low = CSqlText::Number(m_ullRight & 0xFFFFFFFFu),
                   high = CSqlText::Number(m_ullRight >> 32);
    return CSqlText::BuildSet(m_dwMask, MASK_ALL, " SET ", " LOWBIT_RIGHT=?, HIGHBIT_RIGHT=? ",
                              {low, high},
                              {{MASK_RIGHT, " LOWBIT_RIGHT=?, HIGHBIT_RIGHT=?, ", low, high}},
                              "修改记录内容不能为空!", "Database/UserRightTable");
}
