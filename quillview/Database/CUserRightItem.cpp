/*
 * Holds a user's right mask on one node as a single 64-bit number, while the table keeps it in two
 * columns. Two pairs of small functions join and split the halves, and the column list ties them
 * to the SQL names, so the rest of the class deals only with m_ullRight.
 */
#include "CUserRightItem.h"

#include "CTableColumns.h"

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
    // Zeroes the padding and any field not set below.
    std::memset(&record, 0, sizeof(record));
    record.userID = m_dwUserID;
    record.nodeID = m_dwNodeID;
    record.rightMask = m_ullRight;
    return record;
}

namespace {

// The 64-bit right mask lies in two 32-bit columns.
void ReadLowRight(CUserRightItem& item, const Kompex::SQLiteStatement& row, int column)
{
    // Replaces the low half and keeps the high one, so the two halves can be read in either order.
    // The cast cuts the column to 32 bits first: a stored -1 becomes 0xFFFFFFFF and does not spill
    // into the high half.
    item.m_ullRight = (item.m_ullRight & 0xFFFFFFFF00000000ull) |
                      static_cast<tuint32>(row.GetColumnInt64(column));
}

void ReadHighRight(CUserRightItem& item, const Kompex::SQLiteStatement& row, int column)
{
    const tuint32 high = static_cast<tuint32>(row.GetColumnInt64(column));
    item.m_ullRight = (item.m_ullRight & 0xFFFFFFFFull) | (static_cast<tuint64>(high) << 32);
}

QVariant LowRightValue(const CUserRightItem& item)
{
    // For the mask 0x100000005 this gives 5, and HighRightValue() gives 1.
    return CSqlText::Number(item.m_ullRight & 0xFFFFFFFFu);
}

QVariant HighRightValue(const CUserRightItem& item)
{
    return CSqlText::Number(item.m_ullRight >> 32);
}

} // namespace

const CTableColumns<CUserRightItem>& CUserRightItem::Columns()
{
    using I = CUserRightItem;
    // Both halves share MASK_RIGHT, so they are compared and assigned together: mask 0x4 gives "
    // SET LOWBIT_RIGHT=?, HIGHBIT_RIGHT=?". The two ids form the key and are not assignable.
    static const CTableColumns<I> columns(
        "T_USER_RIGHT_INFO", MASK_ALL,
        {NumberColumn<&I::m_dwUserID>("USER_ID", 1, MASK_USER_ID, false),
         NumberColumn<&I::m_dwNodeID>("NODE_ID", 2, MASK_NODE_ID, false),
         CColumn<I>{"LOWBIT_RIGHT", 3, MASK_RIGHT, true, &ReadLowRight, &LowRightValue},
         CColumn<I>{"HIGHBIT_RIGHT", 4, MASK_RIGHT, true, &ReadHighRight, &HighRightValue}},
        "修改记录内容不能为空!", "Database/UserRightTable");
    return columns;
}

CSqlText CUserRightItem::GetMaskConditonString() const
{
    return Columns().Where(*this, m_dwMask);
}

CSqlText CUserRightItem::GetMaskUpdateString() const
{
    return Columns().Set(*this, m_dwMask);
}
