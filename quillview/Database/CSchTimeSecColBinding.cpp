/*
 * Maps the columns of a fetched T_SCHEDULE_INFO row to the fields of a row buffer, then copies
 * that buffer into a CSchTimeSecItem.
 */
#include "CSchTimeSecColBinding.h"

namespace {
typedef CSchTimeSecColBinding::Row R;
// SelectOf uses SELECT *, so these ordinals follow the table's own column order: the reserve field
// is 6 here although the insert list names it third.
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, itemID, 1),
    ADO_FIXED_LENGTH_ENTRY(2, adInteger, R, itemType, 1),
    ADO_FIXED_LENGTH_ENTRY(3, adInteger, R, weekDay, 1),
    ADO_FIXED_LENGTH_ENTRY(4, adInteger, R, startTime, 1),
    ADO_FIXED_LENGTH_ENTRY(5, adInteger, R, endTime, 1),
    ADO_FIXED_LENGTH_ENTRY(6, adInteger, R, reserveField, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CSchTimeSecColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CSchTimeSecColBinding::operator CSchTimeSecItem() const
{
    CSchTimeSecItem item;
    item.m_dwItemID = m_Row.itemID;
    item.m_dwItemType = m_Row.itemType;
    item.m_dwWeekDay = m_Row.weekDay;
    item.m_dwStartTime = m_Row.startTime;
    item.m_dwEndTime = m_Row.endTime;
    item.m_dwReserveField = m_Row.reserveField;
    return item;
}
