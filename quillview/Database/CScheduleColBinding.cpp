/*
 * Carries the two integer columns of a fetched node schedule row into a CScheduleItem, whichever
 * of the three tables the row came from.
 */
#include "CScheduleColBinding.h"

namespace {
typedef CScheduleColBinding::Row R;
const ADO_BINDING_ENTRY g_entries[] = {
    ADO_FIXED_LENGTH_ENTRY(1, adInteger, R, nodeID, 1),
    ADO_FIXED_LENGTH_ENTRY(2, adInteger, R, scheduleID, 1),
    ADO_END_ENTRY(),
};
} // namespace

const ADO_BINDING_ENTRY* CScheduleColBinding::GetADOBindingEntries() const
{
    return g_entries;
}

CScheduleColBinding::operator CScheduleItem() const
{
    CScheduleItem item;
    item.m_dwNodeID = m_Row.nodeID;
    item.m_dwScheduleID = m_Row.scheduleID;
    return item;
}
